#include "timeutil/rounding.h"

#include <cmath>

namespace zodadoz {

// Scaled, shifted by a half and floored: the printed files depend on exactly
// this arithmetic, including its rounding of values just below a half.
double RoundToPowerOfTen(double value, int exponent) {
  return std::floor(std::pow(10.0, -exponent) * value + 0.5) * std::pow(10.0, exponent);
}

}  // namespace zodadoz
