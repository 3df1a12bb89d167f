// The one place where numbers and fixed-width fields become text. Every
// append produces exactly the bytes of the C format named beside it, without
// going through printf, so writers can build a whole line and write it once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zodadoz {

class LineBuffer {
 public:
  LineBuffer() { text_.reserve(256); }

  void Clear() { text_.clear(); }
  std::string_view View() const { return text_; }
  const char* Data() const { return text_.data(); }
  std::size_t Size() const { return text_.size(); }

  LineBuffer& Text(std::string_view text);                 // "%s"
  LineBuffer& Char(char c);                                // "%c"
  LineBuffer& Blanks(int count);                           // count blanks
  LineBuffer& Field(std::string_view text, int width);     // PadOrCutText to width
  LineBuffer& Int(long long value, int width = 0);         // "%*lld"
  LineBuffer& ZeroPadInt(long long value, int width);      // "%0*lld"
  LineBuffer& Fixed(double value, int width, int precision);         // "%*.*f"
  LineBuffer& ZeroPadFixed(double value, int width, int precision);  // "%0*.*f"
  // "%*.*e" with a three-digit exponent, then ToRinexExponent: a RINEX
  // navigation number such as " 1.234567890123D+04".
  LineBuffer& RinexExponent(double value, int width, int precision);
  // A labelled 80-column header line: value padded or cut to 60, label
  // padded or cut to 20, then "\n".
  LineBuffer& HeaderLine(std::string_view value, std::string_view label);

 private:
  std::string text_;
};

}  // namespace zodadoz
