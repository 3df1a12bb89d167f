// The writers' number formatting against the C runtime's printf: every text
// LineBuffer makes must be byte for byte what its printf format makes, and
// the fixed-point fast path what "%.*f" makes. A difference aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format/fixed_decimal.h"
#include "format/line_buffer.h"

namespace {

// Width and precision are passed as the "*" arguments; on an error the result is empty, and strlen
// limits it to the text that fits in the buffer.
std::string Printf(const char* format, int width, int precision, double value) {
  char text[2048];
  const int length = std::snprintf(text, sizeof text, format, width, precision, value);
  return length < 0 ? std::string() : std::string(text, std::strlen(text));
}

// The navigation files' number: "%*.*e" counted with a three-digit exponent,
// whose two-digit form is then written with D.
std::string RinexReference(double value, int width, int precision) {
  char number[2048];
  std::snprintf(number, sizeof number, "%.*e", precision, value);
  std::string text(number);
  const std::size_t e = text.rfind('e');
  // A two-digit exponent leaves four characters from the 'e', as in "e+03"; three-digit exponents
  // and "inf" or "nan" are left as they are.
  const bool two_digits = std::isfinite(value) && e != std::string::npos && text.size() - e == 4;
  if (two_digits) text[e] = 'D';
  // The two-digit form is counted as one character longer: 1500.0 at precision 2 gives "1.50D+03",
  // counted as 9, so a width of 12 adds 3 blanks.
  const std::size_t printed = text.size() + (two_digits ? 1 : 0);
  // A negative width means left alignment with trailing blanks, as printf treats it.
  const bool left = width < 0;
  const std::size_t field = static_cast<std::size_t>(left ? -width : width);
  const std::size_t fill = field > printed ? field - printed : 0;
  return left ? text + std::string(fill, ' ') : std::string(fill, ' ') + text;
}

void Expect(const std::string& made, const std::string& wanted, const char* what, double value,
            int width, int precision) {
  if (made == wanted) return;
  std::fprintf(stderr, "%s of %a (width %d, precision %d): \"%s\", printf gives \"%s\"\n", what,
               value, width, precision, made.c_str(), wanted.c_str());
  std::abort();
}

}  // namespace

// Byte 8 is read as signed, so the width runs from -47 to 47 and covers left alignment; byte 9
// gives a precision from 0 to 20; the integer stays 0 unless bytes 10 to 17 are present.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const int width = static_cast<std::int8_t>(data[8]) % 48;
  const int precision = data[9] % 21;
  long long integer = 0;
  if (size >= 18) std::memcpy(&integer, data + 10, sizeof integer);

  char fast[zodadoz::kFixedDecimalRoom];
  char* end = zodadoz::FormatFixedDecimal(value, precision, fast);
  // A null end means the fast path declined the value, so only its produced text is compared,
  // against printf with no width.
  if (end != nullptr) {
    Expect(std::string(fast, end), Printf("%*.*f", 0, precision, value), "FormatFixedDecimal",
           value, 0, precision);
  }

  zodadoz::LineBuffer line;
  line.Fixed(value, width, precision);
  Expect(std::string(line.View()), Printf("%*.*f", width, precision, value), "Fixed", value, width,
         precision);
  line.Clear();
  line.ZeroPadFixed(value, width, precision);
  Expect(std::string(line.View()), Printf("%0*.*f", width, precision, value), "ZeroPadFixed", value,
         width, precision);
  line.Clear();
  line.RinexExponent(value, width, precision);
  Expect(std::string(line.View()), RinexReference(value, width, precision), "RinexExponent", value,
         width, precision);

  // 64 bytes hold any width up to 47 and any long long of up to 20 characters.
  char wanted[64];
  line.Clear();
  line.Int(integer, width);
  std::snprintf(wanted, sizeof wanted, "%*lld", width, integer);
  Expect(std::string(line.View()), wanted, "Int", static_cast<double>(integer), width, 0);
  line.Clear();
  line.ZeroPadInt(integer, width);
  std::snprintf(wanted, sizeof wanted, "%0*lld", width, integer);
  Expect(std::string(line.View()), wanted, "ZeroPadInt", static_cast<double>(integer), width, 0);
  return 0;
}
