// The window layer over a web page: each control is an HTML element, made and driven from
// html_window.js; the modal calls wait on the page through emscripten's Asyncify.
//
// Implements every call of platform/window/window_backend.h but these, left empty or fixed:
//   descriptorNeeds         all 0: a page has no file descriptors to run out of;
//   screenDotsPerInch       always 96: a CSS pixel is the design's pixel, and the browser draws
//                           the page at the screen's device pixel ratio and zoom itself;
//   onResolutionChange      for the same reason: the window keeps its CSS pixels;
//   setDesktopEntry         the page's manifest ties the installed page to its icon.
// Where the browser cannot: the Open dialog cannot start from the name chosen last (a page
// may not name a file to the chooser), and its name box cannot be typed into; placeWindow's
// place holds while the page is wide and tall enough for the window there. The message loop
// never returns: the page ends when its tab closes. Every call that waits on the page resumes,
// whatever the page threw: a wait that never ended would leave the window deaf to every click
// after it. The Open dialog is the browser's chooser, which the file layer shows and keeps the
// file of, and the writes of an event's handler are committed once it returns, as one save
// (platform/os/web/chosen_files.h). The driver's half is test_driver.cpp.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/os/web/chosen_files.h"
#include "platform/window/application.h"
#include "platform/window/html/message_loop.h"
#include "platform/window/window_backend.h"

