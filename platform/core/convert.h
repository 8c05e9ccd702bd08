#pragma once

// Integer and decimal text, both ways; text that is no integer raises EConvertError.

#include <string>

namespace platform {

std::string intToStr(int value);

// Decimal text, an optional sign and digits only, within the range of int; anything else
// raises EConvertError.
int strToInt(const std::string& text);

}  // namespace platform
