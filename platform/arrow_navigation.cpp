/*
 * Moves the keyboard focus between sibling controls with the arrow keys. An event filter on a
 * control's widget turns an arrow press into a step of one place. The siblings are gathered anew
 * at each press, so a control disabled or hidden since the last one is passed over.
 */
#include "platform/arrow_navigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <algorithm>
#include <vector>

#include "platform/qt_widget.h"

namespace platform {
namespace {

// The control must have a parent. The list can include the control itself, and the stable sort
// leaves equal tab orders in the order children() gives them.
std::vector<TControl*> focusableSiblings(const TControl& control) {
  std::vector<TControl*> result;
  for (TControl* sibling : control.parent()->children()) {
    const QWidget* widget = widgetOf(*sibling);
    if (sibling->tabOrder() >= 0 && widget->isEnabled() && widget->isVisible())
      result.push_back(sibling);
  }
  std::stable_sort(result.begin(), result.end(),
                   [](auto* a, auto* b) { return a->tabOrder() < b->tabOrder(); });
  return result;
}

class ArrowNavigation : public QObject {
 public:
  ArrowNavigation(TControl& control, QObject* owner) : QObject(owner), control_(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows on the numeric keypad carry the keypad modifier, so that one alone is let through.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key->key()) {
      case Qt::Key_Right:
      case Qt::Key_Down:
        return move(+1);
      case Qt::Key_Left:
      case Qt::Key_Up:
        return move(-1);
      default:
        return false;
    }
  }

 private:
  bool move(int direction) {
    const auto siblings = focusableSiblings(control_);
    const auto here = std::find(siblings.begin(), siblings.end(), &control_);
    if (siblings.empty() || here == siblings.end()) return false;
    const auto count = static_cast<long>(siblings.size());
    // Adding the count keeps the remainder from going negative: of three siblings, back from the
    // first is (0 - 1 + 3) % 3 = 2, the last.
    const long next = ((here - siblings.begin()) + direction + count) % count;
    widgetOf(*siblings[static_cast<std::size_t>(next)])->setFocus(Qt::OtherFocusReason);
    return true;
  }

  TControl& control_;
};

}  // namespace

void installArrowNavigation(TControl& control) {
  QWidget* widget = widgetOf(control);
  widget->installEventFilter(new ArrowNavigation(control, widget));
}

}  // namespace platform
