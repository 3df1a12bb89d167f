/*
 * Writes the labelled header of the SV information report, one value per line, through
 * HeaderWriter: it builds each value in a reusable buffer and emits it with its label. The
 * sections follow a fixed order: file and marker names, observation times and counts, receiver and
 * antenna, then observation types, satellite counts and per-PRN health, closed by two comment
 * lines and END OF HEADER. WriteEquipmentLines stores the antenna offsets into the caller's
 * BESTPOS record before printing them, so writing the header also changes that record.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "codec/gps_signal.h"
#include "format/line_buffer.h"
#include "report/record_text.h"
#include "report/sv_info_report.h"
#include "site/antenna_height.h"
#include "site/list_file.h"
#include "site/observation_type_codes.h"
#include "site/output_names.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

constexpr double kPerHour = 1.0 / 3600.0;
constexpr double kPerMinute = 1.0 / 60.0;

// Builds each value in `value`, then writes it with its label as one
// 80-column line.
class HeaderWriter {
 public:
  explicit HeaderWriter(OutputFile* file) : file_(file) {}

  // Value clears the shared buffer on every call, so each value must be fully built and passed to
  // Line before the next Value call.
  LineBuffer& Value() {
    value_.Clear();
    return value_;
  }

  void Line(std::string_view value, std::string_view label) {
    line_.Clear();
    line_.HeaderLine(value, label);
    file_->Write(line_.View());
  }

  // The line of the value just built with Value().
  void Line(std::string_view label) { Line(value_.View(), label); }

 private:
  OutputFile* file_;
  LineBuffer value_;
  LineBuffer line_;
};

// Calendar time of an observation, from cleared calendar fields; the header
// prints it as received, without rounding the seconds.
void AppendObservationTime(LineBuffer& value, std::int64_t week, double seconds) {
  CalendarTime c{};
  GpsTimeToCalendar(week, seconds, &c);
  value.ZeroPadInt(c.year, 4).Char('/').ZeroPadInt(c.month, 2).Char('/').ZeroPadInt(c.day, 2);
  value.Char(' ').ZeroPadInt(c.hour, 2).Char(':').ZeroPadInt(c.minute, 2).Char(':');
  value.ZeroPadFixed(c.second, 10, 7);
}

// "TIME OF ...", "WEEK OF ..." and "TOW OF ..." of the first or last epoch.
void WriteObservationTime(HeaderWriter& header, std::int16_t stored_week, double seconds,
                          std::string_view which) {
  // The stored 16-bit week is corrected once, and that same corrected week feeds both the calendar
  // time and the WEEK line.
  const std::int64_t week = CorrectGpsWeek(stored_week);
  AppendObservationTime(header.Value(), week, seconds);
  header.Line(std::string("TIME OF ").append(which));
  header.Value().Int(week);
  header.Line(std::string("WEEK OF ").append(which));
  header.Value().Fixed(seconds, 0, 7);
  header.Line(std::string("TOW OF ").append(which));
}

// Hours, minutes and seconds of the observed span, e.g. "1:30:15.5000000".
void AppendTimeSpan(LineBuffer& value, double span) {
  // Example: a span of 5415.5 s gives hours floor(1.504) = 1 and whole_minutes floor(90.258) = 90.
  // The minute field is 90 - 60 = 30 and the seconds are 5415.5 - 5400 = 15.5, printed as
  // 1:30:15.5000000.
  const double hours = std::floor(span * kPerHour);
  const double whole_minutes = std::floor(span * kPerMinute);
  value.Fixed(hours, 0, 0).Char(':');
  value.ZeroPadFixed(whole_minutes - 60.0 * hours, 2, 0).Char(':');
  value.ZeroPadFixed(span - 60.0 * whole_minutes, 10, 7);
}

// A type is printed only when its list file knows it under that name.
std::string_view ListedType(bool present, const char* list_file, std::string_view type,
                            const char* warning, const LogSink& log) {
  // An absent type prints an empty value without any lookup. A type not found in its list file
  // also prints empty, and the warning is logged with the type text. The string copy gives
  // FindListSection a zero-terminated name.
  if (!present) return {};
  const std::string name(type);
  if (FindListSection(list_file, name.c_str(), log)) return type;
  LogDiagnostic(log, warning, name.c_str());
  return {};
}

// 0 no ephemeris was ever found, 1 healthy whenever one was, 2 unhealthy in
// at least one epoch.
int HealthCode(std::uint8_t health_seen) {
  // Bit value 2 takes precedence: health_seen 3 gives 2, 1 gives 1 and 0 gives 0.
  if ((health_seen & 2) != 0) return 2;
  return (health_seen & 1) != 0 ? 1 : 0;
}

void WriteSiteLines(HeaderWriter& header, const KTR_SITE_INFO& site, const KTR_BESTPOS& bestpos,
                    const char* dat_file_name) {
  // Only the file-name part of the path is printed, cut to 60 characters; a null name gives an
  // empty value.
  std::string_view file_name = FileNamePart(dat_file_name != nullptr ? dat_file_name : "");
  header.Line(file_name.substr(0, kRecordTextLength), "FILE NAME");
  header.Line(site.has_marker_number != 0 ? RecordText(site.marker_number) : "", "MARKER NUMBER");
  header.Line(site.has_marker_name != 0 ? RecordText(site.marker_name) : "", "MARKER NAME");
  header.Line(RecordText(bestpos.session_id), "SESSION ID");
}

void WriteTimeLines(HeaderWriter& header, const KTR_SITE_INFO& site, const KTR_BESTPOS& bestpos,
                    const KTR_OBS_INFO& obs) {
  WriteObservationTime(header, obs.first_week, obs.first_seconds, "FIRST OBS");
  WriteObservationTime(header, obs.last_week, obs.last_seconds, "LAST OBS");
  AppendTimeSpan(header.Value(), obs.time_span);
  header.Line("TIME OF OBS");
  header.Value().Int(obs.epoch_total);
  header.Line("EPOCH OF OBS");
  header.Value().Fixed(obs.interval, 0, 3);
  header.Line("INTERVAL");
  header.Value().Int(bestpos.elevation_mask);
  header.Line("ELEVATION MASK");
  // Printed from the site record whether or not its has_leap_seconds flag is set.
  header.Value().Int(site.leap_seconds);
  header.Line("LEAP SECONDS");
}

void WriteEquipmentLines(HeaderWriter& header, const KTR_SITE_INFO& site, const ListFiles& lists,
                         KTR_BESTPOS* bestpos, const LogSink& log) {
  header.Line(ListedType(site.has_receiver_type != 0, lists.receiver_list_file,
                         RecordText(site.receiver_type),
                         "Warning: could not get receiver section name (receiver type=%s)\n", log),
              "REC TYPE");
  header.Line(RecordText(site.receiver_number), "REC #");
  header.Line(
      ListedType(site.has_antenna_type != 0, lists.antenna_list_file, RecordText(site.antenna_type),
                 "Warning: could not get antenna section name (antenna type=%s)\n", log),
      "ANT TYPE");
  header.Line(RecordText(site.antenna_number), "ANT #");
  header.Line(RecordText(site.antenna_measurement), "ANT MEASUREMENT");
  header.Value().Fixed(site.antenna_height, 0, 3);
  header.Line("ANT HEIGHT");

  // Must run before the three ANT DELTA lines. ComputeAntennaOffsets fills those offsets into
  // bestpos, and the caller sees the new values afterwards.
  ComputeAntennaOffsets(site, lists.antenna_list_file, bestpos, log);
  header.Value().Fixed(bestpos->antenna_delta_h, 0, 3);
  header.Line("ANT DELTA H");
  header.Value().Fixed(bestpos->antenna_delta_e, 0, 3);
  header.Line("ANT DELTA E");
  header.Value().Fixed(bestpos->antenna_delta_n, 0, 3);
  header.Line("ANT DELTA N");

  header.Value().Fixed(site.approx_x, 0, 4);
  header.Line("APPROX POSITION X");
  header.Value().Fixed(site.approx_y, 0, 4);
  header.Line("APPROX POSITION Y");
  header.Value().Fixed(site.approx_z, 0, 4);
  header.Line("APPROX POSITION Z");
}

void WriteObservationLines(HeaderWriter& header, const KTR_BESTPOS& bestpos,
                           const KTR_OBS_INFO& obs) {
  header.Value().Int(bestpos.obs_type_count);
  // The printed count is the host's value even above twelve; only the list of types below is
  // capped.
  header.Line("# OF OBSERV");
  // The record holds twelve types; a larger count from the host reads no
  // further.
  const int type_count =
      bestpos.obs_type_count < kMaxObservationTypes ? bestpos.obs_type_count : kMaxObservationTypes;
  for (int i = 0; i < type_count; ++i)
    header.Line(ObservationTypeName(bestpos.obs_types[i]), "TYPES OF OBSERV");

  header.Line(obs.anti_spoofing_seen != 0 ? "1" : "0", "AS");
  header.Value().Int(obs.max_sats);
  header.Line("# OF MAX SV");
  header.Value().Int(obs.min_sats);
  header.Line("# OF MIN SV");
  header.Value().Int(obs.satellite_count);
  header.Line("# OF ALL SV");
  // PRNs run from 1 to codec::kMaxGpsPrn inclusive, so the per-PRN arrays are indexed by PRN
  // number. Only satellites with at least one L1 code observation get a SV HEALTH line; for
  // example, a healthy PRN 5 reads as a two-column 5, then =1.
  for (int prn = 1; prn <= codec::kMaxGpsPrn; ++prn) {
    if (obs.l1_code_count[prn] == 0) continue;
    header.Value().Int(prn, 2).Char('=').Int(HealthCode(obs.health_seen[prn]));
    header.Line("SV HEALTH");
  }
}

}  // namespace

void WriteSvInfoHeader(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos,
                       const KTR_OBS_INFO& obs_info, const char* dat_file_name,
                       const ListFiles& lists, OutputFile* file, const LogSink& log) {
  HeaderWriter header(file);
  WriteSiteLines(header, site, *bestpos, dat_file_name);
  WriteTimeLines(header, site, *bestpos, obs_info);
  WriteEquipmentLines(header, site, lists, bestpos, log);
  WriteObservationLines(header, *bestpos, obs_info);
  header.Line("TIME, SV,", "COMMENT");
  header.Line("{PRN, ELV, AZM, HEALTH, L1, L2, SNR1, SNR2, SLIP1, SLIP2}", "COMMENT");
  header.Line("", "END OF HEADER");
}

}  // namespace zodadoz
