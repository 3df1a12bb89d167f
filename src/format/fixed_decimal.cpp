#include "format/fixed_decimal.h"

#include <cstdint>
#include <cstring>

#include "format/decimal_digits.h"

namespace zodadoz {

namespace {

// Whole part and decimals of the scaled value; a constant divisor for each
// precision becomes a multiplication.
template <int kPrecision>
void SplitAt(std::uint64_t scaled, std::uint64_t* whole, std::uint64_t* decimals) {
  constexpr std::uint64_t kScale = kPowersOfTen[kPrecision];
  *whole = scaled / kScale;
  *decimals = scaled % kScale;
}

void Split(std::uint64_t scaled, int precision, std::uint64_t* whole, std::uint64_t* decimals) {
  switch (precision) {
    case 0:
      return SplitAt<0>(scaled, whole, decimals);
    case 1:
      return SplitAt<1>(scaled, whole, decimals);
    case 2:
      return SplitAt<2>(scaled, whole, decimals);
    case 3:
      return SplitAt<3>(scaled, whole, decimals);
    case 4:
      return SplitAt<4>(scaled, whole, decimals);
    case 5:
      return SplitAt<5>(scaled, whole, decimals);
    case 6:
      return SplitAt<6>(scaled, whole, decimals);
    case 7:
      return SplitAt<7>(scaled, whole, decimals);
    case 8:
      return SplitAt<8>(scaled, whole, decimals);
    default:
      return SplitAt<9>(scaled, whole, decimals);
  }
}

// The value times 10^precision, rounded half to even, when it fits in 64
// bits. The double is m × 2^e exactly; m × 10^precision stays below 2^83.
bool ScaledAndRounded(std::uint64_t m, int e, std::uint64_t scale, std::uint64_t* result) {
  using Wide = unsigned __int128;
  if (m == 0) {
    *result = 0;
    return true;
  }
  if (e >= 0) {
    if (e > 11) return false;  // m × 2^e × scale ≥ 2^64
    const Wide product = (static_cast<Wide>(m) << e) * scale;
    if ((product >> 64) != 0) return false;
    *result = static_cast<std::uint64_t>(product);
    return true;
  }
  const Wide product = static_cast<Wide>(m) * scale;
  const int shift = -e;
  if (shift >= 127) {  // below half of the last digit
    *result = 0;
    return true;
  }
  Wide quotient = product >> shift;
  const Wide remainder = product - (quotient << shift);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
  if ((quotient >> 64) != 0) return false;
  *result = static_cast<std::uint64_t>(quotient);
  return true;
}

}  // namespace

char* FormatFixedDecimal(double value, int precision, char* out) {
  if (precision < 0 || precision > 9) return nullptr;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased_exponent == 0x7FF) return nullptr;  // infinity or NaN
  const std::uint64_t m = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = biased_exponent == 0 ? -1074 : biased_exponent - 1075;

  const std::uint64_t scale = kPowersOfTen[precision];
  std::uint64_t scaled;
  if (!ScaledAndRounded(m, e, scale, &scaled)) return nullptr;
  std::uint64_t whole;
  std::uint64_t decimals;
  Split(scaled, precision, &whole, &decimals);

  // printf keeps the sign of a negative value that rounds to zero.
  if (negative) *out++ = '-';
  const int whole_length = DecimalLength(whole);
  WriteDigitsBackwards(whole, whole_length, out + whole_length);
  out += whole_length;
  if (precision == 0) return out;
  *out++ = '.';
  WriteDigitsBackwards(decimals, precision, out + precision);
  return out + precision;
}

}  // namespace zodadoz
