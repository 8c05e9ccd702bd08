// The system's words for a GetLastError number: FormatMessageW's, in UTF-8.

#include "platform/os/error_words.h"

#include <windows.h>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/win32/wide_text.h"

namespace platform {

// The codes are the system's own numbers, but for those with a row and the run-time library's
// "file not open", which no system call gives.
std::string systemErrorWords(int errorCode) {
  if (errorCode <= 0 || errorCode == kFileNotOpen || hasOwnMessage(errorCode)) return {};
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text ? text : L"", length);
  LocalFree(text);
  // The text ends in a full stop and a line end, which a message of ours puts where it belongs.
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' ||
                            words.back() == L' ' || words.back() == L'.'))
    words.pop_back();
  return win32::narrow(words).value_or(std::string());
}

}  // namespace platform
