/*
 * Builds the version line and the program line that open both RINEX 3 headers, placing each value
 * in a 20-character field before the label.
 */
#include "header_lines.h"

#include "rinex/header_common.h"
#include "time/gps_time.h"

namespace zodadoz::rinex3 {

namespace {

constexpr int kFieldWidth = 20;

}  // namespace

void AppendVersionLine(LineBuffer& line, std::string_view file_type, std::string_view system) {
  LineBuffer version;
  // The version is formatted on its own first so it can fill a 20-wide field like the other two
  // values.
  version.Fixed(kRinex3Version, 9, 2);
  line.Field(version.View(), kFieldWidth).Field(file_type, kFieldWidth).Field(system, kFieldWidth);
  AppendHeaderLabel(line, "RINEX VERSION / TYPE");
}

void AppendRinex3ProgramLine(LineBuffer& line, const KTR_SITE_INFO& site) {
  CalendarTime now{};
  CurrentUtcTime(&now);
  LineBuffer date;
  date.ZeroPadInt(now.year, 4).ZeroPadInt(now.month, 2).ZeroPadInt(now.day, 2).Char(' ');
  date.ZeroPadInt(now.hour, 2).ZeroPadInt(now.minute, 2);
  // The seconds are converted to an integer before being padded to two digits.
  date.ZeroPadInt(static_cast<long long>(now.second), 2).Text(" UTC");
  // Without a run-by entry that field is left empty.
  const std::string_view run_by =
      site.has_run_by != 0 ? RecordText(site.run_by, kFieldWidth) : std::string_view();
  line.Field(kProgramName, kFieldWidth).Field(run_by, kFieldWidth).Field(date.View(), kFieldWidth);
  AppendHeaderLabel(line, "PGM / RUN BY / DATE");
}

}  // namespace zodadoz::rinex3
