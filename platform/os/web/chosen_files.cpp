// The html window's calls of the browser's file layer: files.js shows the chooser and commits
// the writes.

#include "platform/os/web/chosen_files.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/os/web/failure_code.h"

namespace platform::chosen_files {
namespace {

// clang-format off
// 0 cancelled; 1 chosen, its name in `name` (memory the caller frees); 2 failed.
EM_ASYNC_JS(int, filesPick, (char** name), {
  const files = Module['vellmarkFiles'];
  let picked = null;
  if (await files.attempt(async () => { picked = await files.pick(); })) return 2;
  if (picked === null) return 0;
  const size = lengthBytesUTF8(picked) + 1;
  HEAP32[name >> 2] = _malloc(size);
  stringToUTF8(picked, HEAP32[name >> 2], size);
  return 1;
});
EM_ASYNC_JS(int, filesFinish, (), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.finish());
});
// clang-format on

}  // namespace

Choice choose() {
  char* name = nullptr;
  switch (filesPick(&name)) {
    case 1: {
      Choice chosen{Choice::Outcome::Chosen, name, 0};
      std::free(name);
      return chosen;
    }
    case 2:
      return {Choice::Outcome::Failed, {}, web_files::failureCode()};
    default:
      return {};
  }
}

int finishWrites() { return filesFinish() ? web_files::failureCode() : 0; }

}  // namespace platform::chosen_files
