/*
 * Writes the RINEX 3.04 GPS observation header and drives the whole observation file. Header keeps
 * one LineBuffer and flushes it to the ByteSink after each labelled line, so every writer appends
 * to it and then emits. WriteObservationFile chooses the codes once, counts them per PRN over the
 * epoch span, and then writes the header and the records from those same codes, so the type list
 * and the PRN / # OF OBS counts describe the records that follow. Receiver and antenna names and
 * the antenna offsets come from list-file lookups whose messages go to /dev/null.
 */
#include "observation_header.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "format/line_buffer.h"
#include "header_lines.h"
#include "rinex/header_common.h"
#include "site/antenna_height.h"
#include "site/list_file.h"
#include "time/gps_time.h"

namespace zodadoz::rinex3 {

namespace {

constexpr std::size_t kRecordTextLimit = 60;
// Codes on the first "SYS / # / OBS TYPES" line and on each continuation.
constexpr int kCodesPerLine = 13;
// Counts on a "PRN / # OF OBS" line.
constexpr int kCountsPerLine = 9;

// An absent field gives an empty view, so the field it fills is left blank.
std::string_view OptionalText(std::uint8_t present, const char* text, std::size_t limit) {
  return present != 0 ? RecordText(text, limit) : std::string_view();
}

// The header as it is built: the line in hand and where it goes.
class Header {
 public:
  explicit Header(compression::ByteSink* out) : out_(out) {}
  LineBuffer& line() { return line_; }
  void Emit() {
    out_->Write(line_.View());
    // Clearing here lets the next line start from an empty buffer.
    line_.Clear();
  }
  void Labelled(std::string_view value, std::string_view label) {
    line_.HeaderLine(value, label);
    Emit();
  }

 private:
  compression::ByteSink* out_;
  LineBuffer line_;
};

// The list lookups of the header run quietly: a missing name or height
// reduction leaves the field as the decode's warnings already described it.
class QuietLog {
 public:
  // If /dev/null cannot be opened, file_ stays null and sink() then passes 0 and a null file.
  QuietLog() : file_(std::fopen("/dev/null", "w")) {}
  ~QuietLog() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // Not copyable, so the file is closed exactly once.
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
  LogSink sink() const { return LogSink(file_ != nullptr ? 1 : 0, file_); }

