// The end of one event's writes, for the html window: files.js commits them.

#include "platform/os/web/chosen_files.h"

#include <emscripten.h>

#include "platform/os/web/failure_code.h"

namespace platform::chosen_files {
namespace {

// clang-format off
EM_ASYNC_JS(int, filesFinish, (), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.finish());
});
// clang-format on

}  // namespace

int finishWrites() { return filesFinish() ? web_files::failureCode() : 0; }

}  // namespace platform::chosen_files
