// The form: shown at its place, sized to its content, scaled to the screen's resolution, and its
// tab order.

#include "platform/window/form.h"

#include <algorithm>

namespace platform {
namespace wb = window_backend;
namespace {

// The height of "0" in the window font that the forms were designed with.
constexpr int kDesignTextHeight = 13;

void forEachControl(TControl& control, const auto& visit) {
  for (TControl* child : control.children()) {
    visit(*child);
    forEachControl(*child, visit);
  }
}

// Controls that can hold the focus, depth first, each parent's children in tab order.
void appendFocusChain(const TControl& parent, std::vector<TControl*>& chain) {
  std::vector<TControl*> children = parent.children();
  std::stable_sort(children.begin(), children.end(),
                   [](auto* a, auto* b) { return a->tabOrder() < b->tabOrder(); });
  for (TControl* child : children) {
    if (child->tabOrder() >= 0) chain.push_back(child);
    appendFocusChain(*child, chain);
  }
}

}  // namespace

TForm::TForm(std::string name)
    : TControl(nullptr, std::move(name), wb::Kind::Window), dotsPerInch_(wb::screenDotsPerInch()) {
  wb::onResolutionChange(handle(), [this](int dotsPerInch, int left, int top) {
    followResolution(dotsPerInch, left, top);
  });
}

TForm::~TForm() {
  components_.clear();
  wb::destroy(handle());
}

void TForm::loaded() {
  forEachControl(*this, [](TControl& control) { control.rememberDesign(); });
  // The window's own place is not scaled.
  layOut(left(), top());

  std::vector<TControl*> chain;
  appendFocusChain(*this, chain);
  std::vector<wb::Handle> handles;
  for (const TControl* control : chain) handles.push_back(control->handle());
  wb::setTabChain(handles);
  const auto first = std::find_if(chain.begin(), chain.end(), [](const TControl* control) {
    return control->isTabStop() && control->enabled();
  });
  if (first != chain.end()) wb::setFocus((*first)->handle());
}

void TForm::layOut(int left, int top) {
  loading_ = true;
  const int textHeight = wb::textSize(drawnFont(), "0").height;
  wb::setFont(handle(), drawnFont());
  // Still loading: each control settles its size first and is then placed once, since every
  // move of a control is a round trip to the window system.
  forEachControl(*this, [&](TControl& control) {
    if (textHeight != kDesignTextHeight) control.scaleBy(textHeight, kDesignTextHeight);
    control.applyDesign();
  });
  loading_ = false;

  int clientWidth = width(), clientHeight = height();
  if (autoSize_) {
    clientWidth = clientHeight = 0;
    for (const TControl* child : children()) {
      clientWidth = std::max(clientWidth, child->left() + child->width());
      clientHeight = std::max(clientHeight, child->top() + child->height());
    }
  }
  // Its size follows from its content.
  wb::placeWindow(handle(), left, top, clientWidth, clientHeight);
}

// The same rule as at the start, from the design, at the new resolution: never a scaling of the
// scaled.
void TForm::followResolution(int dotsPerInch, int left, int top) {
  dotsPerInch_ = dotsPerInch;
  forEachControl(*this, [](TControl& control) { control.restoreDesign(); });
  layOut(left, top);
}

void TForm::show() { wb::show(handle()); }

}  // namespace platform
