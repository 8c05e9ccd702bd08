// Rounded integer scaling.

#include "platform/core/mul_div.h"

#include <cstdlib>

namespace platform {

int mulDiv(int value, int numerator, int denominator) {
  // Rounded on the magnitudes, then given the sign.
  const long long product = static_cast<long long>(value) * numerator;
  const long long divisor = std::llabs(denominator);
  const long long magnitude = (std::llabs(product) + divisor / 2) / divisor;
  return static_cast<int>((product < 0) != (denominator < 0) ? -magnitude : magnitude);
}

}  // namespace platform
