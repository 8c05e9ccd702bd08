// The window driven in headless Chromium: real mouse clicks and key presses sent through the
// DevTools protocol by the runner outside the browser (test_runner.mjs), what a screen reader
// hears read from Chromium's accessibility tree, the file chooser seen opening from the click.
// Each call waits for Chromium (Asyncify), then runs the events the page queued, as the message
// loop would. The page's half is test_driver.js.

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/test_driver.h"
#include "platform/window/test_driver_backend.h"

namespace platform::test_driver {
namespace {

int idOf(const TControl& control) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(control.handle()));
}

std::string taken(char* text) {
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

// clang-format off
EM_ASYNC_JS(void, jsClick, (int handle), { await Module['vellmarkDriver'].click(handle); });

EM_ASYNC_JS(void, jsPress, (const char* key), {
  await Module['vellmarkDriver'].press(UTF8ToString(key));
});

EM_JS(int, jsFocused, (), { return Module['vellmarkDriver'].focused(); });

EM_JS(void, jsFocus, (int handle), {
  const vw = Module['vellmarkWindow'];
  vw.focusTarget(vw.controls[handle]).focus({preventScroll: true});
});

EM_ASYNC_JS(char*, jsHeard, (int handle, int part), {
  const heard = await Module['vellmarkDriver'].heard(handle);
  return Module['vellmarkWindow'].cString(String([heard.name, heard.value, heard.description][part]));
});

EM_JS(int, jsNumber, (const char* what, int handle, int index), {
  return Module['vellmarkDriver'][UTF8ToString(what)](handle)[index];
});

EM_JS(char*, jsFace, (int handle), {
  return Module['vellmarkWindow'].cString(Module['vellmarkDriver'].shownFont(handle)[0]);
});

EM_JS(void, jsDrag, (int handle, int width, int height), {
  Module['vellmarkDriver'].drag(handle, width, height);
});

EM_JS(int, jsIsShown, (int handle), {
  const e = Module['vellmarkWindow'].controls[handle].element;
  return e.isConnected && !e.hidden ? 1 : 0;
});

EM_ASYNC_JS(int, jsRunAgain, (const char* filter, int dotsPerInch), {
  return Module['vellmarkDriver'].ask({op: 'runAgain', filter: UTF8ToString(filter), dotsPerInch});
});

EM_JS(void, jsExpectChooser, (), { Module['vellmarkDriver'].expectChooser(); });

// The boxes read since the last call, one field at a time: count, then each box's parts.
EM_JS(int, jsTakeBoxes, (), {
  const driver = Module['vellmarkDriver'];
  driver.taken = driver.takeBoxes();
  return driver.taken.length;
});

EM_JS(char*, jsTakenText, (int index, int part), {
  const box = Module['vellmarkDriver'].taken[index];
  return Module['vellmarkWindow'].cString(part === 0 ? box.title : box.text);
});

EM_JS(int, jsTakenNumber, (int index, int part), {
  const box = Module['vellmarkDriver'].taken[index];
  return [box.icon ? 1 : 0, box.buttons, box.okIsDefaultAndCancel ? 1 : 0][part];
});

EM_ASYNC_JS(void, jsExit, (int code), { await Module['vellmarkDriver'].exit(code); });
// clang-format on

// The boxes the page read and closed as they showed go to the test that watches them; one that
// nothing watched is a box the test did not expect.
void collectBoxes() {
  const int count = jsTakeBoxes();
  for (int i = 0; i < count; ++i) {
    ShownBox box{taken(jsTakenText(i, 0)), taken(jsTakenText(i, 1)), jsTakenNumber(i, 0) != 0,
                 jsTakenNumber(i, 1), jsTakenNumber(i, 2) != 0};
    if (std::vector<ShownBox>* watched = watchedMessageBoxes())
      watched->push_back(std::move(box));
    else
      ADD_FAILURE() << "a message box showed that the test did not expect: " << box.text;
  }
}

// Whatever the input queued runs now, on the test's own stack.
void handleInput() {
  window_backend::processMessages();
  collectBoxes();
}

// The program's status goes to the runner when the tests end: with Asyncify, main itself
// returns long before.
class ReportToRunner : public ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest& unitTest) override {
    jsExit(unitTest.Passed() ? 0 : 1);
  }
};