 private:
  std::FILE* file_;
};

// The official name of a receiver or antenna code from its list file; empty
// when unknown.
std::string OfficialName(bool antenna, const char* list_file, const char* code_text) {
  // Without a list file no lookup is tried and the field is left blank.
  if (list_file == nullptr) return {};
  const std::string code(RecordText(code_text, kRecordTextLimit));
  char name[kListTextSize] = "";
  const QuietLog quiet;
  const LogSink silent = quiet.sink();
  const bool found = antenna ? GetAntennaListItem(list_file, code.c_str(), kAntennaOfficialName,
                                                  name, sizeof name, silent)
                             : GetReceiverListItem(list_file, code.c_str(), kReceiverOfficialName,
                                                   name, sizeof name, silent);
  // The name is cut to 20 characters to fit its header field.
  return found ? std::string(RecordText(name, 20)) : std::string();
}

void WriteStationLines(Header& out, const Rinex3Source& source) {
  const KTR_SITE_INFO& site = *source.site;
  // MARKER NAME is always written, blank when the site has none; MARKER NUMBER below is written
  // only when present.
  out.Labelled(OptionalText(site.has_marker_name, site.marker_name, kRecordTextLimit),
               "MARKER NAME");
  if (site.has_marker_number != 0) {
    LineBuffer value;
    value.Field(RecordText(site.marker_number, 20), 20);
    out.Labelled(value.View(), "MARKER NUMBER");
  }
  out.Labelled("GEODETIC", "MARKER TYPE");

  LineBuffer value;
  value.Field(OptionalText(site.has_observer, site.observer, 20), 20);
  value.Field(OptionalText(site.has_agency, site.agency, 40), 40);
  out.Labelled(value.View(), "OBSERVER / AGENCY");

  value.Clear();
  value.Field(OptionalText(site.has_receiver_number, site.receiver_number, 20), 20);
  // Only the list's official name is written: an unknown receiver code leaves the field blank
  // rather than repeating the code.
  value.Field(site.has_receiver_type != 0
                  ? OfficialName(false, source.receiver_list, site.receiver_type)
                  : std::string(),
              20);
  value.Field(OptionalText(site.has_receiver_version, site.receiver_version, 20), 20);
  out.Labelled(value.View(), "REC # / TYPE / VERS");

  value.Clear();
  value.Field(OptionalText(site.has_antenna_number, site.antenna_number, 20), 20);
  value.Field(site.has_antenna_type != 0
                  ? OfficialName(true, source.antenna_list, site.antenna_type)
                  : std::string(),
              20);
  out.Labelled(value.View(), "ANT # / TYPE");
}

void WriteThreeValues(Header& out, double first, double second, double third,
                      std::string_view label) {
  LineBuffer value;
  value.Fixed(first, 14, 4).Fixed(second, 14, 4).Fixed(third, 14, 4);
  out.Labelled(value.View(), label);
}

void WritePositionLines(Header& out, const Rinex3Source& source) {
  const KTR_SITE_INFO& site = *source.site;
  if (site.has_approx_position != 0) {
    WriteThreeValues(out, site.approx_x, site.approx_y, site.approx_z, "APPROX POSITION XYZ");
  } else {
    // Without an approximate position the line is still written, with zeros.
    WriteThreeValues(out, 0.0, 0.0, 0.0, "APPROX POSITION XYZ");
  }
  // The same reduction of the measured height as the RINEX 2 header.
  KTR_BESTPOS bestpos = *source.bestpos;
  const QuietLog quiet;
  ComputeAntennaOffsets(site, source.antenna_list, &bestpos, quiet.sink());
  WriteThreeValues(out, bestpos.antenna_delta_h, bestpos.antenna_delta_e, bestpos.antenna_delta_n,
                   "ANTENNA: DELTA H/E/N");
}

void WriteCodeLines(Header& out, const ObservationCodes& codes) {
  LineBuffer value;
  int i = 0;
  // The do-while writes the first line even when there are no codes; for example, 15 codes give
  // one line with "G", the count and 13 codes, then a line of 6 blanks and the other 2.
  do {
    value.Clear();
    if (i == 0) {
      value.Char('G').Blanks(2).Int(codes.count, 3);
    } else {
      value.Blanks(6);
    }
    for (int on_line = 0; on_line < kCodesPerLine && i < codes.count; ++on_line, ++i) {
      value.Char(' ').Text(codes.codes[i].Text());
    }
    out.Labelled(value.View(), "SYS / # / OBS TYPES");
  } while (i < codes.count);
  for (int c = 0; c < codes.count; ++c) {
    // The unit line is written once, and only if some code carries a signal strength.
    if (codes.codes[c].source != CodeSource::kValue) {
      out.Labelled("DBHZ", "SIGNAL STRENGTH UNIT");
      break;
    }
  }
}

// Weeks in the records are the receiver's 16-bit counts; a count below 1050
// is taken as the week 1024 later.
void WriteTimeLine(Header& out, std::uint32_t week, double seconds, std::string_view label) {
  CalendarTime calendar{};
  // Only the low 16 bits of the week are used before widening.
  GpsTimeToCalendar(CorrectGpsWeek(week & 0xFFFFu), seconds, &calendar);
  LineBuffer value;
  value.Int(calendar.year, 6).Int(calendar.month, 6).Int(calendar.day, 6);
  value.Int(calendar.hour, 6).Int(calendar.minute, 6).Fixed(calendar.second, 13, 7);
  value.Blanks(5).Text("GPS");
  out.Labelled(value.View(), label);
}

void WriteTimeLines(Header& out, const Rinex3Source& source, EpochSpan span) {
  // With no epochs in the span, the first and last times come from the observation summary
  // instead.
  if (span.empty()) {
    const KTR_OBS_INFO& info = *source.obs_info;
    WriteTimeLine(out, static_cast<std::uint16_t>(info.first_week), info.first_seconds,
                  "TIME OF FIRST OBS");
    WriteTimeLine(out, static_cast<std::uint16_t>(info.last_week), info.last_seconds,
                  "TIME OF LAST OBS");
    return;
  }
  const KTR_OBS_EPOCH& first = source.obs_store->epochs[span.begin];
  // span.end is one past the last epoch.
  const KTR_OBS_EPOCH& last = source.obs_store->epochs[span.end - 1];
  WriteTimeLine(out, first.gps_week, first.gps_seconds, "TIME OF FIRST OBS");
  WriteTimeLine(out, last.gps_week, last.gps_seconds, "TIME OF LAST OBS");
}

void WriteCountLines(Header& out, const ObservationCodes& codes, const SpanCounts& counts) {
  LineBuffer value;
  value.Int(counts.satellites, 6);
  out.Labelled(value.View(), "# OF SATELLITES");
  // PRN slots start at 1, and a PRN whose counts are all zero gets no line.
  for (int prn = 1; prn < kPrnSlots; ++prn) {
    bool any = false;
    for (int c = 0; c < codes.count; ++c) any = any || counts.per_prn[prn][c] != 0;
    if (!any) continue;
    int c = 0;
    do {
      value.Clear();
      if (c == 0) {
        value.Blanks(3).Char('G').ZeroPadInt(prn, 2);
      } else {
        value.Blanks(6);
      }
      // Nine counts per line: with 12 codes a PRN gets one line of 9 and a continuation of 3.
      for (int on_line = 0; on_line < kCountsPerLine && c < codes.count; ++on_line, ++c) {
        value.Int(counts.per_prn[prn][c], 6);
      }
      out.Labelled(value.View(), "PRN / # OF OBS");
    } while (c < codes.count);
  }
}

}  // namespace

void WriteObservationHeader(const Rinex3Source& source, const ObservationCodes& codes,
                            EpochSpan span, const SpanCounts& counts, compression::ByteSink* out) {
  const KTR_SITE_INFO& site = *source.site;
  Header header(out);
  // The version line comes first and END OF HEADER last, with the other lines in between.
  AppendVersionLine(header.line(), "OBSERVATION DATA", "G");
  header.Emit();
  AppendRinex3ProgramLine(header.line(), site);
  header.Emit();
  WriteStationLines(header, source);
  WritePositionLines(header, source);
  WriteCodeLines(header, codes);

  LineBuffer value;
  value.Fixed(source.obs_info->interval, 10, 3);
  header.Labelled(value.View(), "INTERVAL");
  WriteTimeLines(header, source, span);
  value.Clear();
  // Written as 1 when the site says the clock offset was applied, and 0 otherwise.
  value.Int(site.clock_offset_applied != 0 ? 1 : 0, 6);
  header.Labelled(value.View(), "RCV CLOCK OFFS APPL");
  // The phases are written as the receiver measured them: no signal is
  // shifted.
  header.Labelled("G", "SYS / PHASE SHIFT");
  // LEAP SECONDS is written only when the site record carries them.
  if (site.has_leap_seconds != 0) {
    value.Clear();
    value.Int(site.leap_seconds, 6);
    header.Labelled(value.View(), "LEAP SECONDS");
  }
  WriteCountLines(header, codes, counts);
  header.Labelled("", "END OF HEADER");
}

void WriteObservationFile(const Rinex3Source& source, EpochSpan span, compression::ByteSink* out) {
  // Doppler codes are included only when the site asks for them.
  const ObservationCodes codes =
      ChooseObservationCodes(*source.obs_info, *source.bestpos, source.site->write_doppler != 0);
  // The counting has to happen before the header, because the header carries the per-PRN totals.
  const SpanCounts counts = CountObservations(*source.obs_store, codes, span);
  WriteObservationHeader(source, codes, span, counts, out);
  WriteObservationRecords(*source.obs_store, *source.site, codes, span, out);
}

}  // namespace zodadoz::rinex3
