// New files on Windows: written into a temporary file beside the name, then moved over it.

#include <windows.h>

#include <random>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/new_file.h"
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

}  // namespace

OutputKind outputKind(const std::string& fileName) {
  const DWORD attributes = GetFileAttributesW(wideName(fileName).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return OutputKind::Missing;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return OutputKind::NotAFile;
  return OutputKind::RegularFile;
}

bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace) {
  const std::wstring target = wideName(fileName);
  if (!replace && outputKind(fileName) != OutputKind::Missing) return false;
  std::random_device seed;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = folderOf(target) + L".vellmark-" + std::to_wstring(seed()) + L".tmp";
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      throw EInOutError(lastError());
  }
  if (file == INVALID_HANDLE_VALUE) throw EInOutError(ERROR_FILE_EXISTS);
  int failure = writeAll(file, bytes.data(), bytes.size());
  if (failure == 0 && !FlushFileBuffers(file)) failure = lastError();
  CloseHandle(file);
  bool replaced = failure == 0;
  if (replaced &&
      !MoveFileExW(temporary.c_str(), target.c_str(),
                   (replace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH)) {
    replaced = false;
    if (replace || GetLastError() != ERROR_ALREADY_EXISTS) failure = lastError();
  }
  if (!replaced) DeleteFileW(temporary.c_str());
  if (failure != 0) throw EInOutError(failure);
  return replaced;
}

void writeStandardOutput(const std::string& bytes) {
  const int failure = writeAll(GetStdHandle(STD_OUTPUT_HANDLE),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (failure != 0) throw EInOutError(failure);
}

bool standardOutputIsTerminal() {
  return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
}

bool standardOutputIsFile(const std::string& fileName) {
  BY_HANDLE_FILE_INFORMATION output{}, file{};
  const HANDLE named = CreateFileW(wideName(fileName).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(named, &file) &&
                     GetFileInformationByHandle(GetStdHandle(STD_OUTPUT_HANDLE), &output);
  CloseHandle(named);
  return known && output.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
         output.nFileIndexHigh == file.nFileIndexHigh && output.nFileIndexLow == file.nFileIndexLow;
}

bool isSameFile(const std::string& first, const std::string& second) {
  const auto identity = [](const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileW(wideName(name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known;
  };
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  return identity(first, a) && identity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace platform
