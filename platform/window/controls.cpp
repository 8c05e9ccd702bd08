// The controls' rules over the backend: captions, automatic sizes, fonts and their stand-ins,
// scaling to the text height, and the accessible names.

#include "platform/window/controls.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/core/face_choice.h"
#include "platform/core/mul_div.h"
#include "platform/window/application.h"

namespace platform {
namespace wb = window_backend;
namespace {

// Room a static text keeps around its text: four times the system's one-pixel border.
constexpr int kStaticTextBorderRoom = 4;

// The design's window font: 8 points, 11 pixels at 96 dots per inch, with a text height of 13.
constexpr int kDesignPixelSize = 11;
constexpr int kDesignTextHeight = 13;
constexpr int kDesignDotsPerInch = 96;

// Each face is looked up once: asking the system for its faces is slow.
std::string resolvedFace(const std::string& name) {
  static std::map<std::string, std::string> resolved;
  const auto known = resolved.find(name);
  if (known != resolved.end()) return known->second;
  // Candidates are measured at the design's 11 pixels, so that their heights compare directly with
  // the designed text height of 13.
  const auto textHeight = [](const std::string& face) {
    return wb::textSize({face, kDesignPixelSize}, "0").height;
  };
  const std::string face = chooseFace(name, kStandInFaces, wb::faceInstalled, textHeight,
                                      kDesignTextHeight, wb::systemFace());
  return resolved.emplace(name, face).first->second;
}

// The controls beside this one that the arrow keys stop on, in tab order.
std::vector<TControl*> arrowStops(const TControl& control) {
  // Needs a control with a parent. The test is the tab order, not isTabStop(), so static texts
  // count as stops too; the control itself is in the list when it qualifies.
  std::vector<TControl*> stops;
  for (TControl* sibling : control.parent()->children())
    if (sibling->tabOrder() >= 0 && sibling->enabled()) stops.push_back(sibling);
  // A stable sort keeps controls with equal tab orders in the order they were created.
  std::stable_sort(stops.begin(), stops.end(),
                   [](auto* a, auto* b) { return a->tabOrder() < b->tabOrder(); });
  return stops;
}

}  // namespace

// A window has its handle from here on. A child just joins its parent's list, which does not own
// it, and has no handle until make().
TControl::TControl(TControl* parent, std::string name, wb::Kind kind)
    : TComponent(std::move(name)), parent_(parent), kind_(kind) {
  if (parent_)
    parent_->children_.push_back(this);
  else
    handle_ = wb::create(kind, nullptr, {});
}

TControl::~TControl() = default;

// The parent must have its handle already; the form's walk ensures this by visiting a parent
// before its children. From here on the toolkit holds the caption and the enabled state.
void TControl::make() {
  handle_ =
      wb::create(kind_, parent_->handle(), {caption_, drawnFont(), left_, top_, width_, height_});
  caption_.clear();
  if (!enabled_) wb::setEnabled(handle_, false);
  // The calls run in the order they were queued, on a list already emptied. As handle_ is set by
  // now, a whenMade() from inside one of them runs at once instead of being queued.
  for (const auto& call : std::exchange(pending_, {})) call(handle_);
}

void TControl::whenMade(std::function<void(wb::Handle)> call) {
  if (handle_)
    call(handle_);
  else
    pending_.push_back(std::move(call));
}

std::string TControl::caption() const { return handle_ ? wb::caption(handle_) : caption_; }

void TControl::setCaption(const std::string& caption) {
  if (handle_)
    wb::setCaption(handle_, caption);
  else
    caption_ = caption;
}

bool TControl::enabled() const { return handle_ ? wb::isEnabled(handle_) : enabled_; }

void TControl::setEnabled(bool enabled) {
  if (handle_)
    wb::setEnabled(handle_, enabled);
  else
    enabled_ = enabled;
}

void TControl::setAccessibleName(const std::string& name) {
  whenMade([name](wb::Handle made) { wb::setAccessibleName(made, name); });
}

void TControl::setAccessibleDescription(const std::string& description) {
  whenMade([description](wb::Handle made) { wb::setAccessibleDescription(made, description); });
}

void TControl::setAccessibleValueName(const std::string& name) {
  whenMade([name](wb::Handle made) { wb::setAccessibleValueName(made, name); });
}

// While the form loads, this records the numbers and moves nothing; applyDesign() places the
// control later.
void TControl::setBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!isLoading()) applyBounds();
}

void TControl::applyBounds() {
  if (handle_) wb::setBounds(handle_, left_, top_, width_, height_);
}

void TControl::setFont(const TFont& font) {
  ownFont_ = std::make_unique<TFont>(font);
  if (!isLoading()) applyFont();
}

wb::Font TControl::drawnFont() const {
  if (!ownFont_) return parent_ ? parent_->drawnFont() : wb::Font{};
  // A window's height follows the resolution: -11 at 192 dots per inch gives -22, drawn as 22. A
  // child's own height was already scaled by scaleBy(), so applying the resolution here too would
  // scale it twice.
  const int height =
      parent_ ? ownFont_->height : mulDiv(ownFont_->height, dotsPerInch(), kDesignDotsPerInch);
  return {resolvedFace(ownFont_->name), std::abs(height)};
}

void TControl::applyFont() {
  if (handle_) wb::setFont(handle_, drawnFont());
  adjustSize();
}

