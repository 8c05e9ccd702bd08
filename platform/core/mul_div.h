#pragma once

// Rounded integer scaling, as the window's sizes are worked out at another resolution.

namespace platform {

// Rounds value * numerator / denominator to the nearest integer, halves away from zero, without
// overflowing on the way.
int mulDiv(int value, int numerator, int denominator);

}  // namespace platform
