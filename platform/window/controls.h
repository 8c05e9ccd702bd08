#pragma once

// The window's controls as the form description knows them: group box, label, button, static
// text and check box.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/window_backend.h"

namespace platform {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// A font as the form description stores it: a face and a height in pixels at 96 dots per inch,
// negative for the height of its characters (-11 is 8 points).
struct TFont {
  std::string name;
  int height = -11;
};

class TComponent : public TObject {
 public:
  const std::string& name() const { return name_; }

 protected:
  explicit TComponent(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

// A visible control. Positions are in pixels from the parent's top-left corner.
class TControl : public TComponent {
 public:
  ~TControl() override;

  std::string caption() const;
  virtual void setCaption(const std::string& caption);

  bool enabled() const;
  void setEnabled(bool enabled);

  // What a screen reader says of the control, where its caption alone would not tell: a name in
  // place of the caption, and a description besides it.
  void setAccessibleName(const std::string& name);
  void setAccessibleDescription(const std::string& description);
  // For a control whose caption is a value: what the value is of. Where the toolkit's screen
  // reader interface has values of their own (MSAA), that is the name and the caption the value;
  // where it has none (Qt's labels), the caption stays the name.
  void setAccessibleValueName(const std::string& name);

  void setBounds(int left, int top, int width, int height);
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // A font of the control's own; without one it takes its parent's. A window's own font follows
  // the screen's resolution; a control's own font keeps its designed height, scaled only with
  // the window font's text height.
  void setFont(const TFont& font);
  // The font the control is drawn with, as the toolkit takes it.
  window_backend::Font drawnFont() const;

  // Controls with a tab order can hold the focus; tab stops are also reached with Tab.
  void setTabOrder(int tabOrder) { tabOrder_ = tabOrder; }
  int tabOrder() const { return tabOrder_; }
  virtual bool isTabStop() const { return tabOrder_ >= 0; }

  TControl* parent() const { return parent_; }
  const std::vector<TControl*>& children() const { return children_; }
  // The toolkit's control: a window's from the start, any other's once its form is laid out.
  window_backend::Handle handle() const { return handle_; }

  // Multiplies the designed position, size and own font by numerator / denominator.
  void scaleBy(int numerator, int denominator);
  // Keeps the design as given, to be scaled once more from it at another resolution; restoring
  // it undoes every scaling and fitting since.
  void rememberDesign();
  void restoreDesign();
  // The resolution the control is drawn at: its window's.
  virtual int dotsPerInch() const;
  // Fits a control that sizes itself to its text and font; others keep their size.
  virtual void adjustSize() {}

  // While its form is loading, a control only records its design; the form then applies it
  // once, already scaled. A control is made by the toolkit at its form's first layout, with its
  // caption, font and place at once.
  virtual bool isLoading() const { return parent_ && parent_->isLoading(); }
  void applyDesign();

 protected:
  TControl(TControl* parent, std::string name, window_backend::Kind kind);
  void applyBounds();
  void applyFont();
  // The arrow keys move the focus among the control's siblings.
  void takeArrowKeys();
  // Runs now on the toolkit's control, or as soon as it is made.
  void whenMade(std::function<void(window_backend::Handle)> call);
  // Whether the control's size can only be fitted once the toolkit has made it.
  virtual bool fitsOnceMade() const { return false; }

 private:
  void make();

  TControl* parent_;
  std::vector<TControl*> children_;
  window_backend::Kind kind_;
  window_backend::Handle handle_ = nullptr;
  // What is set before the toolkit's control is made.
  std::string caption_;
  bool enabled_ = true;
  std::vector<std::function<void(window_backend::Handle)>> pending_;
  std::unique_ptr<TFont> ownFont_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  struct Design {
    int left = 0, top = 0, width = 0, height = 0;
    std::optional<int> fontHeight;
  } design_;
  int tabOrder_ = -1;
};

class TButton : public TControl {
 public:
  TButton(TControl* parent, std::string name);
  void setOnClick(TNotifyEvent handler);
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TControl* parent, std::string name);
  void setCaption(const std::string& caption) override;
  bool checked() const;
  void setOnClick(TNotifyEvent handler);
  // Keeps its designed size, widened only where this toolkit's box and text would not fit.
  void adjustSize() override;

 protected:
  bool fitsOnceMade() const override { return true; }
};

// A container: Tab and the first focus go into it, never to it.
class TGroupBox : public TControl {
 public:
  TGroupBox(TControl* parent, std::string name);
  bool isTabStop() const override { return false; }
};

// Text that sizes itself to its caption; no focus, no tab stop.
class TLabel : public TControl {
 public:
  TLabel(TControl* parent, std::string name);
  void setCaption(const std::string& caption) override;
  void adjustSize() override;
};

// Text that sizes itself to its caption plus a border's room; it can hold the focus (the arrow
// keys stop on it) but is never a tab stop.
class TStaticText : public TLabel {
 public:
  TStaticText(TControl* parent, std::string name);
  bool isTabStop() const override { return false; }
  void adjustSize() override;
};

}  // namespace platform
