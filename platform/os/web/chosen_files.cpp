// The html window's calls of the browser's file layer: files.js takes the file, and commits the
// writes.

#include "platform/os/web/chosen_files.h"

#include <emscripten.h>

#include "platform/os/web/failure_code.h"

namespace platform::chosen_files {
namespace {

// clang-format off
EM_JS(void, filesChoose, (emscripten::EM_VAL picked), {
  Module['vellmarkFiles'].choose(Emval.toValue(picked));
});
EM_ASYNC_JS(int, filesFinish, (), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.finish());
});
// clang-format on

}  // namespace

std::string choose(const emscripten::val& picked) {
  filesChoose(picked.as_handle());
  return picked["name"].as<std::string>();
}

int finishWrites() { return filesFinish() ? web_files::failureCode() : 0; }

}  // namespace platform::chosen_files
