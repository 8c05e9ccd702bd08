// Where a system can make neither failure for real (its folder's CMakeLists.txt says why): no
// name that opens but cannot be positioned, and no write stopped at a byte.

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
