#pragma once

namespace zodadoz {

// `value` rounded to a whole multiple of 10^exponent; halves round upwards
// (towards plus infinity), negative values included.
double RoundToPowerOfTen(double value, int exponent);

}  // namespace zodadoz
