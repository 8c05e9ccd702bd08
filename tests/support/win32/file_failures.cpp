// On Windows: the names the system keeps for devices, in a folder and under a name of their own
// (nul.txt is NUL), as what is no file. A named pipe would be one too, but the Open dialog does
// not give back a name under \\.\pipe\ as typed. Writes cannot be stopped at a byte: Wine, which
// the tests run under, does not hold writes to another handle's byte-range lock, and a process has
// no file-size limit.

#include "tests/support/file_failures.h"

namespace testing_support {

std::vector<std::string> namesOfNoFile(const TempFolder& folder) {
  return {folder.file("nul.txt"), folder.file("COM1"), "CON"};
}

struct WriteStop::Hold {};

WriteStop::WriteStop(const std::string&, std::size_t) {}

WriteStop::~WriteStop() = default;

std::optional<std::string> WriteStop::message() { return std::nullopt; }

}  // namespace testing_support
