// On Windows neither failure can be made for real through the window. A named pipe cannot be
// positioned, but the Open dialog does not give back a name under \\.\pipe\ as typed. And
// writes cannot be stopped at a byte: Wine, which the tests run under, does not hold writes to
// another handle's byte-range lock, and a process has no file-size limit.

#include "tests/support/file_failures.h"

namespace testing_support {

std::optional<Unpositionable> makeUnpositionable(const TempFolder&, const std::string&) {
  return std::nullopt;
}

struct WriteStop::Hold {};

WriteStop::WriteStop(const std::string&, std::size_t) {}

WriteStop::~WriteStop() = default;

std::optional<std::string> WriteStop::message() { return std::nullopt; }

}  // namespace testing_support
