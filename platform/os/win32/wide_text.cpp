// UTF-8 and UTF-16, both ways, refusing what does not convert.

#include "platform/os/win32/wide_text.h"

#include <windows.h>

namespace platform::win32 {

std::optional<std::wstring> wide(const std::string& utf8) {
  // The conversion call fails on a length of zero, and its 0 would then be taken for invalid text.
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  // With no buffer the call only counts UTF-16 units. The length is passed explicitly, so no
  // terminator is counted and embedded zeros are converted as well.
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, result.data(), length);
  return result;
}

std::optional<std::string> narrow(const std::wstring& utf16) {
  if (utf16.empty()) return std::string();
  const int size = static_cast<int>(utf16.size());
  // A surrogate pair counts as four bytes here; a lone surrogate makes the call give 0.
  const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, nullptr,
                                         0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size, result.data(), length,
                      nullptr, nullptr);
  return result;
}

}  // namespace platform::win32
