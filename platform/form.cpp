/*
 * Builds the Qt window behind a form and brings its controls from their design to the screen. In
 * loaded() the window font is set and measured first, then the controls at every depth are scaled
 * and applied, and last the window is placed and sized and the focus order linked. The helpers
 * above it walk the control tree recursively.
 */
#include "platform/form.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

#include "platform/qt_widget.h"

namespace platform {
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
  // A stable sort leaves children with equal tab orders in the order they had.
  std::stable_sort(children.begin(), children.end(),
                   [](auto* a, auto* b) { return a->tabOrder() < b->tabOrder(); });
  for (TControl* child : children) {
    // A negative tab order leaves the control itself out, but its children are still visited.
    if (child->tabOrder() >= 0) chain.push_back(child);
    appendFocusChain(*child, chain);
  }
}

// Qt links only widgets that take the focus; links are kept when the policy is put back.
void linkFocusChain(const std::vector<TControl*>& chain) {
  std::vector<std::pair<QWidget*, Qt::FocusPolicy>> restore;
  for (TControl* control : chain) {
    QWidget* widget = widgetOf(*control);
    if (widget->focusPolicy() == Qt::NoFocus) {
      restore.emplace_back(widget, Qt::NoFocus);
      widget->setFocusPolicy(Qt::ClickFocus);
    }
  }
  for (std::size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(widgetOf(*chain[i - 1]), widgetOf(*chain[i]));
  for (auto [widget, policy] : restore) widget->setFocusPolicy(policy);
}

}  // namespace

TForm::TForm(std::string name)
    : TControl(nullptr, std::move(name), [] {
        auto* window = new QWidget(nullptr, Qt::Window);
        // Closing only hides the window; the destructor deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::make_unique<ControlWidget>(window);
      }()) {}

TForm::~TForm() {
  // Components go first, because deleting the window also deletes its child widgets.
  components_.clear();
  delete widgetOf(*this);
}

std::string TForm::caption() const { return widgetOf(*this)->windowTitle().toStdString(); }

void TForm::setCaption(const std::string& caption) {
  widgetOf(*this)->setWindowTitle(QString::fromStdString(caption));
}

void TForm::loaded() {
  QWidget* window = widgetOf(*this);
  if (ownFont()) window->setFont(toQFont(*ownFont()));
  const int textHeight = QFontMetrics(window->font()).height();
  loading_ = false;
  forEachControl(*this, [&](TControl& control) {
    // A text height of 16 scales each control by 16/13; at 13 the design is left as it is.
    if (textHeight != kDesignTextHeight) control.scaleBy(textHeight, kDesignTextHeight);
    control.applyDesign();
  });

  window->move(left(), top());
  if (autoSize_) {
    // The furthest right and bottom edges set the size, so this has to follow the scaling: a child
    // at left 10 and 75 wide needs 85.
    int right = 0, bottom = 0;
    for (const TControl* child : children()) {
      right = std::max(right, child->left() + child->width());
      bottom = std::max(bottom, child->top() + child->height());
    }
    window->setFixedSize(right, bottom);
  } else {
    window->resize(width(), height());
  }

  std::vector<TControl*> chain;
  appendFocusChain(*this, chain);
  linkFocusChain(chain);
  // The chain also holds controls that are no tab stops or are disabled; the first focus skips
  // both.
  const auto first = std::find_if(chain.begin(), chain.end(), [](const TControl* control) {
    return control->isTabStop() && widgetOf(*control)->isEnabled();
  });
  if (first != chain.end()) widgetOf(**first)->setFocus(Qt::TabFocusReason);
}

void TForm::show() { widgetOf(*this)->show(); }

void TForm::close() { widgetOf(*this)->close(); }

}  // namespace platform
