#include "text_difference.h"

#include <algorithm>

namespace zodadoz::compression {

void AppendTextDifference(std::string_view old_text, std::string_view text,
                          std::string* difference) {
  const std::size_t start = difference->size();
  const std::size_t length = std::max(old_text.size(), text.size());
  for (std::size_t i = 0; i < length; ++i) {
    const char now = i < text.size() ? text[i] : ' ';
    if (i < old_text.size() && now == old_text[i]) {
      difference->push_back(' ');
    } else {
      difference->push_back(now == ' ' ? '&' : now);
    }
  }
  std::size_t end = difference->size();
  while (end > start && (*difference)[end - 1] == ' ') --end;
  difference->resize(end);
}

void ApplyTextDifference(std::string_view difference, std::string* text) {
  if (difference.size() > text->size()) text->resize(difference.size(), ' ');
  for (std::size_t i = 0; i < difference.size(); ++i) {
    const char c = difference[i];
    if (c == '&') {
      (*text)[i] = ' ';
    } else if (c != ' ') {
      (*text)[i] = c;
    }
  }
}

}  // namespace zodadoz::compression
