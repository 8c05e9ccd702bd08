// The page's calls into the program (page_calls.h): page_calls.js posts each as an event of the
// window's message loop and keeps its text and its promise, which the handler takes and answers.

#include "platform/window/page_calls.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/window/html/message_loop.h"

namespace platform {
namespace {

// clang-format off
EM_JS(void, jsOfferCall, (const char* name, int handler),
      { Module['vellmarkPage'].offer(UTF8ToString(name), handler); });

// The text of the call the event stands for, in memory the program frees.
EM_JS(char*, jsCallArgument, (), {
  const text = Module['vellmarkPage'].argument();
  const size = lengthBytesUTF8(text) + 1;
  const bytes = _malloc(size);
  stringToUTF8(text, bytes, size);
  return bytes;
});

EM_JS(void, jsAnswerCall, (int done, const char* text, const std::uint8_t* bytes, std::size_t size), {
  Module['vellmarkPage'].answer(!!done, UTF8ToString(text), HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

}  // namespace

void answerPageCalls(const std::string& name,
                     std::function<PageAnswer(const std::string& argument)> answer) {
  const int handler = window_backend::addHandler([answer = std::move(answer)](int) {
    char* taken = jsCallArgument();
    const std::string argument = taken;
    std::free(taken);
    PageAnswer answered;
    try {
      answered = answer(argument);
    } catch (const std::exception& error) {
      answered = {false, error.what(), {}};
    }
    jsAnswerCall(answered.done ? 1 : 0, answered.text.c_str(), answered.bytes.data(),
                 answered.bytes.size());
  });
  jsOfferCall(name.c_str(), handler);
}

}  // namespace platform
