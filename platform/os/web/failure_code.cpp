// What the browser or Node threw, as the error box's code: files.js names it as an error number
// (Node's own code, or the browser's DOMException in those words), which is read here as this
// system's number and looked up in the one table of error numbers.

#include "platform/os/web/failure_code.h"

#include <emscripten.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/os/errno_codes.h"

namespace platform::web_files {
namespace {

// clang-format off
EM_JS(void, filesFailure, (char* name, int size), {
  stringToUTF8(Module['vellmarkFiles'].failure(), name, size);
});
// clang-format on

// The error numbers a failure may be named by: those the table tells apart, and EIO, which any
// other is.
constexpr std::pair<std::string_view, int> kErrorNumbers[] = {
    {"ENOENT", ENOENT},   {"ENOTDIR", ENOTDIR}, {"ENAMETOOLONG", ENAMETOOLONG},
    {"EMFILE", EMFILE},   {"ENFILE", ENFILE},   {"EACCES", EACCES},
    {"EPERM", EPERM},     {"EROFS", EROFS},     {"EISDIR", EISDIR},
    {"ETXTBSY", ETXTBSY}, {"ENOSPC", ENOSPC},   {"EDQUOT", EDQUOT},
    {"ELOOP", ELOOP},     {"EIO", EIO},
};

}  // namespace

int failureCode() {
  std::array<char, 64> name{};
  filesFailure(name.data(), static_cast<int>(name.size()));
  for (const auto& [known, number] : kErrorNumbers)
    if (known == name.data()) return codeForErrno(number);
  return codeForErrno(EIO);
}

}  // namespace platform::web_files
