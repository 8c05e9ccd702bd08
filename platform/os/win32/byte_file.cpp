// ByteFile on Windows: CreateFileW shared for reading and writing (not for deleting), with no
// buffering of its own; SetFilePointerEx; ReadFile and WriteFile of one byte, WriteFile of the
// table at its offset, ReadFile of a chunk; SetFileInformationByHandle for the end of the file;
// GetFileType and GetFileInformationByHandleEx for the file's state. Failures carry
// GetLastError's number. Names are UTF-8 inside the program and UTF-16 here.

#include <windows.h>

#include <algorithm>

#include "platform/core/io_codes.h"
#include "platform/os/file_backend.h"
#include "platform/os/win32/wide_text.h"

namespace platform::file_backend {
namespace {

HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

int lastError() { return static_cast<int>(GetLastError()); }

}  // namespace

int open(const std::string& fileName, Access access, Handle& handle) {
  // A name that is not valid UTF-8 has no UTF-16 form: 1113, "No mapping for the Unicode
  // character exists in the target multi-byte code page".
  const auto name = win32::wide(fileName);
  if (!name) return ERROR_NO_UNICODE_TRANSLATION;
  const HANDLE file = CreateFileW(
      name->c_str(), access == Access::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  handle = reinterpret_cast<Handle>(file);
  return 0;
}

// Windows has no links a user plants for another (making one takes a privilege), and a loop of
// them fails the open by itself. A folder opens only for its state, with the backup semantics
// CreateFileW asks of a folder; nothing is read or written through it.
int openGuarded(const std::string& fileName, Access access, Handle& handle) {
  const auto name = win32::wide(fileName);
  if (!name) return ERROR_NO_UNICODE_TRANSLATION;
  const DWORD attributes = GetFileAttributesW(name->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return open(fileName, access, handle);
  const HANDLE folder = CreateFileW(name->c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return lastError();
  handle = reinterpret_cast<Handle>(folder);
  return 0;
}

int seek(Handle handle, std::int64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = offset;
  return SetFilePointerEx(native(handle), position, nullptr, FILE_BEGIN) ? 0 : lastError();
}

int read(Handle handle, std::uint8_t& buffer) {
  DWORD count = 0;
  if (!ReadFile(native(handle), &buffer, 1, &count, nullptr)) return lastError();
  return count == 0 ? kReadBeyondEndOfFile : 0;
}

int write(Handle handle, const std::uint8_t& buffer) {
  DWORD count = 0;
  if (!WriteFile(native(handle), &buffer, 1, &count, nullptr)) return lastError();
  return count == 0 ? kDiskFull : 0;
}

int writeAt(Handle handle, std::int64_t offset, std::span<const std::uint8_t> bytes,
            std::size_t& written) {
  // On a handle opened for synchronous use, the offset is where this write goes, and it returns
  // once done.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD count = 0;
  const auto asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
  const bool done = WriteFile(native(handle), bytes.data(), asked, &count, &at);
  written = count;
  if (!done) return lastError();
  return count == 0 && asked > 0 ? kDiskFull : 0;
}

int resize(Handle handle, std::int64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return SetFileInformationByHandle(native(handle), FileEndOfFileInfo, &end, sizeof end)
             ? 0
             : lastError();
}

int readChunk(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count) {
  // One ReadFile takes a DWORD's worth; a chunk is far smaller.
  const auto asked = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
  DWORD got = 0;
  if (!ReadFile(native(handle), buffer.data(), asked, &got, nullptr)) return lastError();
  count = got;
  return 0;
}

int state(Handle handle, FileState& state) {
  SetLastError(0);
  const DWORD type = GetFileType(native(handle));
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != 0) return lastError();
  state = FileState{};
  state.pipe = type == FILE_TYPE_PIPE;
  if (type != FILE_TYPE_DISK) return 0;
  FILE_STANDARD_INFO standard{};
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(native(handle), FileStandardInfo, &standard, sizeof standard) ||
      !GetFileInformationByHandleEx(native(handle), FileBasicInfo, &basic, sizeof basic))
    return lastError();
  state.regular = !standard.Directory;
  state.folderOrPseudoFile = standard.Directory;
  state.size = standard.EndOfFile.QuadPart;
  state.changeTime = basic.ChangeTime.QuadPart;
  return 0;
}

// The file is opened without FILE_SHARE_DELETE, so no one can delete it or rename over it; but
// the folder its name passes through may be renamed and another file put in its place.
int checkNamed(Handle handle, const std::string& fileName) {
  const auto name = win32::wide(fileName);
  if (!name) return ERROR_NO_UNICODE_TRANSLATION;
  const HANDLE named =
      CreateFileW(name->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    const int error = lastError();
    return error == ERROR_PATH_NOT_FOUND ? kFileNotFound : error;
  }
  BY_HANDLE_FILE_INFORMATION opened{}, found{};
  const bool known = GetFileInformationByHandle(native(handle), &opened) &&
                     GetFileInformationByHandle(named, &found);
  const int error = known ? 0 : lastError();
  CloseHandle(named);
  if (!known) return error;
  const bool same = opened.dwVolumeSerialNumber == found.dwVolumeSerialNumber &&
                    opened.nFileIndexHigh == found.nFileIndexHigh &&
                    opened.nFileIndexLow == found.nFileIndexLow;
  return same ? 0 : kFileNotFound;
}

int close(Handle handle) { return CloseHandle(native(handle)) ? 0 : lastError(); }

}  // namespace platform::file_backend
