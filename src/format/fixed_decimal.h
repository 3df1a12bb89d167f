// "%.*f" of a double without printf or std::to_chars for the precisions the
// files use: the exact binary value is multiplied by the power of ten in
// integer arithmetic and rounded half to even, which is what printf does in
// the default rounding mode, so the digits are exactly printf's.
#pragma once

namespace zodadoz {

// Room `FormatFixedDecimal` needs at `out`.
inline constexpr int kFixedDecimalRoom = 32;

// Writes "%.*f" of `value` with `precision` 0 to 9 at `out` and returns the
// end of the text. Returns nullptr, writing nothing useful, for what it does
// not handle: other precisions, values that are not finite, and values of
// 2^64 / 10^precision and more; the caller formats those another way.
char* FormatFixedDecimal(double value, int precision, char* out);

}  // namespace zodadoz
