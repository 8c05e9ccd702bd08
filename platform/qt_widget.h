#pragma once

// The toolkit's side of the controls; for the layer itself and for tests that drive the real
// widgets.

#include <QFont>
#include <QPointer>
#include <QWidget>

#include "platform/controls.h"

namespace platform {

struct ControlWidget {
  explicit ControlWidget(QWidget* w) : widget(w) {}
  QPointer<QWidget> widget;
};

inline QWidget* widgetOf(const TControl& control) { return control.widget().widget; }

// The toolkit font for a designed font: the named face or its nearest stand-in, at the designed
// point size in pixels at the screen's dots per inch.
QFont toQFont(const TFont& font);

// Rounds numerator * value / denominator to the nearest integer, halves away from zero.
int mulDiv(int value, int numerator, int denominator);

}  // namespace platform
