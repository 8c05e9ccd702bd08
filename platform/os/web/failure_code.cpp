// What the browser (DOMException names) and Node (error codes) throw, as the error box's codes.

#include "platform/os/web/failure_code.h"

#include <emscripten.h>

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/io_codes.h"

namespace platform::web_files {
namespace {

// clang-format off
EM_JS(int, filesFailure, (char* name, int size), {
  const failure = Module['vellmarkFiles'].failure();
  stringToUTF8(failure.name, name, size);
  return failure.number;
});
// clang-format on

constexpr std::pair<std::string_view, int> kFailureCodes[] = {
    {"NotFoundError", kFileNotFound},        // gone or changed since it was chosen, or never chosen
    {"NotAllowedError", kFileAccessDenied},  // the user or the browser refused
    {"SecurityError", kFileAccessDenied},
    {"NotReadableError", kFileAccessDenied},  // locked, or unreadable since it was chosen
    {"NoModificationAllowedError", kFileAccessDenied},
    // The origin's share of the disk, which the browser refuses to exceed: no full disk.
    {"QuotaExceededError", kFileAccessDenied},
    {"ENOENT", kFileNotFound},
    {"ENOTDIR", kInvalidFilename},
    {"ENAMETOOLONG", kInvalidFilename},
    {"EMFILE", kTooManyOpenFiles},
    {"ENFILE", kTooManyOpenFiles},
    {"EACCES", kFileAccessDenied},
    {"EPERM", kFileAccessDenied},
    {"EROFS", kFileAccessDenied},
    {"EISDIR", kFileAccessDenied},
    {"ETXTBSY", kFileAccessDenied},
    {"ENOSPC", kDiskFull},
    {"EDQUOT", kDiskFull},
    {"ELOOP", kTooManyLinks},
};

}  // namespace

// One of no known name keeps its number.
int failureCode() {
  std::array<char, 64> name{};
  const int number = filesFailure(name.data(), static_cast<int>(name.size()));
  for (const auto& [known, code] : kFailureCodes)
    if (known == name.data()) return code;
  return systemErrorCode(number);
}

}  // namespace platform::web_files
