/*
 * Writes a RINEX 2.10 navigation file. The header holds version, program, optional ionosphere and
 * UTC lines, and leap seconds; then each satellite's ephemeris gets an epoch line and seven
 * broadcast-orbit lines. Header lines go to the OutputFile one at a time, and each ephemeris
 * record goes as one block. Helpers convert stored values: the week through CorrectGpsWeek, the
 * URA index to metres, and the transmission time relative to the ephemeris week.
 */
#include "rinex/navigation_file.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "format/line_buffer.h"
#include "format/rounding.h"
#include "rinex/header_common.h"
#include "stores/ephemeris_selection.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

// Writes the line that `line` holds and empties it for the next one.
void Emit(LineBuffer& line, OutputFile* file) {
  file->Write(line.View());
  line.Clear();
}

void WriteIonosphereLine(LineBuffer& line, const double (&coefficients)[4], std::string_view label,
                         OutputFile* file) {
  LineBuffer value;
  value.Blanks(2);
  for (double c : coefficients) value.RinexExponent(c, 13, 4);
  line.HeaderLine(value.View(), label);
  Emit(line, file);
}

void WriteUtcLine(LineBuffer& line, const KTR_IONUTC& ionutc, OutputFile* file) {
  LineBuffer value;
  value.Blanks(3).RinexExponent(ionutc.utc_a0, 20, 12).RinexExponent(ionutc.utc_a1, 20, 12);
  value.Int(UtcReferenceSeconds(ionutc.utc_tot), 9).Int(UtcReferenceWeek(ionutc.utc_week), 9);
  line.HeaderLine(value.View(), "DELTA-UTC: A0,A1,T,W");
  Emit(line, file);
}

void AppendRecordEpoch(LineBuffer& line, std::uint32_t prn, const KTR_EPH_PRN_REC& rec) {
  // The ephemeris is dated by its reference time, not by its clock time.
  CalendarTime calendar{};
  GpsTimeToCalendar(CorrectGpsWeek(rec.ref_week), static_cast<double>(rec.ref_seconds), &calendar);
  // The second is rounded to a tenth, e.g. 29.96 becomes 30.0; the minute is not adjusted.
  calendar.second = RoundToPowerOfTen(calendar.second, -1);
  line.Int(prn, 2).Char(' ').ZeroPadInt(calendar.year % 100, 2).Char(' ');
  line.Int(calendar.month, 2).Char(' ').Int(calendar.day, 2).Char(' ');
  line.Int(calendar.hour, 2).Char(' ').Int(calendar.minute, 2).Char(' ');
  line.Fixed(calendar.second, 4, 1);
  line.RinexExponent(rec.af0, 20, 12).RinexExponent(rec.af1, 20, 12);
  line.RinexExponent(rec.af2, 20, 12).Char('\n');
}

void AppendOrbitLine(LineBuffer& line, int indent, std::initializer_list<double> values) {
  line.Blanks(indent);
  for (double v : values) line.RinexExponent(v, 20, 12);
  line.Char('\n');
}

// Seconds of week of the transmission, counted from the start of the
// ephemeris's own week: negative when it arrived in the week before.
double TransmissionTime(const KTR_EPH_PRN_REC& rec) {
  // Example: ref_week 1000, receive_week 999 and receive_time 604000 give -604800 + 604000 = -800.
  const std::int64_t weeks =
      static_cast<std::int64_t>(rec.receive_week) - static_cast<std::int64_t>(rec.ref_week);
  return static_cast<double>(weeks) * kSecondsPerWeek + rec.receive_time;
}

}  // namespace