namespace platform::window_backend {
namespace {

// Each control's click and arrow handlers, by the number the page posts with the event; made at
// its first use, as the page's calls are offered before main() (page_calls.cpp).
std::vector<std::function<void(int arrow)>>& handlers() {
  static std::vector<std::function<void(int arrow)>> all;
  return all;
}

int idOf(Handle handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }
Handle handleOf(int id) { return reinterpret_cast<Handle>(static_cast<std::intptr_t>(id)); }

std::string taken(char* text) {
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

// clang-format off
EM_JS(char*, jsString, (const char* which), {
  const vw = Module['vellmarkWindow'];
  return vw.cString(vw[UTF8ToString(which)]);
});

// The numbers of window_backend.h's kinds, focus kinds and arrows, which the page's scripts use
// by name: the one place the page learns them.
EM_JS(void, jsDefine, (int window, int groupBox, int label, int button, int checkBox,
                       int focusNone, int arrowsOnly, int tabStop, int forward, int back), {
  Module['vellmarkWindow'].define({
    Kind: {Window: window, GroupBox: groupBox, Label: label, Button: button, CheckBox: checkBox},
    Focus: {None: focusNone, ArrowsOnly: arrowsOnly, TabStop: tabStop},
    Arrow: {Forward: forward, Back: back},
  });
});

EM_ASYNC_JS(void, jsLoadFaces, (), {
  try {
    await Module['vellmarkWindow'].loadFaces();
  } catch (error) {
    console.error('the faces could not be loaded: ' + error);
  }
});

// An event as one number (html_window.js's packed), which dispatch unpacks; -1 when none waits.
EM_ASYNC_JS(int, jsNextEvent, (), { return Module['vellmarkWindow'].packedEvent('next'); });

EM_ASYNC_JS(int, jsPollEvent, (), { return Module['vellmarkWindow'].packedEvent('poll'); });

EM_JS(char*, jsLowerCase, (const char* text), {
  return Module['vellmarkWindow'].cString(UTF8ToString(text).toLowerCase());
});

EM_JS(int, jsFaceShipped, (const char* face), {
  return Module['vellmarkWindow'].shippedFaces.has(UTF8ToString(face).toLowerCase()) ? 1 : 0;
});

EM_JS(void, jsSetIcon, (const char* const* xpm), { Module['vellmarkWindow'].drawXpm(xpm); });

// Made, captioned, fonted and placed in one call.
EM_JS(int, jsCreate,
      (int kind, int parent, const char* caption, const char* face, int pixels, int left, int top,
       int width, int height),
      {
        const vw = Module['vellmarkWindow'];
        const id = vw.make(kind, parent);
        if (kind == 0) return id;
        vw.setCaption(id, UTF8ToString(caption));
        vw.setFont(id, UTF8ToString(face), pixels);
        vw.setBounds(id, left, top, width, height);
        return id;
      });

EM_JS(void, jsDestroy, (int window), {
  const c = Module['vellmarkWindow'].controls[window];
  c.element.remove();
});

EM_JS(char*, jsCaption, (int control), {
  const vw = Module['vellmarkWindow'];
  return vw.cString(vw.controls[control].title.textContent);
});

EM_JS(void, jsSetCaption, (int control, const char* caption),
      { Module['vellmarkWindow'].setCaption(control, UTF8ToString(caption)); });

EM_JS(void, jsSetBounds, (int control, int left, int top, int width, int height),
      { Module['vellmarkWindow'].setBounds(control, left, top, width, height); });

EM_JS(void, jsPlaceWindow, (int window, int left, int top, int width, int height), {
  const c = Module['vellmarkWindow'].controls[window];
  c.client.style.width = width + 'px';
  c.client.style.height = height + 'px';
  c.place = {left, top};
  Module['vellmarkWindow'].place(c);
});

EM_JS(void, jsSetFont, (int control, const char* face, int pixels),
      { Module['vellmarkWindow'].setFont(control, UTF8ToString(face), pixels); });

EM_JS(void, jsSetEnabled, (int control, int enabled), {
  const vw = Module['vellmarkWindow'];
  const c = vw.controls[control];
  const target = vw.focusTarget(c);
  if ('disabled' in target) target.disabled = !enabled;
  c.element.classList.toggle('vw-disabled', !enabled);
});

EM_JS(int, jsIsEnabled, (int control), {
  const c = Module['vellmarkWindow'].controls[control];
  return c.element.classList.contains('vw-disabled') ? 0 : 1;
});

EM_JS(int, jsIsChecked, (int control),
      { return Module['vellmarkWindow'].controls[control].input.checked ? 1 : 0; });

EM_JS(void, jsSetFocusKind, (int control, int focus),
      { Module['vellmarkWindow'].setFocusKind(control, focus); });

EM_JS(void, jsSetFocus, (int control), {
  const vw = Module['vellmarkWindow'];
  const c = vw.controls[control];
  const window = c.element.closest('.vw-window');
  if (window && window.hidden) {
    vw.controls[Number(window.dataset.handle)].pendingFocus = c;
    return;
  }
  vw.focusTarget(c).focus({preventScroll : true});
});

EM_JS(void, jsSetTabChain, (const int* chain, int count), {
  const handles = [];
  for (let i = 0; i < count; ++i) handles.push(HEAP32[(chain >> 2) + i]);
  Module['vellmarkWindow'].setTabChain(handles);
});

EM_JS(void, jsSetAttribute, (int control, const char* name, const char* value), {
  const vw = Module['vellmarkWindow'];
  vw.focusTarget(vw.controls[control]).setAttribute(UTF8ToString(name), UTF8ToString(value));
});

// A value display is heard as a meter: the name says what it is of, the time is its value.
EM_JS(void, jsSetValueName, (int control, const char* name),
      { Module['vellmarkWindow'].setValueName(control, UTF8ToString(name)); });

EM_JS(void, jsOnClick, (int control, int handler),
      { Module['vellmarkWindow'].onClick(control, handler); });

EM_JS(void, jsOnArrow, (int control, int handler),
      { Module['vellmarkWindow'].controls[control].onArrow = handler; });

EM_JS(int, jsTextWidth, (const char* face, int pixels, const char* text), {
  return Module['vellmarkWindow'].textSize(UTF8ToString(face), pixels, UTF8ToString(text))[0];
});

EM_JS(int, jsTextHeight, (const char* face, int pixels, const char* text), {
  return Module['vellmarkWindow'].textSize(UTF8ToString(face), pixels, UTF8ToString(text))[1];
});

EM_JS(int, jsCheckBoxWidth, (int control), {
  const vw = Module['vellmarkWindow'];
  const c = vw.controls[control];
  const font = c.font || {face : 'sans-serif', pixels : 11};
  return vw.checkBoxWidth(font, c.title.textContent);
});

EM_JS(int, jsCheckBoxHeight, (int control), {
  const vw = Module['vellmarkWindow'];
  const c = vw.controls[control];
  const font = c.font || {face : 'sans-serif', pixels : 11};
  return vw.checkBoxHeight(font);
});

EM_JS(void, jsShow, (int window), { Module['vellmarkWindow'].show(window); });

EM_ASYNC_JS(void, jsMessageBox, (const char* title, const char* text, int stop), {
  await Module['vellmarkWindow'].messageBox(UTF8ToString(title), UTF8ToString(text), stop !== 0);
});

EM_JS(void, jsBeginChooser, (), { Module['vellmarkWindow'].beginChooser(); });
EM_JS(void, jsEndChooser, (), { Module['vellmarkWindow'].endChooser(); });

// clang-format on

// Unpacks what html_window.js's packed made: the handler's number times four, plus one more than
// the arrow's (0 for a click).
void dispatch(int event) {
  if (event < 0) return;
  const int handler = event / 4, arrow = event % 4 - 1;
  if (handler >= 0 && static_cast<std::size_t>(handler) < handlers().size())
    handlers()[static_cast<std::size_t>(handler)](arrow);
  // What the handler wrote is saved only now, all together or not at all; a failure is its
  // handler's, said in the same box.
  if (const int failure = chosen_files::finishWrites())
    TApplication::instance().handleException(EInOutError(failure));
}

}  // namespace

int addHandler(std::function<void(int)> handler) {
  handlers().push_back(std::move(handler));
  return static_cast<int>(handlers().size() - 1);
}

DescriptorNeeds descriptorNeeds() { return {}; }

void start(char*) {
  jsDefine(static_cast<int>(Kind::Window), static_cast<int>(Kind::GroupBox),
           static_cast<int>(Kind::Label), static_cast<int>(Kind::Button),
           static_cast<int>(Kind::CheckBox), static_cast<int>(Focus::None),
           static_cast<int>(Focus::ArrowsOnly), static_cast<int>(Focus::TabStop),
           static_cast<int>(Arrow::Forward), static_cast<int>(Arrow::Back));
  jsLoadFaces();
}

void stop() {}

// The page's script, as the address bar has it ("/vellmark.js"): the title rule makes
// "Vellmark" of it.
std::string executablePath() { return taken(jsString("script")); }

std::string lowerCase(const std::string& text) { return taken(jsLowerCase(text.c_str())); }

int screenDotsPerInch() { return 96; }

bool faceInstalled(const std::string& face) { return jsFaceShipped(face.c_str()) != 0; }

std::string systemFace() { return "sans-serif"; }

void setApplicationIcon(const char* const* xpm) { jsSetIcon(xpm); }

void setDesktopEntry(const std::string&) {}

int runMessageLoop() {
  for (;;) dispatch(jsNextEvent());
}

void processMessages() {
  for (int event = jsPollEvent(); event >= 0; event = jsPollEvent()) dispatch(event);
}

Handle create(Kind kind, Handle parent, const Appearance& appearance) {
  return handleOf(jsCreate(static_cast<int>(kind), idOf(parent), appearance.caption.c_str(),
                           appearance.font.face.c_str(), appearance.font.pixelSize, appearance.left,
                           appearance.top, appearance.width, appearance.height));
}

void destroy(Handle window) { jsDestroy(idOf(window)); }

std::string caption(Handle control) { return taken(jsCaption(idOf(control))); }

void setCaption(Handle control, const std::string& caption) {
  jsSetCaption(idOf(control), caption.c_str());
}

void setBounds(Handle control, int left, int top, int width, int height) {
  jsSetBounds(idOf(control), left, top, width, height);
}

void placeWindow(Handle window, int left, int top, int width, int height) {
  jsPlaceWindow(idOf(window), left, top, width, height);
}

void onResolutionChange(Handle, std::function<void(int, int, int)>) {}

void setFont(Handle control, const Font& font) {
  jsSetFont(idOf(control), font.face.c_str(), font.pixelSize);
}

void setEnabled(Handle control, bool enabled) { jsSetEnabled(idOf(control), enabled ? 1 : 0); }

bool isEnabled(Handle control) { return jsIsEnabled(idOf(control)) != 0; }

bool isChecked(Handle control) { return jsIsChecked(idOf(control)) != 0; }

void setFocusKind(Handle control, Focus focus) {
  jsSetFocusKind(idOf(control), static_cast<int>(focus));
}

void setFocus(Handle control) { jsSetFocus(idOf(control)); }

void setTabChain(const std::vector<Handle>& chain) {
  std::vector<int> ids;
  for (Handle control : chain) ids.push_back(idOf(control));
  jsSetTabChain(ids.data(), static_cast<int>(ids.size()));
}

void setAccessibleName(Handle control, const std::string& name) {
  jsSetAttribute(idOf(control), "aria-label", name.c_str());
}

void setAccessibleDescription(Handle control, const std::string& description) {
  jsSetAttribute(idOf(control), "aria-description", description.c_str());
}

void setAccessibleValueName(Handle control, const std::string& name) {
  jsSetValueName(idOf(control), name.c_str());
}

void onClick(Handle control, std::function<void()> clicked) {
  jsOnClick(idOf(control), addHandler([clicked = std::move(clicked)](int) { clicked(); }));
}

void onArrow(Handle control, std::function<bool(Arrow)> pressed) {
  jsOnArrow(idOf(control), addHandler([pressed = std::move(pressed)](int arrow) {
              pressed(static_cast<Arrow>(arrow));
            }));
}

Size checkBoxSize(Handle checkBox) {
  return {jsCheckBoxWidth(idOf(checkBox)), jsCheckBoxHeight(idOf(checkBox))};
}

Size textSize(const Font& font, const std::string& text) {
  return {jsTextWidth(font.face.c_str(), font.pixelSize, text.c_str()),
          jsTextHeight(font.face.c_str(), font.pixelSize, text.c_str())};
}

void show(Handle window) { jsShow(idOf(window)); }

void showMessageBox(const std::string& title, const std::string& text, Icon icon) {
  jsMessageBox(title.c_str(), text.c_str(), icon == Icon::Stop ? 1 : 0);
}

// The chooser starts afresh each time: a page cannot name a file, or a folder, to it. The file
// layer shows it, and keeps the file chosen under the name it gives.
OpenDialogResult runOpenDialog(Handle, const std::string&) {
  using Outcome = OpenDialogResult::Outcome;
  jsBeginChooser();
  const chosen_files::Choice choice = chosen_files::choose();
  jsEndChooser();
  switch (choice.outcome) {
    case chosen_files::Choice::Outcome::Chosen:
      return {Outcome::Chosen, choice.name};
    case chosen_files::Choice::Outcome::Failed:
      // The browser refused to let the page choose a file.
      throw EInOutError(choice.failure);
    default:
      return {Outcome::Cancelled, {}};
  }
}

}  // namespace platform::window_backend