Rect rectOf(const char* what, int handle) {
  return {jsNumber(what, handle, 0), jsNumber(what, handle, 1), jsNumber(what, handle, 2),
          jsNumber(what, handle, 3)};
}

}  // namespace

void prepareDisplay() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReportToRunner);
}

void showAndActivate(TForm& form) {
  form.show();
  handleInput();
}

void settle() { handleInput(); }

bool isShown(const TForm& form) { return jsIsShown(idOf(form)) != 0; }

void click(const TControl& control) {
  jsClick(idOf(control));
  handleInput();
}

void press(Key key) {
  static const char* const keys[] = {"Tab",     "Shift+Tab", "Enter",     "NumpadEnter",
                                     "Space",   "Escape",    "ArrowLeft", "ArrowRight",
                                     "ArrowUp", "ArrowDown"};
  jsPress(keys[static_cast<int>(key)]);
  handleInput();
}

void focus(const TControl& control) { jsFocus(idOf(control)); }

window_backend::Handle focusedHandle() {
  return reinterpret_cast<window_backend::Handle>(static_cast<std::intptr_t>(jsFocused()));
}

HeardText heardText(const TControl& control) {
  return {taken(jsHeard(idOf(control), 0)), taken(jsHeard(idOf(control), 1)),
          taken(jsHeard(idOf(control), 2))};
}

// ARIA's meter gives the value display a value apart from its name.
bool textsHaveValues() { return true; }

Rect bounds(const TControl& control) { return rectOf("bounds", idOf(control)); }

Size clientSize(const TForm& form) {
  return {jsNumber("clientSize", idOf(form), 0), jsNumber("clientSize", idOf(form), 1)};
}

void dragWindowSize(const TForm& form, int width, int height) {
  jsDrag(idOf(form), width, height);
  handleInput();
}

ShownFont shownFont(const TControl& control) {
  return {taken(jsFace(idOf(control))), jsNumber("shownFont", idOf(control), 1)};
}

Size textSize(const TControl& control, const std::string& text) {
  return textSize(shownFont(control), text);
}

// The page measures as the backend does.
Size textSize(const ShownFont& font, const std::string& text) {
  const window_backend::Size size = window_backend::textSize({font.face, font.pixelHeight}, text);
  return {size.width, size.height};
}

// The page again in a fresh tab whose screen has that many dots per inch (Chromium's device
// scale factor): the browser draws the window's CSS pixels larger, the window keeps them.
int runAtResolution(int dotsPerInch, const std::string& filter) {
  return jsRunAgain(filter.c_str(), dotsPerInch);
}

std::optional<std::string> resolutionChangesCannotBeSent() {
  return "the browser draws a page moved to a screen of another scale itself, at that screen's "
         "device pixel ratio: the window keeps its CSS pixels";
}

Rect changeResolution(const TForm&, int) {
  ADD_FAILURE() << *resolutionChangesCannotBeSent();
  return {};
}

Rect frame(const TForm& form) { return rectOf("frame", idOf(form)); }

// The browser's file layer opens only what its chooser gave; the page's end-to-end test opens,
// edits, saves and fails real files through the chooser instead.
std::optional<std::string> namedFilesCannotBeOpened() {
  return "a page opens only the files its chooser gives, never a file by a name of the tests";
}

std::optional<std::string> overlongNamesCannotBeTyped() {
  return "the browser's file chooser has no name box to type a name into";
}

std::optional<std::string> longNamesCannotBeTyped() { return overlongNamesCannotBeTyped(); }

// Each answer is a chooser the page expects: the runner closes it with no file when it opens, a
// cancel. A page cannot name a file to the chooser, so it offers nothing, and the chooser has no
// name box to type a name into.
void startWatching() {
  while (const auto answer = takeOpenAnswer()) {
    if (answer->offered) answer->offered->clear();
    if (answer->name) ADD_FAILURE() << *overlongNamesCannotBeTyped() << ": " << *answer->name;
    jsExpectChooser();
  }
}

}  // namespace platform::test_driver
