#pragma once

// A top-level window, the form its controls live on.

#include <memory>
#include <string>
#include <vector>

#include "platform/window/controls.h"

namespace platform {

// A top-level window. Its left and top are the window's place on the screen; with auto-size on,
// its client area takes the size of its content and keeps it.
class TForm : public TControl {
 public:
  ~TForm() override;

  void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

  void show();

  bool isLoading() const override { return loading_; }
  int dotsPerInch() const override { return dotsPerInch_; }

 protected:
  explicit TForm(std::string name);

  // Creates a control (or dialog component) the form owns for its whole life.
  template <class T>
  T* add(TControl* parent, std::string name) {
    auto component = std::make_unique<T>(parent, std::move(name));
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }

  // Finishes the form once its controls exist: scales it to the window font's text height,
  // fits it to its content and links the focus chain in tab order.
  void loaded();

 private:
  // The design applied at the form's resolution, each control placed once; the window's client
  // area fitted to it, at the window's place on the screen.
  void layOut(int left, int top);
  // The window is now on a screen of another resolution, at the place the system gives it.
  void followResolution(int dotsPerInch, int left, int top);

  std::vector<std::unique_ptr<TComponent>> components_;
  bool autoSize_ = false;
  bool loading_ = true;
  int dotsPerInch_;
};

}  // namespace platform
