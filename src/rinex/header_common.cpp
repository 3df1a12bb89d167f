/*
 * Builds the lines shared by the RINEX observation and navigation headers into a caller's
 * LineBuffer. Each value is padded to 20-column fields and the line ends with a label.
 */
#include "rinex/header_common.h"

#include "time/gps_time.h"

namespace zodadoz {

namespace {

constexpr int kFieldWidth = 20;

}  // namespace

void AppendHeaderLabel(LineBuffer& line, std::string_view label) {
  line.Field(label, kHeaderLabelWidth).Char('\n');
}

void AppendRinexVersion(LineBuffer& line) {
  LineBuffer version;
  version.Fixed(kRinexVersion, 9, 2);
  line.Field(version.View(), kFieldWidth);
}

// The date is the current UTC time when the header is written, not the time of the data. The
// run-by text is cut to 20 characters, and a site record without it leaves that field blank.
void AppendProgramLine(LineBuffer& line, const KTR_SITE_INFO& site) {
  CalendarTime now{};
  CurrentUtcTime(&now);
  LineBuffer date;
  date.ZeroPadInt(now.year, 4).ZeroPadInt(now.month, 2).ZeroPadInt(now.day, 2).Char(' ');
  date.ZeroPadInt(now.hour, 2).Char(':').ZeroPadInt(now.minute, 2).Char(':');
  date.ZeroPadFixed(now.second, 2, 0).Text("UTC");

  const std::string_view run_by =
      site.has_run_by != 0 ? RecordText(site.run_by, kFieldWidth) : std::string_view();
  line.Field(kProgramName, kFieldWidth).Field(run_by, kFieldWidth).Field(date.View(), kFieldWidth);
  AppendHeaderLabel(line, "PGM / RUN BY / DATE");
}

}  // namespace zodadoz
