// In the browser build under Node: the machine's devices as what is no file (Emscripten's file
// system makes a plain file for a FIFO). No write can be stopped at a byte: a page cannot fill a
// disk at a byte, and Node's file system keeps no file-size limit of the process.

#include "tests/support/file_failures.h"

namespace testing_support {

std::vector<std::string> namesOfNoFile(const TempFolder&) { return {"/dev/null", "/dev/zero"}; }

struct WriteStop::Hold {};

WriteStop::WriteStop(const std::string&, std::size_t) {}

WriteStop::~WriteStop() = default;

std::optional<std::string> WriteStop::message() { return std::nullopt; }

}  // namespace testing_support
