// The controls' rules over the backend: captions, automatic sizes, fonts and their stand-ins,
// scaling to the text height, and the accessible names.

#include "platform/window/controls.h"

#include <algorithm>
#include <cstdlib>
#include <map>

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
  // Keyed by the requested name and kept until the program ends, so a face installed meanwhile is
  // not noticed for a name already resolved.
  static std::map<std::string, std::string> resolved;
  const auto known = resolved.find(name);
  if (known != resolved.end()) return known->second;
  const auto textHeight = [](const std::string& face) {
    return wb::textSize({face, kDesignPixelSize}, "0").height;
  };
  const std::string face = chooseFace(name, kStandInFaces, wb::faceInstalled, textHeight,
                                      kDesignTextHeight, wb::systemFace());
  return resolved.emplace(name, face).first->second;
}

// The controls beside this one that the arrow keys stop on, in tab order.
std::vector<TControl*> arrowStops(const TControl& control) {
  // The control itself is in the list when it qualifies. It must have a parent, which is used
  // without a test.
  std::vector<TControl*> stops;
  for (TControl* sibling : control.parent()->children())
    if (sibling->tabOrder() >= 0 && sibling->enabled()) stops.push_back(sibling);
  // Stable, so controls with equal tab orders keep the order in which they were created.
  std::stable_sort(stops.begin(), stops.end(),
                   [](auto* a, auto* b) { return a->tabOrder() < b->tabOrder(); });
  return stops;
}

}  // namespace

// The widget is created inside the parent's, so the parent must be constructed first. The parent's
// list holds plain pointers and does not own the children.
TControl::TControl(TControl* parent, std::string name, wb::Kind kind)
    : TComponent(std::move(name)),
      parent_(parent),
      handle_(wb::create(kind, parent ? parent->handle() : nullptr)) {
  if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() = default;

std::string TControl::caption() const { return wb::caption(handle_); }

void TControl::setCaption(const std::string& caption) { wb::setCaption(handle_, caption); }

bool TControl::enabled() const { return wb::isEnabled(handle_); }

void TControl::setEnabled(bool enabled) { wb::setEnabled(handle_, enabled); }

void TControl::setAccessibleName(const std::string& name) { wb::setAccessibleName(handle_, name); }

void TControl::setAccessibleDescription(const std::string& description) {
  wb::setAccessibleDescription(handle_, description);
}

void TControl::setAccessibleValueName(const std::string& name) {
  wb::setAccessibleValueName(handle_, name);
}

// While the form loads, only the fields change; applyDesign later hands them to the widget.
void TControl::setBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!isLoading()) applyBounds();
}

void TControl::applyBounds() { wb::setBounds(handle_, left_, top_, width_, height_); }

void TControl::setFont(const TFont& font) {
  ownFont_ = std::make_unique<TFont>(font);
  if (!isLoading()) applyFont();
}

// Without a font of its own the control asks its parent, and so on up; a root with none gives the
// backend's default font. Only a root's height is scaled by resolution: -11 at 192 dots per inch
// becomes -22, drawn at 22 pixels. Child heights are used as they stand, having been through
// scaleBy.
wb::Font TControl::drawnFont() const {
  if (!ownFont_) return parent_ ? parent_->drawnFont() : wb::Font{};
  const int height =
      parent_ ? ownFont_->height : mulDiv(ownFont_->height, dotsPerInch(), kDesignDotsPerInch);
  return {resolvedFace(ownFont_->name), std::abs(height)};
}

void TControl::applyFont() {
  wb::setFont(handle_, drawnFont());
  adjustSize();
}

// Changes the recorded values only, and the widget follows with applyDesign. Each call rounds: a
// width of 75 scaled by 16/13 becomes 92. Scaling again from that result would add up the errors,
// hence rememberDesign and restoreDesign.
void TControl::scaleBy(int numerator, int denominator) {
  left_ = mulDiv(left_, numerator, denominator);
  top_ = mulDiv(top_, numerator, denominator);
  width_ = mulDiv(width_, numerator, denominator);
  height_ = mulDiv(height_, numerator, denominator);
  if (ownFont_) ownFont_->height = mulDiv(ownFont_->height, numerator, denominator);
}

// The font height stays empty when the control has no font of its own.
void TControl::rememberDesign() {
  design_ = {left_, top_, width_, height_,
             ownFont_ ? std::optional<int>(ownFont_->height) : std::nullopt};
}

