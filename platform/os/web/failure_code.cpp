// What the browser or Node threw, as the error box's code: files.js names it as an error number
// (Node's own code, or the browser's DOMException in those words), which is read here as this
// number's name and looked up in the one table of error numbers.

#include "platform/os/web/failure_code.h"

#include <emscripten.h>

#include <array>

#include "platform/os/errno_codes.h"

namespace platform::web_files {
namespace {

// clang-format off
EM_JS(void, filesFailure, (char* name, int size), {
  stringToUTF8(Module['vellmarkFiles'].failure(), name, size);
});
// clang-format on

}  // namespace

int failureCode() {
  std::array<char, 64> name{};
  filesFailure(name.data(), static_cast<int>(name.size()));
  return codeForErrnoNamed(name.data());
}

}  // namespace platform::web_files
