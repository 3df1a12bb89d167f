// Compact RINEX's difference of two texts, used for epoch lines and for each
// satellite's flags. Position by position: a character equal to the old one
// becomes a blank, a changed one is written as itself, a position that
// turned blank is written '&'. Past the old text's end a blank is written
// '&'. Trailing blanks of the difference are cut.
#pragma once

#include <string>
#include <string_view>

namespace zodadoz::compression {

// Appends the difference of `text` from `old_text` to `difference`;
// `old_text` is read as if blank past its end for as long as `text` runs.
void AppendTextDifference(std::string_view old_text, std::string_view text,
                          std::string* difference);

// Applies `difference` to `text` in place: a blank keeps the character, '&'
// sets a blank, anything else replaces it; the text grows where the
// difference runs past its end.
void ApplyTextDifference(std::string_view difference, std::string* text);

}  // namespace zodadoz::compression