void TControl::restoreDesign() {
  left_ = design_.left;
  top_ = design_.top;
  width_ = design_.width;
  height_ = design_.height;
  // A font set after the design was remembered has no height to go back to and keeps its own.
  if (ownFont_ && design_.fontHeight) ownFont_->height = *design_.fontHeight;
}

int TControl::dotsPerInch() const {
  return parent_ ? parent_->dotsPerInch() : wb::screenDotsPerInch();
}

// The font goes first because fitting depends on it. The bounds are applied last and explicitly,
// since adjustSize may do nothing, and setBounds only records while loading.
void TControl::applyDesign() {
  wb::setFont(handle_, drawnFont());
  adjustSize();
  applyBounds();
}

// Right and Down go to the next, Left and Up to the previous, wrapping, skipping disabled ones.
void TControl::takeArrowKeys() {
  // The stops are gathered at each key press, so changes in enabling and tab order count at once.
  wb::onArrow(handle_, [this](wb::Arrow arrow) {
    const auto stops = arrowStops(*this);
    const auto here = std::find(stops.begin(), stops.end(), this);
    // A control without a tab order is not among the stops, so there is no place to move from.
    if (here == stops.end()) return false;
    const auto count = static_cast<long>(stops.size());
    const long step = arrow == wb::Arrow::Forward ? 1 : -1;
    // Adding the count keeps the dividend from going negative: with three stops, going back from
    // the first gives (0 - 1 + 3) % 3 = 2, the last. A single stop leads back to itself.
    const long next = ((here - stops.begin()) + step + count) % count;
    wb::setFocus(stops[static_cast<std::size_t>(next)]->handle());
    return true;
  });
}

TButton::TButton(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::Button) {
  wb::setFocusKind(handle(), wb::Focus::TabStop);
  takeArrowKeys();
}

void TButton::setOnClick(TNotifyEvent handler) {
  // The callback keeps a pointer to this button as the sender, so the button must outlive its
  // widget's clicks. Exceptions from the handler end in the error box.
  wb::onClick(handle(), [this, handler = std::move(handler)] { runGuarded(handler, this); });
}

TCheckBox::TCheckBox(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::CheckBox) {
  wb::setFocusKind(handle(), wb::Focus::TabStop);
  takeArrowKeys();
}

void TCheckBox::setCaption(const std::string& caption) {
  TControl::setCaption(caption);
  // While loading, fitting waits for applyDesign, when the font and scale are settled.
  if (!isLoading()) adjustSize();
}

void TCheckBox::adjustSize() {
  const int needed = wb::checkBoxSize(handle()).width;
  // Only ever widens: a box 97 wide that needs 110 becomes 110, and a shorter caption later does
  // not narrow it again.
  if (width() < needed) setBounds(left(), top(), needed, height());
}

bool TCheckBox::checked() const { return wb::isChecked(handle()); }

void TCheckBox::setOnClick(TNotifyEvent handler) {
  wb::onClick(handle(), [this, handler = std::move(handler)] { runGuarded(handler, this); });
}

TGroupBox::TGroupBox(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::GroupBox) {}

TLabel::TLabel(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wb::Kind::Label) {
  wb::setFocusKind(handle(), wb::Focus::None);
}

void TLabel::setCaption(const std::string& caption) {
  TControl::setCaption(caption);
  if (!isLoading()) adjustSize();
}

// Measures with drawnFont, so an inherited font counts too. The top-left corner stays, and the
// text grows right and down.
void TLabel::adjustSize() {
  const wb::Size text = wb::textSize(drawnFont(), caption());
  setBounds(left(), top(), text.width, text.height);
}

TStaticText::TStaticText(TControl* parent, std::string name) : TLabel(parent, std::move(name)) {
  // Replaces the setting that the TLabel constructor has just made, so it must come after it.
  wb::setFocusKind(handle(), wb::Focus::ArrowsOnly);
  takeArrowKeys();
}

void TStaticText::adjustSize() {
  // Starts from the bare text size each time, so the room is not added twice: a text of 50 by 13
  // gives 54 by 17 however often this runs.
  TLabel::adjustSize();
  setBounds(left(), top(), width() + kStaticTextBorderRoom, height() + kStaticTextBorderRoom);
}

}  // namespace platform
