/*
 * Writes and applies the position-by-position difference; applying what AppendTextDifference wrote
 * to the old text gives the new text back, padded with blanks where the new text is shorter.
 */
#include "text_difference.h"

#include <algorithm>

#include "compact_rinex_format.h"

namespace zodadoz::compression {

void AppendTextDifference(std::string_view old_text, std::string_view text,
                          std::string* difference) {
  if (old_text == text) return;  // all blanks, all cut
  const std::size_t start = difference->size();
  const std::size_t length = std::max(old_text.size(), text.size());
  difference->resize(start + length);
  char* out = difference->data() + start;
  // The last position written with something other than a blank.
  char* end = out;
  // Old "ab c" against new "ax": the positions give a blank, 'x', a blank, and kBlankedMark for
  // the 'c' that turned blank, so " x", a blank and the mark are appended.
  for (std::size_t i = 0; i < length; ++i) {
    const char now = i < text.size() ? text[i] : ' ';
    char written;
    if (i < old_text.size() && now == old_text[i]) {
      written = ' ';
    } else {
      written = now == ' ' ? kBlankedMark : now;
    }
    out[i] = written;
    if (written != ' ') end = out + i + 1;
  }
  // Cuts the blanks written after the last mark or character; when there are none, nothing is
  // appended.
  difference->resize(static_cast<std::size_t>(end - difference->data()));
}

void ApplyTextDifference(std::string_view difference, std::string* text) {
  if (difference.size() > text->size()) text->resize(difference.size(), ' ');
  for (std::size_t i = 0; i < difference.size(); ++i) {
    const char c = difference[i];
    if (c == kBlankedMark) {
      (*text)[i] = ' ';
    } else if (c != ' ') {
      (*text)[i] = c;
    }
  }
}

}  // namespace zodadoz::compression
