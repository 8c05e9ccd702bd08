// Windows file names: both slashes and the drive's colon, and the device names found in any
// folder.

#include "platform/os/file_name.h"

#include <windows.h>

#include <iterator>
#include <string_view>

#include "platform/os/win32/wide_text.h"

namespace platform {

// Both slashes, and the colon after a drive letter.
const char* const kPathSeparators = "/\\:";

// The system takes these names (NUL, CON, CONIN$, COM1, AUX, PRN, ...) for devices in any folder,
// in any case and with trailing dots or spaces: the full path is then \\.\NAME.
bool namesADevice(const std::string& fileName) {
  const auto name = win32::wide(fileName);
  if (!name) return false;
  wchar_t full[64];
  const DWORD length = GetFullPathNameW(name->c_str(), std::size(full), full, nullptr);
  const std::wstring_view path(full, length < std::size(full) ? length : 0);
  return path.starts_with(L"\\\\.\\") && path.find(L'\\', 4) == std::wstring_view::npos;
}

// A component of a path holds at most 255 UTF-16 characters on every Windows file system.
bool nameTooLong(const std::string& fileName) {
  const auto name = win32::wide(fileNameOf(fileName));
  return name && name->size() > 255;
}

std::string nameAsTaken(const std::string& fileName) {
  if (fileName.starts_with("\\\\?\\")) return fileName;
  const auto lastPart = fileName.find_last_of(kPathSeparators);
  const std::size_t start = lastPart == std::string::npos ? 0 : lastPart + 1;
  const auto kept = fileName.find_last_not_of(". ");
  // A last part of dots and spaces alone ("." and "..") is kept as it is.
  if (kept == std::string::npos || kept < start) return fileName;
  return fileName.substr(0, kept + 1);
}

bool holdingFolderExists(const std::string& fileName) {
  const std::string named = folderOf(fileName);
  const auto folder = win32::wide(named.empty() ? "." : named);
  if (!folder) return false;
  const DWORD attributes = GetFileAttributesW(folder->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform
