/*
 * Column access, blank handling and fixed-field reading and writing on RINEX lines; the views
 * returned point into the caller's text.
 */
#include "text_columns.h"

namespace zodadoz::compression {

std::string_view Columns(std::string_view line, std::size_t start, std::size_t length) {
  // substr clamps the length itself, so only a start past the end needs this check, where substr
  // would throw.
  if (start >= line.size()) return {};
  return line.substr(start, length);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == text.npos; }

std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == text.npos ? std::string_view() : text.substr(0, end + 1);
}

void CutTrailingBlanks(std::string* text) { text->resize(TrimTrailingBlanks(*text).size()); }

std::string_view WithoutLineEnd(std::string_view line) {
  // The "\n" is removed first so that "\r\n" loses both characters.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void AppendField(std::string* line, std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  line->append(text);
  line->append(width - text.size(), ' ');
}

int ParseCount(std::string_view field) {
  // Counts beyond this are no RINEX count: they would only hide a damaged line.
  constexpr int kLargestCount = 99999;
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  int count = 0;
  // Every character after the leading blanks must be a digit: "  12" is 12, "12 " and "-1" give
  // -1, an all-blank field gives 0.
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return -1;
    count = count * 10 + (field[i] - '0');
    // Checked after each digit, so the int never comes near overflow.
    if (count > kLargestCount) return -1;
  }
  return count;
}

int ParseFlag(std::string_view column) {
  if (column.empty() || column[0] == ' ') return 0;
  return column[0] >= '0' && column[0] <= '9' ? column[0] - '0' : -1;
}

}  // namespace zodadoz::compression
