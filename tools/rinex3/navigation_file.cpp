/*
 * Writes a RINEX 3.04 GPS navigation file through a ByteSink. The header lines come first, each
 * built in one LineBuffer and flushed by Emit. Then comes one block for each ephemeris record that
 * passes the optional filter. ApplyingBetween builds such a filter from a time window.
 */
#include "navigation_file.h"

#include "format/line_buffer.h"
#include "format/rounding.h"
#include "header_lines.h"
#include "rinex/navigation_file.h"
#include "stores/ephemeris_selection.h"
#include "time/gps_time.h"

namespace zodadoz::rinex3 {

namespace {

void Emit(LineBuffer& line, compression::ByteSink* out) {
  out->Write(line.View());
  // Clearing after the write lets the same buffer build the next header line.
  line.Clear();
}

// "GPSA" or "GPSB", then the four coefficients as D12.4.
void WriteIonosphereLine(LineBuffer& line, std::string_view name, const double (&coefficients)[4],
                         compression::ByteSink* out) {
  LineBuffer value;
  value.Text(name).Char(' ');
  for (double c : coefficients) value.RinexExponent(c, 13, 4);
  line.HeaderLine(value.View(), "IONOSPHERIC CORR");
  Emit(line, out);
}

// GPS to UTC: A0 (D17.10), A1 (D16.9), reference time (I7) and week (I5).
void WriteTimeSystemLine(LineBuffer& line, const KTR_IONUTC& ionutc, compression::ByteSink* out) {
  LineBuffer value;
  value.Text("GPUT").Char(' ').RinexExponent(ionutc.utc_a0, 18, 10);
  value.RinexExponent(ionutc.utc_a1, 17, 9);
  value.Int(UtcReferenceSeconds(ionutc.utc_tot), 7).Int(UtcReferenceWeek(ionutc.utc_week), 5);
  line.HeaderLine(value.View(), "TIME SYSTEM CORR");
  Emit(line, out);
}

void AppendRecordEpoch(LineBuffer& line, std::uint32_t prn, const KTR_EPH_PRN_REC& rec) {
  // Dated as in the RINEX 2 file, by the ephemeris's reference time.
  CalendarTime calendar{};
  // The reference week is widened by CorrectGpsWeek before it is converted to calendar time.
  GpsTimeToCalendar(CorrectGpsWeek(rec.ref_week), static_cast<double>(rec.ref_seconds), &calendar);
  line.Char('G').ZeroPadInt(prn, 2).Char(' ').Int(calendar.year, 4);
  for (long long field :
       {static_cast<long long>(calendar.month), static_cast<long long>(calendar.day),
        static_cast<long long>(calendar.hour), static_cast<long long>(calendar.minute),
        static_cast<long long>(RoundToPowerOfTen(calendar.second, 0))}) {
    line.Char(' ').ZeroPadInt(field, 2);
  }
  // The three clock terms follow the epoch, each written by RinexExponent at width 20 with 12
  // digits.
  line.RinexExponent(rec.af0, 20, 12).RinexExponent(rec.af1, 20, 12);
  line.RinexExponent(rec.af2, 20, 12).Char('\n');
}

}  // namespace

void WriteNavigationHeader(const Rinex3Source& source, compression::ByteSink* out) {
  LineBuffer line;
  AppendVersionLine(line, "N: GNSS NAV DATA", "G: GPS");
  Emit(line, out);
  AppendRinex3ProgramLine(line, *source.site);
  Emit(line, out);
  const KTR_IONUTC& ionutc = *source.ionutc;
  // The two ionosphere lines and the GPS-to-UTC line are written only when the IONUTC parameters
  // are flagged valid; otherwise all three are left out.
  if (ionutc.ionutc_valid != 0) {
    WriteIonosphereLine(line, "GPSA", ionutc.alpha, out);
    WriteIonosphereLine(line, "GPSB", ionutc.beta, out);
    WriteTimeSystemLine(line, ionutc, out);
  }
  if (source.site->has_leap_seconds != 0) {
    LineBuffer value;
    value.Int(source.site->leap_seconds, 6);
    line.HeaderLine(value.View(), "LEAP SECONDS");
    Emit(line, out);
  }
  line.HeaderLine("", "END OF HEADER");
  Emit(line, out);
}

void WriteNavigationRecords(const KTR_EPH& eph_store, const EphemerisFilter& keep,
                            compression::ByteSink* out) {
  // A store without a PRN table writes nothing, and a PRN whose records are null is skipped below.
  if (eph_store.prns == nullptr) return;
  LineBuffer block;
  for (std::uint32_t i = 0; i < eph_store.prn_count; ++i) {
    const KTR_EPH_PRN& entry = eph_store.prns[i];
    if (entry.records == nullptr) continue;
    for (std::uint32_t j = 0; j < entry.record_count; ++j) {
      const KTR_EPH_PRN_REC& rec = entry.records[j];
      if (keep && !keep(rec)) continue;
      block.Clear();
      AppendRecordEpoch(block, entry.prn, rec);
      AppendBroadcastOrbitLines(block, rec, 4);
      // Each record is built whole in the block and written with one Write.
      out->Write(block.View());
    }
  }
}

void WriteNavigationFile(const Rinex3Source& source, const EphemerisFilter& keep,
                         compression::ByteSink* out) {
  // The header goes first so that END OF HEADER comes before any record.
  WriteNavigationHeader(source, out);
  WriteNavigationRecords(*source.eph_store, keep, out);
}

EphemerisFilter ApplyingBetween(double start, double end) {
  return [start, end](const KTR_EPH_PRN_REC& rec) {
    // The reference time is expressed as seconds since the GPS epoch, the same units as start and
    // end.
    const double reference =
        static_cast<double>(CorrectGpsWeek(rec.ref_week)) * kSecondsPerWeek + rec.ref_seconds;
    // Broadcast ephemerides are fitted over at least four hours.
    double half = FitIntervalHours(rec.fit_flag, static_cast<std::int16_t>(rec.iodc)) * 1800.0;
    // Any shorter result, zero included, is raised to the two-hour half-window.
    if (half < 7200.0) half = 7200.0;
    // The strict tests make the window open: with start 10000 and end 20000, a 4 h record at 25000
    // spans 17800 to 32200 and is kept, while one at 27200 spans 20000 to 34400 and is dropped.
    return reference + half > start && reference - half < end;
  };
}

}  // namespace zodadoz::rinex3