// Overwrites the stored values, so repeated calls compound; the form calls restoreDesign() before
// scaling again. With a text height of 26 against 13, a left of 10 becomes 20 and a font height of
// -11 becomes -22.
void TControl::scaleBy(int numerator, int denominator) {
  left_ = mulDiv(left_, numerator, denominator);
  top_ = mulDiv(top_, numerator, denominator);
  width_ = mulDiv(width_, numerator, denominator);
  height_ = mulDiv(height_, numerator, denominator);
  if (ownFont_) ownFont_->height = mulDiv(ownFont_->height, numerator, denominator);
}

void TControl::rememberDesign() {
  design_ = {left_, top_, width_, height_,
             ownFont_ ? std::optional<int>(ownFont_->height) : std::nullopt};
}

void TControl::restoreDesign() {
  left_ = design_.left;
  top_ = design_.top;
  width_ = design_.width;
  height_ = design_.height;
  if (ownFont_ && design_.fontHeight) ownFont_->height = *design_.fontHeight;
}

int TControl::dotsPerInch() const {
  return parent_ ? parent_->dotsPerInch() : wb::screenDotsPerInch();
}

// Runs while the form is loading, so the setBounds() calls inside adjustSize() merely record the
// size, and applyBounds() at the end moves the control once.
void TControl::applyDesign() {
  if (!handle_) {
    // Made once, already fitted where its text alone tells its size.
    adjustSize();
    make();
    // The fitted bounds went into the creation itself, so a second placing would be a wasted round
    // trip.
    if (!fitsOnceMade()) return;
  } else {
    wb::setFont(handle_, drawnFont());
  }
  adjustSize();
  applyBounds();
}

// Right and Down go to the next, Left and Up to the previous, wrapping, skipping disabled ones.
void TControl::takeArrowKeys() {
  whenMade([this](wb::Handle made) {
    wb::onArrow(made, [this](wb::Arrow arrow) {
      // The stops are gathered anew at every key press, so a change of tab order or enabled state
      // counts at once.
      const auto stops = arrowStops(*this);
      const auto here = std::find(stops.begin(), stops.end(), this);
      if (here == stops.end()) return false;
      const auto count = static_cast<long>(stops.size());
      const long step = arrow == wb::Arrow::Forward ? 1 : -1;
      // Adding count keeps the remainder from going negative. With three stops, back from 0 gives
      // (0 - 1 + 3) % 3 = 2, and forward from 2 gives (2 + 1 + 3) % 3 = 0.
      const long next = ((here - stops.begin()) + step + count) % count;
      wb::setFocus(stops[static_cast<std::size_t>(next)]->handle());
      return true;
    });
  });
}

TButton::TButton(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::Button) {
  whenMade([](wb::Handle made) { wb::setFocusKind(made, wb::Focus::TabStop); });
  takeArrowKeys();
}

void TButton::setOnClick(TNotifyEvent handler) {
  // The handler is wrapped in runGuarded(), so an exception it raises ends in the error box rather
  // than passing into the toolkit's event code.
  whenMade([this, handler = std::move(handler)](wb::Handle made) {
    wb::onClick(made, [this, handler] { runGuarded(handler, this); });
  });
}

TCheckBox::TCheckBox(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::CheckBox) {
  whenMade([](wb::Handle made) { wb::setFocusKind(made, wb::Focus::TabStop); });
  takeArrowKeys();
}

void TCheckBox::setCaption(const std::string& caption) {
  TControl::setCaption(caption);
  if (!isLoading()) adjustSize();
}

void TCheckBox::adjustSize() {
  // The needed width comes from the toolkit's own control, so the first fitting in applyDesign()
  // does nothing and the one after make() does the work.
  if (!handle()) return;
  const int needed = wb::checkBoxSize(handle()).width;
  if (width() < needed) setBounds(left(), top(), needed, height());
}

bool TCheckBox::checked() const { return handle() && wb::isChecked(handle()); }

void TCheckBox::setOnClick(TNotifyEvent handler) {
  whenMade([this, handler = std::move(handler)](wb::Handle made) {
    wb::onClick(made, [this, handler] { runGuarded(handler, this); });
  });
}

TGroupBox::TGroupBox(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::GroupBox) {}

TLabel::TLabel(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::Label) {
  whenMade([](wb::Handle made) { wb::setFocusKind(made, wb::Focus::None); });
}

void TLabel::setCaption(const std::string& caption) {
  TControl::setCaption(caption);
  if (!isLoading()) adjustSize();
}

void TLabel::adjustSize() {
  // Both the font and the caption can be read before the control is made, which lets a label be
  // fitted before its creation.
  const wb::Size text = wb::textSize(drawnFont(), caption());
  setBounds(left(), top(), text.width, text.height);
}

TStaticText::TStaticText(TControl* parent, std::string name) : TLabel(parent, std::move(name)) {
  // Queued after the label constructor's Focus::None, so this setting is applied last and wins.
  whenMade([](wb::Handle made) { wb::setFocusKind(made, wb::Focus::ArrowsOnly); });
  takeArrowKeys();
}

void TStaticText::adjustSize() {
  // The base call resets the size to the bare text, so the border's room does not pile up over
  // repeated fittings: a text of 50 by 13 gives 54 by 17 every time.
  TLabel::adjustSize();
  setBounds(left(), top(), width() + kStaticTextBorderRoom, height() + kStaticTextBorderRoom);
}

}  // namespace platform
