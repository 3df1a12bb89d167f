// Pieces shared by the observation and the navigation header.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "format/line_buffer.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

inline constexpr double kRinexVersion = 2.10;
// The program field of every "PGM / RUN BY / DATE" line.
inline constexpr char kProgramName[] = "ZODADOZ V1.0";
inline constexpr int kHeaderValueWidth = 60;
inline constexpr int kHeaderLabelWidth = 20;

// A text field of a record: up to its zero, never more than `limit`
// characters (the host may leave a field without its terminator).
inline std::string_view RecordText(const char* text, std::size_t limit) {
  return {text, static_cast<std::size_t>(std::find(text, text + limit, '\0') - text)};
}

// The label of a header line padded or cut to 20, then the line end.
void AppendHeaderLabel(LineBuffer& line, std::string_view label);

// The version field "%9.2f" of 2.10 padded to 20.
void AppendRinexVersion(LineBuffer& line);

// The whole "PGM / RUN BY / DATE" line: program, run-by text and the current
// UTC time.
void AppendProgramLine(LineBuffer& line, const KTR_SITE_INFO& site);

}  // namespace zodadoz
