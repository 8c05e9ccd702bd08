/*
 * Wraps Qt widgets as controls that keep their own bounds and font beside the widget's. While a
 * control is loading, setBounds and setFont only store their values; scaleBy then works on the
 * stored numbers, and applyDesign hands them to the widget. After loading, the same setters reach
 * the widget at once. Controls that fit their text do so in adjustSize, which runs after a font is
 * applied and, for labels and check boxes, after a caption changes. Clicks go through runGuarded,
 * so a handler's exception is reported and does not pass into Qt.
 */
#include "platform/controls.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/application.h"
#include "platform/arrow_navigation.h"
#include "platform/face_choice.h"
#include "platform/qt_widget.h"

namespace platform {
namespace {

// Room a static text keeps around its text: four times the system's one-pixel border.
constexpr int kStaticTextBorderRoom = 4;

// The design's window font: 8 points, 11 pixels at 96 dots per inch, with a text height of 13.
constexpr int kDesignPixelSize = 11;
constexpr int kDesignTextHeight = 13;

// Gives chooseFace the means to judge a face: whether it is installed, compared without regard to
// case, and how tall its text is. The height is measured at the design's 11 pixels whatever the
// screen, since it is held against the design's height of 13.
QString lookUpFamily(const std::string& name) {
  const QStringList families = QFontDatabase::families();
  const auto installed = [&](const std::string& face) {
    return families.contains(QString::fromStdString(face), Qt::CaseInsensitive);
  };
  const auto textHeight = [](const std::string& face) {
    QFont font(QString::fromStdString(face));
    font.setPixelSize(kDesignPixelSize);
    return QFontMetrics(font).height();
  };
  const std::string system =
      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
  return QString::fromStdString(
      chooseFace(name, kStandInFaces, installed, textHeight, kDesignTextHeight, system));
}

// Each face is looked up once: listing the system's families is slow.
QString resolvedFamily(const std::string& name) {
  static std::map<std::string, QString> resolved;
  const auto known = resolved.find(name);
  if (known != resolved.end()) return known->second;
  // Stored under the name asked for, so a face that was replaced by another is not searched for
  // again either.
  return resolved.emplace(name, lookUpFamily(name)).first->second;
}

QWidget* parentWidget(TControl* parent) { return parent ? widgetOf(*parent) : nullptr; }

template <class Widget>
Widget* as(const TControl& control) {
  return static_cast<Widget*>(widgetOf(control));
}

std::unique_ptr<ControlWidget> wrap(QWidget* widget) {
  return std::make_unique<ControlWidget>(widget);
}

}  // namespace

// Multiplies in 64 bits, so the product of two ints cannot overflow, and rounds to the nearest by
// moving the product half a denominator away from zero before the truncating division. With a
// positive denominator, 8 * 96 / 72 becomes (768 + 36) / 72 = 11, where plain division gives 10.
// The denominator must not be zero.
int mulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = std::llabs(denominator) / 2;
  const long long rounded = (product < 0) == (denominator < 0) ? product + half : product - half;
  return static_cast<int>(rounded / denominator);
}

int screenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Qt gives a fractional figure, rounded here; with no screen at all, 96 is assumed.
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

QFont toQFont(const TFont& font) {
  QFont result(resolvedFamily(font.name));
  // A point is 1/72 inch, so 8 points at 96 dots per inch are 11 pixels, the design's size.
  result.setPixelSize(mulDiv(font.pointSize, screenDotsPerInch(), 72));
  return result;
}

TControl::TControl(TControl* parent, std::string name, std::unique_ptr<ControlWidget> widget)
    : TComponent(std::move(name)), parent_(parent), widget_(std::move(widget)) {
  // The parent lists its children as plain pointers in the order they are constructed; this list
  // is not what owns them.
  if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() = default;

bool TControl::enabled() const { return widgetOf(*this)->isEnabled(); }

void TControl::setEnabled(bool enabled) { widgetOf(*this)->setEnabled(enabled); }

void TControl::setAccessibleName(const std::string& name) {
  widgetOf(*this)->setAccessibleName(QString::fromStdString(name));
}

void TControl::setAccessibleDescription(const std::string& description) {
  widgetOf(*this)->setAccessibleDescription(QString::fromStdString(description));
}

void TControl::setBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // While loading, the widget is left alone, because the bounds may still be scaled; applyDesign
  // hands them over later.
  if (!isLoading()) applyBounds();
}

void TControl::applyBounds() { widgetOf(*this)->setGeometry(left_, top_, width_, height_); }

void TControl::setFont(const TFont& font) {
  // The control keeps its own copy, so scaleBy can change the point size without touching the
  // caller's font.
  ownFont_ = std::make_unique<TFont>(font);
  if (!isLoading()) applyFont();
}