void WriteNavigationHeader(const KTR_SITE_INFO& site, const KTR_IONUTC& ionutc, OutputFile* file,
                           const LogSink& log) {
  LineBuffer line;
  AppendRinexVersion(line);
  line.Field("NAVIGATION DATA", 40);
  AppendHeaderLabel(line, "RINEX VERSION / TYPE");
  Emit(line, file);
  AppendProgramLine(line, site);
  Emit(line, file);
  line.HeaderLine("", "COMMENT");
  Emit(line, file);

  if (ionutc.ionutc_valid != 0) {
    WriteIonosphereLine(line, ionutc.alpha, "ION ALPHA", file);
    WriteIonosphereLine(line, ionutc.beta, "ION BETA", file);
    WriteUtcLine(line, ionutc, file);
  }
  // Without leap seconds in the site record the line is left out and a warning is logged; the
  // header still ends normally.
  if (site.has_leap_seconds != 0) {
    LineBuffer value;
    value.Int(site.leap_seconds, 6);
    line.HeaderLine(value.View(), "LEAP SECONDS");
    Emit(line, file);
  } else {
    LogDiagnostic(log, "Warning: could not find Leap Seconds\n");
  }
  line.HeaderLine("", "END OF HEADER");
  Emit(line, file);
}

// A null store or PRN table writes nothing, and a PRN entry without records is skipped. Each
// record is built in the cleared block and written whole, so its eight lines go out together.
void WriteNavigationRecords(const KTR_EPH* eph_store, OutputFile* file) {
  if (eph_store == nullptr || eph_store->prns == nullptr) return;
  LineBuffer block;
  for (std::uint32_t i = 0; i < eph_store->prn_count; ++i) {
    const KTR_EPH_PRN& entry = eph_store->prns[i];
    if (entry.records == nullptr) continue;
    for (std::uint32_t j = 0; j < entry.record_count; ++j) {
      block.Clear();
      AppendRecordEpoch(block, entry.prn, entry.records[j]);
      AppendBroadcastOrbitLines(block, entry.records[j], kRinex2OrbitIndent);
      file->Write(block.View());
    }
  }
}

// NaN gives 0, and values beyond plus or minus 9e18 are clamped before the cast, because
// converting a double outside long long's range is undefined. Fractions truncate toward zero, e.g.
// 61439.9 gives 61439.
long long UtcReferenceSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double kLimit = 9.0e18;
  if (seconds >= kLimit) return static_cast<long long>(kLimit);
  if (seconds <= -kLimit) return -static_cast<long long>(kLimit);
  return static_cast<long long>(seconds);
}

// The week is read as signed 16-bit. Positive values are corrected; zero and raw values from
// 0x8000 upward pass through as they are, e.g. 65535 gives -1.
std::int64_t UtcReferenceWeek(std::uint16_t utc_week) {
  const std::int64_t week = static_cast<std::int16_t>(utc_week);
  return week > 0 ? CorrectGpsWeek(week) : week;
}

// Six lines of four values, then one of two. toe is taken as unsigned 32-bit before conversion,
// and the week printed is the corrected reference week.
void AppendBroadcastOrbitLines(LineBuffer& line, const KTR_EPH_PRN_REC& rec, int indent) {
  const std::int64_t week = CorrectGpsWeek(static_cast<std::uint16_t>(rec.ref_week));
  AppendOrbitLine(line, indent, {static_cast<double>(rec.iode_sf2), rec.crs, rec.delta_n, rec.m0});
  AppendOrbitLine(line, indent, {rec.cuc, rec.e, rec.cus, rec.sqrt_a});
  AppendOrbitLine(
      line, indent,
      {static_cast<double>(static_cast<std::uint32_t>(rec.toe)), rec.cic, rec.omega0, rec.cis});
  AppendOrbitLine(line, indent, {rec.i0, rec.crc, rec.omega, rec.omega_dot});
  AppendOrbitLine(line, indent,
                  {rec.idot, static_cast<double>(rec.code_on_l2), static_cast<double>(week),
                   static_cast<double>(rec.l2p_data_flag)});
  AppendOrbitLine(line, indent,
                  {UraMetres(rec.ura_index), static_cast<double>(rec.sv_health), rec.tgd,
                   static_cast<double>(rec.iodc)});
  AppendOrbitLine(
      line, indent,
      {TransmissionTime(rec), FitIntervalHours(rec.fit_flag, static_cast<std::int16_t>(rec.iodc))});
}

double UraMetres(std::uint8_t ura_index) {
  if (ura_index <= 6) return RoundToPowerOfTen(std::pow(2.0, 1.0 + ura_index / 2.0), -1);
  if (ura_index <= 14) return RoundToPowerOfTen(std::pow(2.0, ura_index - 2.0), -1);
  return 0.0;
}

}  // namespace zodadoz
