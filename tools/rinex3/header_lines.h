// Lines shared by the RINEX 3.04 observation and navigation headers.
#pragma once

#include <string_view>

#include "format/line_buffer.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::rinex3 {

inline constexpr double kRinex3Version = 3.04;

// "RINEX VERSION / TYPE": the version, then the file type and the system,
// each in a field of 20.
void AppendVersionLine(LineBuffer& line, std::string_view file_type, std::string_view system);

// "PGM / RUN BY / DATE" with the date as RINEX 3 writes it
// ("yyyymmdd hhmmss UTC").
void AppendRinex3ProgramLine(LineBuffer& line, const KTR_SITE_INFO& site);

}  // namespace zodadoz::rinex3
