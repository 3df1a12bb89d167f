// Fixed-column text as RINEX lays it out: pieces of a line by column, blank
// tests, trimming, padding, small fixed fields.
#pragma once

#include <string>
#include <string_view>

namespace zodadoz::compression {

// Columns `start` to `start + length` (counted from 0) of a line; shorter, or
// empty, where the line ends before them.
std::string_view Columns(std::string_view line, std::size_t start, std::size_t length);
bool IsBlank(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);
void CutTrailingBlanks(std::string* text);
// A line without its "\n" or "\r\n".
std::string_view WithoutLineEnd(std::string_view line);
// Appends `text` cut or padded with blanks to `width`.
void AppendField(std::string* line, std::string_view text, std::size_t width);
// A right-aligned whole number in a fixed field; blank reads as 0. -1 when the
// field holds anything else.
int ParseCount(std::string_view field);
// A one-digit flag; blank reads as 0. -1 for anything else.
int ParseFlag(std::string_view column);

}  // namespace zodadoz::compression
