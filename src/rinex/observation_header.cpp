/*
 * Writes the RINEX 2.10 observation header one line at a time through HeaderLines, which holds the
 * line being built and sends it to the file on each Emit. WriteObservationHeader calls the section
 * writers in the order the header needs: version, program and comment, marker, receiver, antenna,
 * position, types, interval, times, counts, per-satellite counts, then END OF HEADER. A missing
 * site fact gives a warning and an empty or default field; only a missing GPS week stops the
 * header. It also writes back into bestpos (antenna offsets, written type count) and, without a
 * summary, into obs_info's weeks.
 */
#include "rinex/observation_header.h"

#include <cstdint>
#include <string_view>

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "codec/gps_signal.h"
#include "format/line_buffer.h"
#include "rinex/header_common.h"
#include "rinex/observation_types.h"
#include "site/antenna_height.h"
#include "site/list_file.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

// Longest text taken from a 60-character site field, such as the marker name or a type code.
constexpr std::size_t kRecordTextLimit = 60;

// An absent field gives an empty view, which the caller pads to blanks; otherwise the field's text
// goes through RecordText with `limit`.
std::string_view OptionalText(std::uint8_t present, const char* text, std::size_t limit) {
  return present != 0 ? RecordText(text, limit) : std::string_view();
}

// The header as it is built: the line in hand, the file it goes to and the
// sink of the header's warnings.
class HeaderLines {
 public:
  // The sink is held by reference, so it must outlive this object; the file is only pointed to,
  // not owned.
  HeaderLines(OutputFile* file, const LogSink& log) : file_(file), log_(log) {}

  LineBuffer& line() { return line_; }
  const LogSink& log() const { return log_; }

  // Writes the line in hand and empties it for the next one.
  void Emit() {
    // Every section fills line_ and then calls Emit once per header line; a section that skips
    // Emit leaves its text in line_ in front of the next line.
    file_->Write(line_.View());
    line_.Clear();
  }

 private:
  LineBuffer line_;
  OutputFile* file_;
  const LogSink& log_;
};

// A fact the header expects: its text when present, otherwise the warning
// and an empty field.
std::string_view ExpectedText(std::uint8_t present, const char* text, std::size_t limit,
                              const char* warning, const LogSink& log) {
  // The warning is logged before the empty field is returned, so each missing expected fact is
  // reported once per call.
  if (present == 0) LogDiagnostic(log, "%s", warning);
  return OptionalText(present, text, limit);
}

void WriteVersionLine(HeaderLines& out) {
  LineBuffer& line = out.line();
  AppendRinexVersion(line);
  line.Field("OBSERVATION DATA", 20).Field("G (GPS)", 20);
  AppendHeaderLabel(line, "RINEX VERSION / TYPE");
  out.Emit();
}

void WriteMarkerLines(HeaderLines& out, const KTR_SITE_INFO& site) {
  LineBuffer& line = out.line();
  const std::string_view name =
      ExpectedText(site.has_marker_name, site.marker_name, kRecordTextLimit,
                   "Warning: could not find Marker Name\n", out.log());
  line.HeaderLine(name, "MARKER NAME");
  out.Emit();

  // An absent marker number is written as "0000", not left blank as the other absent fields are.
  std::string_view number = "0000";
  if (site.has_marker_number != 0) {
    number = RecordText(site.marker_number, 20);
  } else {
    LogDiagnostic(out.log(), "Warning: could not find Marker Number\n");
  }
  // 20 + 40 = 60 columns, so the label starts in column 61.
  line.Field(number, 20).Blanks(40);
  AppendHeaderLabel(line, "MARKER NUMBER");
  out.Emit();

  line.Field(OptionalText(site.has_observer, site.observer, 20), 20);
  line.Field(OptionalText(site.has_agency, site.agency, 40), 40);
  AppendHeaderLabel(line, "OBSERVER / AGENCY");
  out.Emit();
}

// The official name of a receiver or antenna code from its list file; empty
// when the code is unknown or the list cannot be read.
using ListLookup = bool (*)(const char*, const char*, int, char*, std::size_t, const LogSink&);

// The site's code field may fill all its bytes, so it is copied into a terminated buffer before
// the lookup. `name` is emptied before the call and again after a failed one, so the caller always
// writes either the official name or an empty field.
bool LookUpOfficialName(ListLookup lookup, const char* list_file, const char* section, int key,
                        char (&name)[kListTextSize], const LogSink& log) {
  name[0] = '\0';
  char section_name[kListTextSize];
  const std::string_view code = RecordText(section, kRecordTextLimit);
  code.copy(section_name, code.size());
  section_name[code.size()] = '\0';
  if (!lookup(list_file, section_name, key, name, sizeof name, log)) {
    name[0] = '\0';
    return false;
  }
  return true;
}

