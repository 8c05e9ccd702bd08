#pragma once

// UTF-8 inside the program, UTF-16 at the Win32 boundary.

#include <optional>
#include <string>

namespace platform::win32 {

// The UTF-16 form of UTF-8 text; none when it is not valid UTF-8.
std::optional<std::wstring> wide(const std::string& utf8);
// The UTF-8 form of UTF-16 text; none when it is not valid UTF-16 (a lone surrogate).
std::optional<std::string> narrow(const std::wstring& utf16);

}  // namespace platform::win32
