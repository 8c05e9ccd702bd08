#pragma once

// Calls the page around the window makes into the program, by name: each runs on the window's
// message loop after the events posted before it, as a control's click does, so that it may wait
// on files as a handler does, and never while a handler runs. Only a window backend inside a web
// page (html) has a page to make them; elsewhere nothing does.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// What a call gives the page: a line of text and bytes, or, when it failed, the line that says
// why.
struct PageAnswer {
  bool done = true;
  std::string text;
  std::vector<std::uint8_t> bytes;
};

// Answers the page's calls of `name`, each with the text the page gave it.
void answerPageCalls(const std::string& name,
                     std::function<PageAnswer(const std::string& argument)> answer);

}  // namespace platform
