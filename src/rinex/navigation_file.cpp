#include "rinex/navigation_file.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "interface/diagnostics.h"
#include "interface/library_context.h"
#include "interface/output_writers.h"
#include "rinex/header_common.h"
#include "stores/ephemeris_selection.h"
#include "timeutil/gps_time.h"
#include "timeutil/line_buffer.h"
#include "timeutil/rounding.h"

namespace zodadoz {

namespace {

void Emit(LineBuffer& line) {
  WriteRinexNavText(line.View());
  line.Clear();
}

// The UTC reference time is written as a whole number of seconds; a value
// outside the range of the field is clamped rather than left undefined.
long long TruncateSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double kLimit = 9.0e18;
  if (seconds >= kLimit) return static_cast<long long>(kLimit);
  if (seconds <= -kLimit) return -static_cast<long long>(kLimit);
  return static_cast<long long>(seconds);
}

void WriteIonosphereLine(LineBuffer& line, const double (&coefficients)[4],
                         std::string_view label) {
  LineBuffer value;
  value.Blanks(2);
  for (double c : coefficients) value.RinexExponent(c, 13, 4);
  line.HeaderLine(value.View(), label);
  Emit(line);
}

void WriteUtcLine(LineBuffer& line, const KTR_IONUTC& ionutc) {
  // A week of 0 means the receiver sent none and stays 0.
  int week = static_cast<std::int16_t>(ionutc.utc_week);
  if (week > 0 && week < 1050) week += 1024;
  LineBuffer value;
  value.Blanks(3).RinexExponent(ionutc.utc_a0, 20, 12).RinexExponent(ionutc.utc_a1, 20, 12);
  value.Int(TruncateSeconds(ionutc.utc_tot), 9).Int(week, 9);
  line.HeaderLine(value.View(), "DELTA-UTC: A0,A1,T,W");
  Emit(line);
}

void AppendRecordEpoch(LineBuffer& line, std::uint32_t prn, const KTR_EPH_PRN_REC& rec) {
  // The ephemeris is dated by its reference time, not by its clock time.
  CalendarTime& calendar = g_context.calendar;
  GpsTimeToCalendar(CorrectGpsWeek(rec.ref_week), static_cast<double>(rec.ref_seconds), &calendar);
  calendar.second = RoundToPowerOfTen(calendar.second, -1);
  line.Int(prn, 2).Char(' ').ZeroPadInt(calendar.year % 100, 2).Char(' ');
  line.Int(calendar.month, 2).Char(' ').Int(calendar.day, 2).Char(' ');
  line.Int(calendar.hour, 2).Char(' ').Int(calendar.minute, 2).Char(' ');
  line.Fixed(calendar.second, 4, 1);
  line.RinexExponent(rec.af0, 20, 12).RinexExponent(rec.af1, 20, 12);
  line.RinexExponent(rec.af2, 20, 12).Char('\n');
}

void AppendOrbitLine(LineBuffer& line, std::initializer_list<double> values) {
  line.Blanks(3);
  for (double v : values) line.RinexExponent(v, 20, 12);
  line.Char('\n');
}

// Seconds of week of the transmission, counted from the start of the
// ephemeris's own week: negative when it arrived in the week before.
double TransmissionTime(const KTR_EPH_PRN_REC& rec) {
  const std::int64_t weeks =
      static_cast<std::int64_t>(rec.receive_week) - static_cast<std::int64_t>(rec.ref_week);
  return static_cast<double>(weeks) * kSecondsPerWeek + rec.receive_time;
}

void AppendOrbitLines(LineBuffer& line, const KTR_EPH_PRN_REC& rec) {
  auto week = static_cast<std::uint16_t>(rec.ref_week);
  if (week < 1050) week = static_cast<std::uint16_t>(week + 1024);
  AppendOrbitLine(line, {static_cast<double>(rec.iode_sf2), rec.crs, rec.delta_n, rec.m0});
  AppendOrbitLine(line, {rec.cuc, rec.e, rec.cus, rec.sqrt_a});
  AppendOrbitLine(line, {static_cast<double>(static_cast<std::uint32_t>(rec.toe)), rec.cic,
                         rec.omega0, rec.cis});
  AppendOrbitLine(line, {rec.i0, rec.crc, rec.omega, rec.omega_dot});
  AppendOrbitLine(line, {rec.idot, static_cast<double>(rec.code_on_l2), static_cast<double>(week),
                         static_cast<double>(rec.l2p_data_flag)});
  AppendOrbitLine(line, {UraMetres(rec.ura_index), static_cast<double>(rec.sv_health), rec.tgd,
                         static_cast<double>(rec.iodc)});
  AppendOrbitLine(line, {TransmissionTime(rec),
                         FitIntervalHours(rec.fit_flag, static_cast<std::int16_t>(rec.iodc))});
}

}  // namespace

int WriteNavigationHeader() {
  const KTR_SITE_INFO& site = g_context.site_info;
  const KTR_IONUTC& ionutc = g_context.ionutc;
  LineBuffer line;

  AppendRinexVersion(line);
  line.Field("NAVIGATION DATA", 40);
  AppendHeaderLabel(line, "RINEX VERSION / TYPE");
  Emit(line);
  AppendProgramLine(line, site);
  Emit(line);
  line.HeaderLine("", "COMMENT");
  Emit(line);

  if (ionutc.ionutc_valid != 0) {
    WriteIonosphereLine(line, ionutc.alpha, "ION ALPHA");
    WriteIonosphereLine(line, ionutc.beta, "ION BETA");
    WriteUtcLine(line, ionutc);
  }
  if (site.has_leap_seconds != 0) {
    LineBuffer value;
    value.Int(site.leap_seconds, 6);
    line.HeaderLine(value.View(), "LEAP SECONDS");
    Emit(line);
  } else {
    LogDiagnostic(kLogPrefix, "Warning: could not find Leap Seconds\n");
  }
  line.HeaderLine("", "END OF HEADER");
  Emit(line);
  return 0;
}

int WriteNavigationRecords(const KTR_EPH* eph_store) {
  if (eph_store == nullptr || eph_store->prns == nullptr) return 0;
  LineBuffer block;
  for (std::uint32_t i = 0; i < eph_store->prn_count; ++i) {
    const KTR_EPH_PRN& entry = eph_store->prns[i];
    if (entry.records == nullptr) continue;
    for (std::uint32_t j = 0; j < entry.record_count; ++j) {
      block.Clear();
      AppendRecordEpoch(block, entry.prn, entry.records[j]);
      AppendOrbitLines(block, entry.records[j]);
      WriteRinexNavText(block.View());
    }
  }
  return 0;
}

double UraMetres(std::uint8_t ura_index) {
  if (ura_index <= 6) return RoundToPowerOfTen(std::pow(2.0, 1.0 + ura_index / 2.0), -1);
  if (ura_index <= 14) return RoundToPowerOfTen(std::pow(2.0, ura_index - 2.0), -1);
  return 0.0;
}

}  // namespace zodadoz
