// Integer and decimal text, both ways.

#include "platform/core/convert.h"

#include <charconv>

#include "platform/core/exceptions.h"

namespace platform {

std::string intToStr(int value) { return std::to_string(value); }

int strToInt(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // The test against last keeps empty text from being read here.
  if (first != last && *first == '+') ++first;  // from_chars takes '-' only
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // For "+-5" the skipped plus leaves "-5", which from_chars would accept as -5, so a minus after
  // the plus is refused.
  const bool doubleSign = first != text.data() && first != last && *first == '-';
  if (error != std::errc{} || end != last || doubleSign)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

}  // namespace platform
