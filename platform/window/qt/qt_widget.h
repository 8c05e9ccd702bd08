#pragma once

// The Qt backend's side of the controls, for the backend itself and for tests that drive the
// real widgets.

#include <QWidget>

#include "platform/window/controls.h"

namespace platform {

inline QWidget* widgetOf(window_backend::Handle handle) {
  return reinterpret_cast<QWidget*>(handle);
}

inline QWidget* widgetOf(const TControl& control) { return widgetOf(control.handle()); }

}  // namespace platform