void WriteReceiverLine(HeaderLines& out, const KTR_SITE_INFO& site, const ListFiles& lists) {
  LineBuffer& line = out.line();
  const std::string_view number =
      ExpectedText(site.has_receiver_number, site.receiver_number, 20,
                   "Warning: could not find Receiver Number\n", out.log());
  // With no type the lookup is skipped; both an absent type and a failed lookup give the same
  // warning and an empty type field.
  char official[kListTextSize] = "";
  if (site.has_receiver_type == 0 ||
      !LookUpOfficialName(GetReceiverListItem, lists.receiver_list_file, site.receiver_type,
                          kReceiverOfficialName, official, out.log())) {
    LogDiagnostic(out.log(), "Warning: could not find Receiver Type\n");
  }
  const std::string_view version =
      ExpectedText(site.has_receiver_version, site.receiver_version, 20,
                   "Warning: could not find Receiver Version\n", out.log());
  line.Field(number, 20).Field(RecordText(official, 20), 20).Field(version, 20);
  AppendHeaderLabel(line, "REC # / TYPE / VERS");
  out.Emit();
}

void WriteAntennaLine(HeaderLines& out, const KTR_SITE_INFO& site, const ListFiles& lists) {
  LineBuffer& line = out.line();
  const std::string_view number =
      ExpectedText(site.has_antenna_number, site.antenna_number, 20,
                   "Warning: could not find Antenna Number\n", out.log());
  char official[kListTextSize] = "";
  if (site.has_antenna_type == 0 ||
      !LookUpOfficialName(GetAntennaListItem, lists.antenna_list_file, site.antenna_type,
                          kAntennaOfficialName, official, out.log())) {
    LogDiagnostic(out.log(), "Warning: could not find Antenna Type\n");
  }
  line.Field(number, 20).Field(RecordText(official, 20), 20).Blanks(20);
  AppendHeaderLabel(line, "ANT # / TYPE");
  out.Emit();
}

void WriteThreeValues(HeaderLines& out, double first, double second, double third,
                      std::string_view label) {
  LineBuffer& line = out.line();
  // Three F14.4 values plus 18 blanks fill the 60 columns before the label.
  line.Fixed(first, 14, 4).Fixed(second, 14, 4).Fixed(third, 14, 4).Blanks(18);
  AppendHeaderLabel(line, label);
  out.Emit();
}

void WritePositionLines(HeaderLines& out, const KTR_SITE_INFO& site, const ListFiles& lists,
                        KTR_BESTPOS& bestpos) {
  LineBuffer& line = out.line();
  // An absent position is written as zeros with no warning.
  if (site.has_approx_position != 0) {
    WriteThreeValues(out, site.approx_x, site.approx_y, site.approx_z, "APPROX POSITION XYZ");
  } else {
    WriteThreeValues(out, 0.0, 0.0, 0.0, "APPROX POSITION XYZ");
  }
  // Must run before the next line, which writes the delta fields this call stores in bestpos.
  ComputeAntennaOffsets(site, lists.antenna_list_file, &bestpos, out.log());
  WriteThreeValues(out, bestpos.antenna_delta_h, bestpos.antenna_delta_e, bestpos.antenna_delta_n,
                   "ANTENNA: DELTA H/E/N");

  // 6 + 6 + 6 + 42 = 60 columns.
  line.Int(bestpos.wavelength_factor_l1, 6).Int(bestpos.wavelength_factor_l2, 6);
  line.Int(bestpos.wavelength_factor_sats, 6).Blanks(42);
  AppendHeaderLabel(line, "WAVELENGTH FACT L1/2");
  out.Emit();
}

// RINEX puts nine types on a line; more continue on further lines with the
// count columns left blank.
constexpr int kTypesPerLine = 9;

void WriteTypesLine(HeaderLines& out, const WrittenObservationTypes& types, KTR_BESTPOS& bestpos) {
  LineBuffer& line = out.line();
  // The field part is built apart from `line` so that HeaderLine can place it and the label.
  LineBuffer value;
  int i = 0;
  // A do-while writes one line even when no types are written. With 11 types: count plus nine
  // types on the first line, then 6 blanks and two types on the second. Each type takes 4 blanks
  // and two letters, so nine of them and the count fill 60 columns.
  do {
    value.Clear();
    if (i == 0) {
      value.Int(types.count, 6);
    } else {
      value.Blanks(6);
    }
    for (int on_line = 0; on_line < kTypesPerLine && i < types.count; ++on_line, ++i) {
      value.Blanks(4).Text(types.types[i].text);
    }
    line.HeaderLine(value.View(), "# / TYPES OF OBSERV");
    out.Emit();
  } while (i < types.count);
  // Records in bestpos how many types the header announced.
  bestpos.written_obs_type_count = static_cast<std::int16_t>(types.count);
}

void WriteSingleValueLine(HeaderLines& out, const LineBuffer& value, std::string_view label) {
  LineBuffer& line = out.line();
  line.HeaderLine(value.View(), label);
  out.Emit();
}

// Weeks in the records are the receiver's 16-bit counts; a count below 1050
// is taken as the week 1024 later.
void WriteObservationTime(HeaderLines& out, std::int16_t week, double seconds,
                          std::string_view label) {
  CalendarTime calendar{};
  GpsTimeToCalendar(CorrectGpsWeek(static_cast<std::uint16_t>(week)), seconds, &calendar);
  LineBuffer value;
  value.Int(calendar.year, 6).Int(calendar.month, 6).Int(calendar.day, 6);
  // 5 × 6 + 13 + 5 + 3 = 51 columns: five integers, F13.7 seconds, then the time system.
  value.Int(calendar.hour, 6).Int(calendar.minute, 6).Fixed(calendar.second, 13, 7);
  value.Blanks(5).Text("GPS");
  WriteSingleValueLine(out, value, label);
}

