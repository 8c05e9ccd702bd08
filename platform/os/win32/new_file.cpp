// New files on Windows: written into a temporary file beside the name, then moved over it.

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <random>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/file_name.h"
#include "platform/os/new_file.h"
#include "platform/os/win32/interrupt_cleanup.h"
#include "platform/os/win32/wide_text.h"

namespace platform {
namespace {

int lastError() { return static_cast<int>(GetLastError()); }

std::wstring wideName(const std::string& fileName) {
  const auto name = win32::wide(fileName);
  if (!name) throw EInOutError(ERROR_NO_UNICODE_TRANSLATION);
  return *name;
}

std::wstring folderOf(const std::wstring& fileName) {
  const auto separator = fileName.find_last_of(L"/\\:");
  return separator == std::wstring::npos ? std::wstring() : fileName.substr(0, separator + 1);
}

// 0 when every byte went out, else the code of the failure.
int writeAll(HANDLE file, const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
    if (!WriteFile(file, bytes + done, chunk, &written, nullptr)) return lastError();
    if (written == 0) return kDiskFull;
    done += written;
  }
  return 0;
}

// Whether an existing name opens as something other than a file on a disk (a pipe, a console).
bool opensAsNoFile(const std::wstring& name) {
  const HANDLE file =
      CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool noFile = GetFileType(file) != FILE_TYPE_DISK;
  CloseHandle(file);
  return noFile;
}

// What the system says of an existing file or folder, opened by its name for nothing else.
bool namedFileInformation(const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE file =
      CreateFileW(wideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  return known;
}

// One file whatever its names: the same volume and index.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// What a replaced file keeps of its attributes, as a replaced file keeps its mode on Linux: its
// read-only and hidden attributes.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;

// Moves the temporary file over the name. Windows moves nothing over a read-only file: the old one
// is made writable for the move, and the new one takes the old one's kept attributes after it.
bool moveIntoPlace(const std::wstring& temporary, const std::wstring& target, bool replace) {
  const DWORD old = replace ? GetFileAttributesW(target.c_str()) : INVALID_FILE_ATTRIBUTES;
  const DWORD kept = old == INVALID_FILE_ATTRIBUTES || (old & FILE_ATTRIBUTE_DIRECTORY)
                         ? 0
                         : old & kKeptAttributes;
  if (kept & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesW(target.c_str(), old & ~FILE_ATTRIBUTE_READONLY);
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   (replace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH)) {
    const DWORD failure = GetLastError();
    if (kept & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(target.c_str(), old);
    SetLastError(failure);
    return false;
  }
  // Read-only last: Wine stores the other attributes where a read-only file takes no change.
  const DWORD now = GetFileAttributesW(target.c_str());
  if (kept != 0 && now != INVALID_FILE_ATTRIBUTES) {
    SetFileAttributesW(target.c_str(), now | (kept & ~FILE_ATTRIBUTE_READONLY));
    if (kept & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(target.c_str(), now | kept);
  }
  return true;
}

// Standard input, output or error by its number.
HANDLE standardHandle(int stream) {
  return GetStdHandle(stream == 0   ? STD_INPUT_HANDLE
                      : stream == 2 ? STD_ERROR_HANDLE
                                    : STD_OUTPUT_HANDLE);
}

// The temporary file's name carries the target's, so that one left behind tells what it was:
// .NAME.vellmark-NUMBER.tmp, NAME cut short, never inside a surrogate pair, to fit.
std::wstring temporaryNameFor(const std::wstring& fileName, unsigned number) {
  const std::wstring name = fileName.substr(folderOf(fileName).size());
  const std::wstring tail = L".vellmark-" + std::to_wstring(number) + L".tmp";
  std::size_t kept = std::min(name.size(), std::size_t{255} - 1 - tail.size());
  if (kept > 0 && kept < name.size() && name[kept] >= 0xDC00 && name[kept] <= 0xDFFF) --kept;
  return folderOf(fileName) + L"." + name.substr(0, kept) + tail;
}

// Text for a console as its characters, for anything else as UTF-8 bytes; lines end in CR LF.
void writeText(HANDLE handle, const std::string& text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  DWORD mode = 0;
  const auto characters = win32::wide(lines);
  if (GetConsoleMode(handle, &mode) && characters) {
    for (std::size_t done = 0; done < characters->size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(characters->size() - done, 8192));
      if (!WriteConsoleW(handle, characters->data() + done, chunk, &written, nullptr) ||
          written == 0)
        throw EInOutError(lastError());
      done += written;
    }
    return;
  }
  const int failure =
      writeAll(handle, reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size());
  if (failure != 0) throw EInOutError(failure);
}

}  // namespace

OutputKind outputKind(const std::string& fileName) {
  const std::wstring name = wideName(fileName);
  if (namesADevice(fileName)) return OutputKind::NotAFile;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutputKind::Missing;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE) || opensAsNoFile(name))
    return OutputKind::NotAFile;
  return OutputKind::RegularFile;
}

bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace) {
  const std::wstring target = wideName(fileName);
  if (!replace && outputKind(fileName) != OutputKind::Missing) return false;
  // An interrupted write leaves the old file and no temporary one.
  win32::InterruptCleanup cleanup;
  std::random_device seed;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  {
    const std::lock_guard held(cleanup);
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
      temporary = temporaryNameFor(target, seed());
      // Shared for deleting: an interruption may remove it while it is being written.
      file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
        throw EInOutError(lastError());
    }
    if (file == INVALID_HANDLE_VALUE) throw EInOutError(ERROR_FILE_EXISTS);
    cleanup.temporaryIs(temporary);
  }
  int failure = writeAll(file, bytes.data(), bytes.size());
  if (failure == 0 && !FlushFileBuffers(file)) failure = lastError();
  const std::lock_guard held(cleanup);
  CloseHandle(file);
  bool replaced = failure == 0;
  if (replaced && !moveIntoPlace(temporary, target, replace)) {
    replaced = false;
    if (replace || GetLastError() != ERROR_ALREADY_EXISTS) failure = lastError();
  }
  if (!replaced) DeleteFileW(temporary.c_str());
  cleanup.temporaryIs({});
  if (failure != 0) throw EInOutError(failure);
  return replaced;
}

std::optional<Stream> streamNamed(const std::string& fileName) {
  if (streamIsFile(kStandardOutputStream, fileName)) return kStandardOutputStream;
  return std::nullopt;
}

// NUL, COM1 and PRN are character devices as a console is; only a console has a console mode.
bool isTerminal(Stream stream) {
  DWORD mode = 0;
  return GetConsoleMode(standardHandle(stream), &mode) != 0;
}

void writeStream(Stream stream, const std::string& bytes) {
  const int failure = writeAll(standardHandle(stream),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (failure != 0) throw EInOutError(failure);
}

void writeStandardOutputText(const std::string& text) {
  writeText(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

void writeStandardErrorText(const std::string& text) {
  try {
    writeText(GetStdHandle(STD_ERROR_HANDLE), text);
  } catch (const EInOutError&) {
    // Nowhere left to say so.
  }
}

bool streamIsFile(Stream stream, const std::string& fileName) {
  BY_HANDLE_FILE_INFORMATION output{}, file{};
  return namedFileInformation(fileName, file) &&
         GetFileInformationByHandle(standardHandle(stream), &output) && sameFile(output, file);
}

bool streamIsAmong(Stream stream, const std::vector<std::string>& fileNames) {
  const HANDLE handle = standardHandle(stream);
  BY_HANDLE_FILE_INFORMATION output{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &output) ||
      (output.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  return std::any_of(fileNames.begin(), fileNames.end(), [&](const std::string& fileName) {
    BY_HANDLE_FILE_INFORMATION file{};
    // A name that is not UTF-8 names no file here.
    return win32::wide(fileName) && namedFileInformation(fileName, file) && sameFile(output, file);
  });
}

bool isSameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  return namedFileInformation(first, a) && namedFileInformation(second, b) && sameFile(a, b);
}

}  // namespace platform
