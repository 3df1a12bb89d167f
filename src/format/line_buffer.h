// The one place where numbers and fixed-width fields become text. Every
// append produces exactly the bytes of the C format named beside it, without
// going through printf, so writers can build a whole line and write it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "format/decimal_digits.h"
#include "format/fixed_decimal.h"

namespace zodadoz {

class LineBuffer {
 public:
  LineBuffer() : storage_(new char[kInitialCapacity]), capacity_(kInitialCapacity) {}

  void Clear() { size_ = 0; }
  std::string_view View() const { return std::string_view(storage_.get(), size_); }
  const char* Data() const { return storage_.get(); }  // not zero-terminated
  std::size_t Size() const { return size_; }

  LineBuffer& Text(std::string_view text) {  // "%s"
    // An empty view may carry no pointer at all, which memcpy must not see.
    if (!text.empty()) std::memcpy(Extend(text.size()), text.data(), text.size());
    return *this;
  }
  LineBuffer& Char(char c) {  // "%c"
    *Extend(1) = c;
    return *this;
  }
  LineBuffer& Blanks(int count) {  // count blanks
    if (count > 0) Repeat(' ', static_cast<std::size_t>(count));
    return *this;
  }
  LineBuffer& Field(std::string_view text, int width);           // PadOrCutText to width
  LineBuffer& Int(long long value, int width = 0) {              // "%*lld"
    if (value >= 0 && value < 10 && width >= 0 && width <= 1) {  // a flag or a digit
      *Extend(1) = static_cast<char>('0' + value);
      return *this;
    }
    if (value >= 0 && value < 100 && width >= 0 && width <= 2) {  // a PRN or a date field
      char* out = Extend(2);
      if (value < 10) {
        out[0] = ' ';
        out[1] = static_cast<char>('0' + value);
      } else {
        std::memcpy(out, kDigitPairs + 2 * value, 2);
      }
      return *this;
    }
    AppendInt(value, width, false);
    return *this;
  }
  LineBuffer& ZeroPadInt(long long value, int width);         // "%0*lld"
  LineBuffer& Fixed(double value, int width, int precision);  // "%*.*f"
  // "%*.*f" with the precision known when compiling: the fields the files
  // print most, formatted in place.
  template <int kPrecision>
  LineBuffer& Fixed(double value, int width) {
    if (width < 0 || width > kShortField || !AppendShortFixed<kPrecision>(value, width)) {
      AppendFloat(value, width, kPrecision, false);
    }
    return *this;
  }
  LineBuffer& ZeroPadFixed(double value, int width, int precision);  // "%0*.*f"
  // "%*.*e" with a three-digit exponent, then ToRinexExponent: a RINEX
  // navigation number such as " 1.234567890123D+04".
  LineBuffer& RinexExponent(double value, int width, int precision);
  // A labelled 80-column header line: value padded or cut to 60, label
  // padded or cut to 20, then "\n".
  LineBuffer& HeaderLine(std::string_view value, std::string_view label);

 private:
  static constexpr std::size_t kInitialCapacity = 256;

  // Makes room for `count` more characters at the end and returns where they
  // go; the caller fills all of them. A line grows its storage, doubling,
  // only while it is longer than any before.
  char* Extend(std::size_t count) {
    if (count > capacity_ - size_) Grow(count);
    char* end = storage_.get() + size_;
    size_ += count;
    return end;
  }
  void Grow(std::size_t count);
  // Room for `count` more characters at the end, not yet part of the line;
  // Commit then adds the first `count` of them.
  char* Room(std::size_t count) {
    if (count > capacity_ - size_) Grow(count);
    return storage_.get() + size_;
  }
  void Commit(std::size_t count) { size_ += count; }
  // Fields up to this width are padded with fixed-size moves.
  static constexpr int kShortField = 16;
  void Repeat(char c, std::size_t count) { std::memset(Extend(count), c, count); }
  void AppendPadded(std::string_view text, int width, bool zero_pad);
  void AppendInt(long long value, int width, bool zero_pad);
  void AppendFloat(double value, int width, int precision, bool zero_pad);
  // A finite value of a field up to kShortField wide that
  // ScaleFixedDecimal handles; false, appending nothing, for any other.
  template <int kPrecision>
  bool AppendShortFixed(double value, int width) {
    bool negative;
    std::uint64_t scaled;
    if (!ScaleFixedDecimal<kPrecision>(value, &negative, &scaled)) return false;
    const int whole_length = DecimalLength(scaled / kPowersOfTen[kPrecision]);
    constexpr std::size_t kPointAndDecimals = kPrecision > 0 ? 1 + kPrecision : 0;
    const std::size_t length =
        (negative ? 1 : 0) + static_cast<std::size_t>(whole_length) + kPointAndDecimals;
    const std::size_t field = static_cast<std::size_t>(width);
    const std::size_t fill = field > length ? field - length : 0;
    // The blanks go in as one fixed-size block; the number overwrites those
    // past the fill.
    char* out = Room(kShortField + kFixedDecimalRoom);
    std::memset(out, ' ', kShortField);
    WriteScaledDecimal<kPrecision>(negative, scaled, whole_length, out + fill);
    Commit(fill + length);
    return true;
  }

  std::unique_ptr<char[]> storage_;
  std::size_t size_ = 0;
  std::size_t capacity_;
};

}  // namespace zodadoz