// Without an observation summary the span comes from the first GPS week of
// the site facts; without that either, no date can be written.
bool WriteTimeLines(HeaderLines& out, const KTR_SITE_INFO& site, KTR_OBS_INFO& obs_info) {
  if (obs_info.has_obs == 0) {
    if (site.has_first_gps_week == 0) {
      LogDiagnostic(out.log(), "Error: could not find GPS Week Number\n");
      return false;
    }
    // Only the week is taken from the site facts; first_seconds keeps whatever obs_info already
    // holds.
    obs_info.first_week = site.first_gps_week;
  }
  WriteObservationTime(out, obs_info.first_week, obs_info.first_seconds, "TIME OF FIRST OBS");
  if (obs_info.has_obs == 0) {
    // The last week is the first week plus week_span, e.g. 2100 + 1 = 2101, narrowed to 16 bits
    // like the stored weeks.
    obs_info.last_week = static_cast<std::int16_t>(obs_info.week_span + site.first_gps_week);
  }
  WriteObservationTime(out, obs_info.last_week, obs_info.last_seconds, "TIME OF LAST OBS");
  return true;
}

void WriteCountLines(HeaderLines& out, const KTR_SITE_INFO& site, const KTR_OBS_INFO& obs_info) {
  LineBuffer value;
  // 1 only when the offset is applied, which is when the records remove it from their values.
  value.Int(site.clock_offset_applied != 0 ? 1 : 0, 6);
  WriteSingleValueLine(out, value, "RCV CLOCK OFFS APPL");

  value.Clear();
  if (site.has_leap_seconds != 0) {
    value.Int(site.leap_seconds, 6);
  } else {
    LogDiagnostic(out.log(), "Warning: could not find Leap Seconds\n");
    // Unknown leap seconds are written as 0 after the warning.
    value.Int(0, 6);
  }
  WriteSingleValueLine(out, value, "LEAP SECONDS");

  value.Clear();
  value.Int(obs_info.satellite_count, 6);
  WriteSingleValueLine(out, value, "# OF SATELLITES");
}

// One line per satellite with L1 code observations: its count of each type,
// nine to a line as in the type list.
void WriteObservationCounts(HeaderLines& out, const WrittenObservationTypes& types,
                            const KTR_OBS_INFO& obs_info) {
  LineBuffer value;
  // The counts are indexed by PRN from 1 to kMaxGpsPrn. A satellite without L1 code observations
  // gets no line, even if it has other types.
  for (int prn = 1; prn <= codec::kMaxGpsPrn; ++prn) {
    if (obs_info.l1_code_count[prn] == 0) continue;
    int i = 0;
    do {
      value.Clear();
      if (i == 0) {
        // "   G" and a two-digit PRN make the six columns, e.g. PRN 5 as "   G 5".
        value.Text("   G").Int(prn, 2);
      } else {
        value.Blanks(6);
      }
      for (int on_line = 0; on_line < kTypesPerLine && i < types.count; ++on_line, ++i) {
        // Counts are six columns wide, so their columns match the type list's.
        value.Int(ObservationCount(obs_info, types.types[i].field, prn), 6);
      }
      WriteSingleValueLine(out, value, "PRN / # OF OBS");
    } while (i < types.count);
  }
}

}  // namespace

// When WriteTimeLines fails, the file keeps the lines already emitted and has no END OF HEADER.
bool WriteObservationHeader(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos, KTR_OBS_INFO* obs_info,
                            const ListFiles& lists, OutputFile* file, const LogSink& log) {
  HeaderLines out(file, log);
  LineBuffer& line = out.line();

  WriteVersionLine(out);
  AppendProgramLine(line, site);
  out.Emit();
  // A comment line with empty text follows the program line.
  line.HeaderLine("", "COMMENT");
  out.Emit();
  WriteMarkerLines(out, site);
  WriteReceiverLine(out, site, lists);
  WriteAntennaLine(out, site, lists);
  WritePositionLines(out, site, lists, *bestpos);

  // Collected once and used both for the type list and for the per-satellite counts, so the two
  // share the same order.
  const WrittenObservationTypes types = CollectWrittenTypes(*bestpos, site.write_doppler != 0);
  WriteTypesLine(out, types, *bestpos);
  LineBuffer interval;
  // The interval is written as F10.3, e.g. 1.0 as "     1.000".
  interval.Fixed(obs_info->interval, 10, 3);
  WriteSingleValueLine(out, interval, "INTERVAL");

  if (!WriteTimeLines(out, site, *obs_info)) return false;
  WriteCountLines(out, site, *obs_info);
  WriteObservationCounts(out, types, *obs_info);
  line.HeaderLine("", "END OF HEADER");
  out.Emit();
  return true;
}

}  // namespace zodadoz
