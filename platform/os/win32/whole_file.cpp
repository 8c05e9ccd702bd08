/*
 * Reads a file in chunks of up to 64 KiB until a read gives zero bytes, so an empty file gives an
 * empty vector. A name that does not convert, a failed open and a failed read each throw
 * EInOutError with a Windows error number.
 */
#include "platform/os/whole_file.h"

#include <windows.h>

#include "platform/core/exceptions.h"
#include "platform/os/win32/wide_text.h"

namespace platform {

std::vector<std::uint8_t> readWholeFile(const std::string& fileName) {
  const auto name = win32::wide(fileName);
  if (!name) throw EInOutError(ERROR_NO_UNICODE_TRANSLATION);
  const HANDLE file = CreateFileW(name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EInOutError(static_cast<int>(GetLastError()));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  while (true) {
    DWORD count = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &count, nullptr)) {
      // Taken before CloseHandle, which may replace the thread's last error.
      const auto error = static_cast<int>(GetLastError());
      CloseHandle(file);
      throw EInOutError(error);
    }
    if (count == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace platform
