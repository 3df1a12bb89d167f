#include "format/line_buffer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "format/decimal_digits.h"
#include "format/fixed_decimal.h"

namespace zodadoz {

namespace {

// Room for any integer and for every double in fixed or exponent form at the
// precisions the files use; longer texts take the slow path through snprintf.
constexpr std::size_t kNumberBufferSize = 512;

// A printf field width: negative means left-justified.
struct FieldWidth {
  std::size_t width;
  bool left;
};

FieldWidth SplitWidth(int width) {
  if (width >= 0) return {static_cast<std::size_t>(width), false};
  if (width == INT_MIN) return {static_cast<std::size_t>(INT_MAX) + 1, true};
  return {static_cast<std::size_t>(-width), true};
}

// "nan", "-nan", "inf" or "-inf", as glibc prints them; printf pads these
// with blanks even under the zero flag.
std::string_view NonFiniteText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return std::signbit(value) ? "-inf" : "inf";
}

int EffectivePrecision(int precision) { return precision < 0 ? 6 : precision; }

// "%.*e" into `text`, through snprintf only when the buffer is too small.
std::string_view ExponentText(double value, int precision, char (&buffer)[kNumberBufferSize],
                              std::string* long_text) {
  const std::to_chars_result result = std::to_chars(buffer, buffer + kNumberBufferSize, value,
                                                    std::chars_format::scientific, precision);
  if (result.ec == std::errc()) return std::string_view(buffer, result.ptr - buffer);
  const int length = std::snprintf(nullptr, 0, "%.*e", precision, value);
  if (length < 0) return {};
  long_text->assign(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(long_text->data(), long_text->size(), "%.*e", precision, value);
  long_text->pop_back();
  return *long_text;
}

}  // namespace

void LineBuffer::Grow(std::size_t count) {
  std::size_t capacity = capacity_ * 2;
  if (capacity < size_ + count) capacity = size_ + count;
  std::unique_ptr<char[]> larger(new char[capacity]);
  std::memcpy(larger.get(), storage_.get(), size_);
  storage_ = std::move(larger);
  capacity_ = capacity;
}

// Pads `text` to the field width as printf does: blanks before (or after, when
// left-justified), or zeros between the sign and the digits.
void LineBuffer::AppendPadded(std::string_view text, int width, bool zero_pad) {
  const FieldWidth field = SplitWidth(width);
  const std::size_t fill = field.width > text.size() ? field.width - text.size() : 0;
  char* out = Extend(fill + text.size());
  if (field.left) {
    std::memcpy(out, text.data(), text.size());
    std::memset(out + text.size(), ' ', fill);
  } else if (zero_pad) {
    const std::size_t sign = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    std::memcpy(out, text.data(), sign);
    std::memset(out + sign, '0', fill);
    std::memcpy(out + sign + fill, text.data() + sign, text.size() - sign);
  } else {
    std::memset(out, ' ', fill);
    std::memcpy(out + fill, text.data(), text.size());
  }
}

void LineBuffer::AppendFloat(double value, int width, int precision, bool zero_pad) {
  if (!std::isfinite(value)) {
    AppendPadded(NonFiniteText(value), width, false);
    return;
  }
  precision = EffectivePrecision(precision);
  // The precisions and widths of the files' fields, straight into the line.
  if (width >= 0 && width <= kShortField && !zero_pad) {
    switch (precision) {
      case 1:
        if (AppendShortFixed<1>(value, width)) return;
        break;
      case 3:
        if (AppendShortFixed<3>(value, width)) return;
        break;
      case 7:
        if (AppendShortFixed<7>(value, width)) return;
        break;
      default:
        break;
    }
  }
  // Other fields quickly through a text; the rest through to_chars.
  char short_text[kFixedDecimalRoom];
  if (const char* end = FormatFixedDecimal(value, precision, short_text)) {
    AppendPadded(std::string_view(short_text, end - short_text), width, zero_pad);
    return;
  }
  char buffer[kNumberBufferSize];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (result.ec == std::errc()) {
    AppendPadded(std::string_view(buffer, result.ptr - buffer), width, zero_pad);
    return;
  }
  const int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
  if (length < 0) return;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  text.pop_back();
  AppendPadded(text, width, zero_pad);
}

LineBuffer& LineBuffer::Field(std::string_view text, int width) {
  // A text ends at its first zero, as it does for PadOrCutText.
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  const std::size_t target = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (text.size() >= target) return Text(text.substr(0, target));
  return Text(text).Blanks(static_cast<int>(target - text.size()));
}

// "%*lld" and "%0*lld" of a right-justified field: the digits straight
// into the line.
void LineBuffer::AppendInt(long long value, int width, bool zero_pad) {
  if (width < 0) {  // left-justified: the general padding
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendPadded(std::string_view(buffer, result.ptr - buffer), width, zero_pad);
    return;
  }
  if (value >= 0 && value < 10 && width <= 1) {  // a flag or a digit of the files
    *Extend(1) = static_cast<char>('0' + value);
    return;
  }
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int digits = DecimalLength(magnitude);
  const std::size_t length = static_cast<std::size_t>(digits) + (negative ? 1 : 0);
  const std::size_t field = static_cast<std::size_t>(width);
  const std::size_t fill = field > length ? field - length : 0;
  if (!zero_pad && !negative && fill + length <= kShortField) {
    char* out = Room(kShortField);
    std::memset(out, ' ', kShortField);
    WriteDigitsBackwards(magnitude, digits, out + fill + length);
    Commit(fill + length);
    return;
  }
  char* out = Extend(fill + length);
  if (!zero_pad) {
    std::memset(out, ' ', fill);
    out += fill;
  }
  if (negative) *out++ = '-';
  if (zero_pad) {
    std::memset(out, '0', fill);
    out += fill;
  }
  WriteDigitsBackwards(magnitude, digits, out + digits);
}

LineBuffer& LineBuffer::ZeroPadInt(long long value, int width) {
  AppendInt(value, width, true);
  return *this;
}

LineBuffer& LineBuffer::Fixed(double value, int width, int precision) {
  AppendFloat(value, width, precision, false);
  return *this;
}

LineBuffer& LineBuffer::ZeroPadFixed(double value, int width, int precision) {
  AppendFloat(value, width, precision, true);
  return *this;
}

// The field width counts a three-digit exponent, as on the platform whose
// printf the navigation files were first written with; the D form of a
// two-digit exponent then makes the field one character narrower
// (" 1.234567890123D+04" from "%20.12e"). Exponents of 100 and more keep
// their e and all three digits.
LineBuffer& LineBuffer::RinexExponent(double value, int width, int precision) {
  if (!std::isfinite(value)) {
    AppendPadded(NonFiniteText(value), width, false);
    return *this;
  }
  char buffer[kNumberBufferSize];
  std::string long_text;
  const std::string_view number =
      ExponentText(value, EffectivePrecision(precision), buffer, &long_text);
  // to_chars and printf write at least two exponent digits: "e+04" or "e+100".
  const std::size_t e = number.rfind('e');
  const bool two_digits = e != std::string_view::npos && number.size() - e == 4;
  const FieldWidth field = SplitWidth(width);
  const std::size_t printed = number.size() + (two_digits ? 1 : 0);
  const std::size_t fill = field.width > printed ? field.width - printed : 0;
  if (!field.left) Repeat(' ', fill);
  if (two_digits) {
    Text(number.substr(0, e)).Char('D').Text(number.substr(e + 1));
  } else {
    Text(number);
  }
  if (field.left) Repeat(' ', fill);
  return *this;
}

LineBuffer& LineBuffer::HeaderLine(std::string_view value, std::string_view label) {
  Field(value, 60);
  Field(label, 20);
  return Char('\n');
}

}  // namespace zodadoz
