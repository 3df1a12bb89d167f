#include "format/text_field.h"

#include <cstring>

namespace zodadoz {

void PadOrCutText(char* buffer, int width) {
  if (width < 0) width = 0;
  const std::size_t length = std::strlen(buffer);
  const auto target = static_cast<std::size_t>(width);
  if (length < target) std::memset(buffer + length, ' ', target - length);
  buffer[target] = '\0';
}

// The rewritten text is never longer than the original, so the rewrite can
// run in place: the write position never passes the read position.
void ToRinexExponent(char* buffer) {
  const std::size_t length = std::strlen(buffer);
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < length) {
    const char c = buffer[i];
    // i + 4 may be the terminating zero: a cut exponent still loses its e.
    if ((c == 'e' || c == 'E') && i + 4 <= length &&
        (buffer[i + 1] == '+' || buffer[i + 1] == '-') && buffer[i + 2] == '0') {
      const char sign = buffer[i + 1];
      const char tens = buffer[i + 3];
      const char units = buffer[i + 4];
      buffer[out++] = 'D';
      buffer[out++] = sign;
      buffer[out++] = tens;
      buffer[out++] = units;
      i += 5;
    } else {
      buffer[out++] = c;
      ++i;
    }
  }
  buffer[out] = '\0';
}

}  // namespace zodadoz
