/*
 * Turns the records the library filled after decoding into a RawFileFacts and prints it as an
 * aligned text report or as JSON. CollectFacts copies the scalar fields, turns fixed-width char
 * fields into strings, keeps an optional text only when its has-flag is set, and builds one
 * SatelliteFacts per PRN that has any code or phase count. Both formatters read only that struct,
 * so they show the same facts. An absent optional is null in JSON; in text it is mostly "-",
 * except for the LLH line and the antenna measurement, which are then left out.
 */
#include "info/info_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <sstream>

#include "codec/gps_signal.h"
#include "gps_calendar/gps_calendar.h"
#include "site/observation_type_codes.h"
#include "time/gps_time.h"

namespace zodadoz::cli {

namespace {

// A text field of a record; it ends at its first zero or at its end.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  // The count stops at N, so a field filled to its full width with no terminator still reads
  // within bounds: a char[4] holding "ABCD" gives "ABCD".
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string(field, length);
}

template <std::size_t N>
std::optional<std::string> Present(std::uint8_t flag, const char (&field)[N]) {
  // A zero flag gives nullopt rather than an empty string, which the JSON form prints as null.
  if (flag == 0) return std::nullopt;
  return FieldText(field);
}

// The attribute lets the compiler check every call's arguments against its format string.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // vsnprintf always terminates the buffer, so a result longer than 511 characters is cut short,
  // not overrun.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string Duration(double seconds) {
  // Fractions are floored away and hours are not limited to two digits: 3725.9 s gives "1:02:05",
  // and 90000 s gives "25:00:00".
  const auto whole = static_cast<std::int64_t>(std::floor(seconds));
  return Printf("%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
}

std::string EpochText(const EpochFacts& e) {
  return calendar::FormatCalendar(e.week, e.seconds) +
         Printf("  (week %lld, %.3f s)", static_cast<long long>(e.week), e.seconds);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += Printf("\\u%04x", c);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonOptional(const std::optional<std::string>& text) {
  return text ? JsonString(*text) : "null";
}

std::string JsonEpoch(const EpochFacts& e) {
  return Printf("{\"calendar\": %s, \"week\": %lld, \"seconds\": %.3f}",
                JsonString(calendar::FormatCalendar(e.week, e.seconds)).c_str(),
                static_cast<long long>(e.week), e.seconds);
}

std::string HealthText(int health) {
  // Maps the 0/1/2 health codes set in CollectFacts; any other value also reads "unknown".
  return health == 1 ? "healthy" : health == 2 ? "unhealthy" : "unknown";
}

}  // namespace

RawFileFacts CollectFacts(const std::string& file, std::uint64_t size, const KTR_SITE_INFO& site,
                          const KTR_BESTPOS& bestpos, const KTR_OBS_INFO& obs, const KTR_EPH& eph) {
  RawFileFacts f;
  f.file = file;
  f.size = size;
  f.first = {CorrectGpsWeek(obs.first_week), obs.first_seconds};
  f.last = {CorrectGpsWeek(obs.last_week), obs.last_seconds};
  f.span = obs.time_span;
  f.epochs = obs.epoch_total;
  // Fields of the packed records are read by value: a double there may sit
  // on a 4-byte boundary, where no reference may bind to it.
  if (obs.has_interval) f.interval = double{obs.interval};
  f.min_satellites = obs.min_sats;
  f.max_satellites = obs.max_sats;
  // The per-PRN count arrays are indexed by the PRN itself, so each must hold kMaxGpsPrn + 1
  // entries.
  for (int prn = 1; prn <= codec::kMaxGpsPrn; ++prn) {
    SatelliteFacts s;
    s.prn = prn;
    s.l1_code = obs.l1_code_count[prn];
    s.l1_phase = obs.l1_phase_count[prn];
    s.l1_slips = obs.l1_slip_count[prn];
    s.l2_code = obs.l2_code_count[prn];
    s.l2_phase = obs.l2_phase_count[prn];
    s.l2_slips = obs.l2_slip_count[prn];
    // Any recorded value other than 0 or 1 counts as unhealthy, so 5 becomes 2.
    s.health = obs.health_seen[prn] == 0 ? 0 : obs.health_seen[prn] == 1 ? 1 : 2;
    // Sums record_count over every entry for this PRN, so duplicate entries add up; a null prns
    // array or a zero prn_count leaves 0.
    for (std::uint32_t i = 0; i < eph.prn_count && eph.prns != nullptr; ++i) {
      if (eph.prns[i].prn == static_cast<std::uint32_t>(prn)) {
        s.ephemerides += static_cast<int>(eph.prns[i].record_count);
      }
    }
    // A satellite with only ephemerides and no code or phase is not listed, so ephemeris_total can
    // exceed the sum over the listed satellites.
    if (s.l1_code > 0 || s.l2_code > 0 || s.l1_phase > 0 || s.l2_phase > 0) {
      f.satellites.push_back(s);
    }
  }
  // Bounded by both the recorded count and the array size, so an oversized count cannot read past
  // obs_types, and a negative count gives no types.
  for (int i = 0; i < bestpos.obs_type_count && i < kMaxObservationTypes; ++i) {
    f.observation_types.emplace_back(ObservationTypeName(bestpos.obs_types[i]));
  }
  f.receiver_type = Present(site.has_receiver_type, site.receiver_type);
  f.receiver_number = Present(site.has_receiver_number, site.receiver_number);
  f.receiver_version = Present(site.has_receiver_version, site.receiver_version);
  f.antenna_type = Present(site.has_antenna_type, site.antenna_type);
  f.antenna_number = Present(site.has_antenna_number, site.antenna_number);
  f.antenna_measurement = Present(site.has_antenna_measurement, site.antenna_measurement);
  if (site.has_antenna_height) f.antenna_height = double{site.antenna_height};
  f.marker_name = Present(site.has_marker_name, site.marker_name);
  f.marker_number = Present(site.has_marker_number, site.marker_number);
  f.observer = Present(site.has_observer, site.observer);
  f.agency = Present(site.has_agency, site.agency);
  // The session field has no has-flag: an empty field stays "", which the text form shows as "-"
  // and the JSON form as "".
  f.session = FieldText(bestpos.session_id);
  f.elevation_mask = bestpos.elevation_mask;
  if (site.has_approx_position) {
    f.approx_position = std::array<double, 3>{site.approx_x, site.approx_y, site.approx_z};
  }
  if (bestpos.position_valid) {
    f.geodetic_position =
        std::array<double, 3>{bestpos.latitude, bestpos.longitude, bestpos.ellipsoid_height};
  }
  if (site.has_leap_seconds) f.leap_seconds = std::int32_t{site.leap_seconds};
  f.anti_spoofing = obs.anti_spoofing_seen != 0;
  f.ephemeris_total = static_cast<int>(eph.record_total);
  return f;
}

std::string FormatFactsText(const RawFileFacts& f) {
  std::ostringstream out;
  auto line = [&out](const char* label, const std::string& value) {
    // Labels are padded to 19 columns plus a space, so every value starts in column 21.
    out << Printf("%-19s %s\n", label, value.c_str());
  };
  auto text = [](const std::optional<std::string>& value) { return value.value_or("-"); };
  // The size is given in MiB with one decimal: 1572864 bytes gives "1.5 MB".
  line("File", f.file + Printf("  (%.1f MB)", static_cast<double>(f.size) / (1024.0 * 1024.0)));
  line("First epoch", EpochText(f.first));
  line("Last epoch", EpochText(f.last));
  line("Span", Duration(f.span));
  line("Epochs", std::to_string(f.epochs));
  line("Interval", f.interval ? Printf("%.3f s", *f.interval) : std::string("-"));
  line("Satellites",
       Printf("%zu (%d to %d per epoch)", f.satellites.size(), f.min_satellites, f.max_satellites));
  std::string types;
  // Joined with single spaces, so types A and B give "A B"; an empty list leaves the value blank.
  for (const std::string& t : f.observation_types) types += (types.empty() ? "" : " ") + t;
  line("Observation types", types);
  line("Receiver", text(f.receiver_type) + "  number " + text(f.receiver_number) + "  version " +
                       text(f.receiver_version));
  line("Antenna", text(f.antenna_type) + "  number " + text(f.antenna_number));
  // The measurement is appended in parentheses even when the height itself is "-".
  line("Antenna height",
       (f.antenna_height ? Printf("%.4f m", *f.antenna_height) : std::string("-")) +
           (f.antenna_measurement ? " (" + *f.antenna_measurement + ")" : std::string()));
  line("Marker", text(f.marker_name) + "  number " + text(f.marker_number));
  line("Observer", text(f.observer));
  line("Agency", text(f.agency));
  line("Session", f.session.empty() ? "-" : f.session);
  line("Elevation mask", Printf("%d deg", f.elevation_mask));
  line("Position (XYZ)", f.approx_position
                             ? Printf("%.4f %.4f %.4f m", (*f.approx_position)[0],
                                      (*f.approx_position)[1], (*f.approx_position)[2])
                             : std::string("-"));
  // Unlike the other facts, this line is left out entirely when the receiver reported no valid
  // position.
  if (f.geodetic_position) {
    line("Position (LLH)", Printf("%.9f %.9f %.4f m", (*f.geodetic_position)[0],
                                  (*f.geodetic_position)[1], (*f.geodetic_position)[2]));
  }
  line("Leap seconds", f.leap_seconds ? std::to_string(*f.leap_seconds) : std::string("-"));
  line("Anti-spoofing", f.anti_spoofing ? "on" : "off");
  line("Ephemerides", std::to_string(f.ephemeris_total));
  // The column widths match the row format below: 3 for the PRN, 8 for each count, a 10-wide
  // health word, then 11 for ephemerides.
  out << "\nPRN  L1 code L1 phase L1 slips  L2 code L2 phase L2 slips  health     ephemerides\n";
  for (const SatelliteFacts& s : f.satellites) {
    out << Printf("%3d %8d %8d %8d %8d %8d %8d  %-10s %11d\n", s.prn, s.l1_code, s.l1_phase,
                  s.l1_slips, s.l2_code, s.l2_phase, s.l2_slips, HealthText(s.health).c_str(),
                  s.ephemerides);
  }
  return out.str();
}

std::string FormatFactsJson(const RawFileFacts& f) {
  std::ostringstream out;
  out << "{\n";
  out << "  \"file\": " << JsonString(f.file) << ",\n";
  out << "  \"size_bytes\": " << f.size << ",\n";
  out << "  \"first_epoch\": " << JsonEpoch(f.first) << ",\n";
  out << "  \"last_epoch\": " << JsonEpoch(f.last) << ",\n";
  out << Printf("  \"span_seconds\": %.3f,\n", f.span);
  out << "  \"epochs\": " << f.epochs << ",\n";
  // Printed as a bare number or null, never as a quoted string.
  out << "  \"interval_seconds\": " << (f.interval ? Printf("%.3f", *f.interval) : "null") << ",\n";
  out << "  \"min_satellites\": " << f.min_satellites << ",\n";
  out << "  \"max_satellites\": " << f.max_satellites << ",\n";
  out << "  \"observation_types\": [";
  for (std::size_t i = 0; i < f.observation_types.size(); ++i) {
    // A separator goes before every item except the first, so the array never has a trailing
    // comma.
    out << (i ? ", " : "") << JsonString(f.observation_types[i]);
  }
  out << "],\n";
  out << "  \"receiver\": {\"type\": " << JsonOptional(f.receiver_type)
      << ", \"number\": " << JsonOptional(f.receiver_number)
      << ", \"version\": " << JsonOptional(f.receiver_version) << "},\n";
  out << "  \"antenna\": {\"type\": " << JsonOptional(f.antenna_type)
      << ", \"number\": " << JsonOptional(f.antenna_number)
      << ", \"measurement\": " << JsonOptional(f.antenna_measurement)
      << ", \"height\": " << (f.antenna_height ? Printf("%.4f", *f.antenna_height) : "null")
      << "},\n";
  out << "  \"marker\": {\"name\": " << JsonOptional(f.marker_name)
      << ", \"number\": " << JsonOptional(f.marker_number) << "},\n";
  out << "  \"observer\": " << JsonOptional(f.observer) << ",\n";
  out << "  \"agency\": " << JsonOptional(f.agency) << ",\n";
  // Always a string, never null, even when the field was empty.
  out << "  \"session\": " << JsonString(f.session) << ",\n";
  out << "  \"elevation_mask\": " << f.elevation_mask << ",\n";
  out << "  \"approx_position\": "
      << (f.approx_position ? Printf("[%.4f, %.4f, %.4f]", (*f.approx_position)[0],
                                     (*f.approx_position)[1], (*f.approx_position)[2])
                            : "null")
      << ",\n";
  out << "  \"geodetic_position\": "
      << (f.geodetic_position ? Printf("[%.9f, %.9f, %.4f]", (*f.geodetic_position)[0],
                                       (*f.geodetic_position)[1], (*f.geodetic_position)[2])
                              : "null")
      << ",\n";
  out << "  \"leap_seconds\": " << (f.leap_seconds ? std::to_string(*f.leap_seconds) : "null")
      << ",\n";
  out << "  \"anti_spoofing\": " << (f.anti_spoofing ? "true" : "false") << ",\n";
  out << "  \"ephemerides\": " << f.ephemeris_total << ",\n";
  out << "  \"satellites\": [";
  for (std::size_t i = 0; i < f.satellites.size(); ++i) {
    const SatelliteFacts& s = f.satellites[i];
    // Each satellite object sits on its own line, with the comma placed before all but the first.
    out << (i ? ",\n" : "\n")
        << Printf(
               "    {\"prn\": %d, \"l1_code\": %d, \"l1_phase\": %d, \"l1_slips\": %d, "
               "\"l2_code\": %d, \"l2_phase\": %d, \"l2_slips\": %d, \"health\": \"%s\", "
               "\"ephemerides\": %d}",
               s.prn, s.l1_code, s.l1_phase, s.l1_slips, s.l2_code, s.l2_phase, s.l2_slips,
               HealthText(s.health).c_str(), s.ephemerides);
  }
  // An empty list closes as "[]" on the same line; otherwise the bracket goes on its own indented
  // line.
  out << (f.satellites.empty() ? "]\n" : "\n  ]\n");
  out << "}\n";
  return out.str();
}

}  // namespace zodadoz::cli