void TControl::applyFont() {
  // A control without a font of its own leaves the widget's font as it is, but still fits its
  // size, since that font can differ from the design's.
  if (ownFont_) widgetOf(*this)->setFont(toQFont(*ownFont_));
  adjustSize();
}

// Changes only the stored numbers, so applyDesign must follow before the widget shows them. Values
// are rounded one by one, so repeated scaling can drift: 5 scaled by 1/2 is 3, and scaled back by
// 2/1 is 6.
void TControl::scaleBy(int numerator, int denominator) {
  left_ = mulDiv(left_, numerator, denominator);
  top_ = mulDiv(top_, numerator, denominator);
  width_ = mulDiv(width_, numerator, denominator);
  height_ = mulDiv(height_, numerator, denominator);
  if (ownFont_) ownFont_->pointSize = mulDiv(ownFont_->pointSize, numerator, denominator);
}

void TControl::applyDesign() {
  applyBounds();
  // The font comes with a call to adjustSize, so a control that fits its text may replace the size
  // just applied.
  applyFont();
}

TButton::TButton(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wrap(new QPushButton(parentWidget(parent)))) {
  // Enter clicks the focused button; no button is the window's default.
  as<QPushButton>(*this)->setAutoDefault(true);
  installArrowNavigation(*this);
}

std::string TButton::caption() const { return as<QPushButton>(*this)->text().toStdString(); }

void TButton::setCaption(const std::string& caption) {
  as<QPushButton>(*this)->setText(QString::fromStdString(caption));
}

void TButton::setOnClick(TNotifyEvent handler) {
  // Connecting adds to the handlers already there and does not replace them, so a second call
  // makes one click run both.
  QObject::connect(as<QPushButton>(*this), &QPushButton::clicked,
                   [this, handler = std::move(handler)] { runGuarded(handler, this); });
}

TCheckBox::TCheckBox(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wrap(new QCheckBox(parentWidget(parent)))) {
  installArrowNavigation(*this);
}

std::string TCheckBox::caption() const { return as<QCheckBox>(*this)->text().toStdString(); }

void TCheckBox::setCaption(const std::string& caption) {
  as<QCheckBox>(*this)->setText(QString::fromStdString(caption));
  if (!isLoading()) adjustSize();
}

// Only ever widens the box: a caption that needs less room leaves the designed width, and the
// height is not touched.
void TCheckBox::adjustSize() {
  const int needed = as<QCheckBox>(*this)->sizeHint().width();
  if (width() < needed) setBounds(left(), top(), needed, height());
}

bool TCheckBox::checked() const { return as<QCheckBox>(*this)->isChecked(); }

void TCheckBox::setOnClick(TNotifyEvent handler) {
  // Qt emits clicked when the user toggles the box, but not when code sets its state through
  // setChecked.
  QObject::connect(as<QCheckBox>(*this), &QCheckBox::clicked,
                   [this, handler = std::move(handler)] { runGuarded(handler, this); });
}

TGroupBox::TGroupBox(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wrap(new QGroupBox(parentWidget(parent)))) {}

std::string TGroupBox::caption() const { return as<QGroupBox>(*this)->title().toStdString(); }

void TGroupBox::setCaption(const std::string& caption) {
  as<QGroupBox>(*this)->setTitle(QString::fromStdString(caption));
}

TLabel::TLabel(TControl* parent, std::string name)
    : TControl(parent, std::move(name), wrap(new QLabel(parentWidget(parent)))) {
  auto* label = as<QLabel>(*this);
  // Plain text keeps Qt from reading a caption that looks like markup as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFocusPolicy(Qt::NoFocus);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::caption() const { return as<QLabel>(*this)->text().toStdString(); }

void TLabel::setCaption(const std::string& caption) {
  as<QLabel>(*this)->setText(QString::fromStdString(caption));
  if (!isLoading()) adjustSize();
}

// Takes the size from the text alone, so a designed width or height is replaced, in both
// directions. The metrics come from the widget's current font, which is why applyFont sets the
// font first.
void TLabel::adjustSize() {
  const auto* label = as<QLabel>(*this);
  const QFontMetrics metrics(label->font());
  setBounds(left(), top(), metrics.horizontalAdvance(label->text()), metrics.height());
}

TStaticText::TStaticText(TControl* parent, std::string name) : TLabel(parent, std::move(name)) {
  installArrowNavigation(*this);
}

void TStaticText::adjustSize() {
  // The label's size is worked out afresh before the room is added, so repeated calls do not pile
  // it up: text of 50 by 13 gives 54 by 17 each time.
  TLabel::adjustSize();
  setBounds(left(), top(), width() + kStaticTextBorderRoom, height() + kStaticTextBorderRoom);
}

}  // namespace platform
