#pragma once

#include "platform/controls.h"

namespace platform {

// Lets the arrow keys move the focus among the controls of the same parent that can hold it,
// in tab order, wrapping and skipping disabled ones: Right and Down forward, Left and Up back.
void installArrowNavigation(TControl& control);

}  // namespace platform
