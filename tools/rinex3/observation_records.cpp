/*
 * Turns stored epochs into RINEX 3 record text and into per-code counts for the header. Counting
 * and writing walk the same span, skip the same unusable epochs and read every field through
 * CodeValue, so the header counts and the written records agree on which values are present. Each
 * epoch is built in one LineBuffer and sent to the sink in a single Write.
 */
#include "observation_records.h"

#include "format/line_buffer.h"
#include "format/rounding.h"
#include "time/gps_time.h"

namespace zodadoz::rinex3 {

namespace {

constexpr int kFieldWidth = 16;

// Skips only an epoch that claims records but has no array; an epoch with zero records passes and
// is written as a bare epoch line with count 0.
bool Usable(const KTR_OBS_EPOCH& epoch) {
  return epoch.records != nullptr || epoch.record_count == 0;
}

void AppendEpochLine(LineBuffer& line, const KTR_OBS_EPOCH& epoch, const EpochTime& time,
                     bool clock_offset_applied) {
  CalendarTime calendar{};
  GpsTimeToCalendar(time.week, time.seconds, &calendar);
  // As in every observation file of this program: seconds that round up to
  // 60 stay in their minute.
  calendar.second = RoundToPowerOfTen(calendar.second, -7);
  // Seconds take width 11 with 7 decimals, which matches the rounding to 1e-7 above; the epoch
  // flag is always written as 0 and the record count has width 3.
  line.Char('>').Char(' ').Int(calendar.year, 4).Char(' ').ZeroPadInt(calendar.month, 2);
  line.Char(' ').ZeroPadInt(calendar.day, 2).Char(' ').ZeroPadInt(calendar.hour, 2);
  line.Char(' ').ZeroPadInt(calendar.minute, 2).Fixed(calendar.second, 11, 7);
  line.Blanks(2).Int(0, 1).Int(epoch.record_count, 3);
  if (clock_offset_applied) line.Blanks(6).Fixed(time.clock_offset, 15, 12);
  line.Char('\n');
}

}  // namespace

// Only kValue fields use dt; a signal strength is present when its has_ flag is nonzero, and both
// of its indicators are 0.
ObservationValue CodeValue(const KTR_OBS_EPOCH_REC& rec, const ObservationCode& code, double dt) {
  switch (code.source) {
    case CodeSource::kValue:
      return FieldValue(rec, code.field, dt);
    case CodeSource::kL1Strength:
      return {rec.has_l1_cn0 != 0, static_cast<double>(rec.l1_cn0), 0, 0};
    case CodeSource::kL2Strength:
      return {rec.has_l2_cn0 != 0, static_cast<double>(rec.l2_cn0), 0, 0};
  }
  return {false, 0.0, 0, 0};
}

SpanCounts CountObservations(const KTR_OBS& obs_store, const ObservationCodes& codes,
                             EpochSpan span) {
  SpanCounts counts;
  std::array<bool, kPrnSlots> seen{};
  for (std::uint32_t e = span.begin; e < span.end; ++e) {
    const KTR_OBS_EPOCH& epoch = obs_store.epochs[e];
    if (!Usable(epoch)) continue;
    for (std::uint32_t r = 0; r < epoch.record_count; ++r) {
      const KTR_OBS_EPOCH_REC& rec = epoch.records[r];
      // PRNs past the table have no row in per_prn, so they count toward nothing.
      if (rec.prn >= kPrnSlots) continue;
      for (int c = 0; c < codes.count; ++c) {
        if (!CodeValue(rec, codes.codes[c], 0.0).present) continue;
        ++counts.per_prn[rec.prn][c];
        seen[rec.prn] = true;
      }
    }
  }
  // Each PRN counts once here: PRN 5 seen with 3 codes in 10 epochs adds 10 to each of its three
  // code counters but only 1 to satellites.
  for (bool s : seen) counts.satellites += s ? 1 : 0;
  return counts;
}

void WriteObservationRecords(const KTR_OBS& obs_store, const KTR_SITE_INFO& site,
                             const ObservationCodes& codes, EpochSpan span,
                             compression::ByteSink* out) {
  const bool clock_offset_applied = site.clock_offset_applied != 0;
  LineBuffer block;
  for (std::uint32_t e = span.begin; e < span.end; ++e) {
    const KTR_OBS_EPOCH& epoch = obs_store.epochs[e];
    if (!Usable(epoch)) continue;
    const EpochTime time = ComputeEpochTime(epoch, clock_offset_applied);
    const double dt = clock_offset_applied ? time.clock_offset : 0.0;
    block.Clear();
    AppendEpochLine(block, epoch, time, clock_offset_applied);
    for (std::uint32_t r = 0; r < epoch.record_count; ++r) {
      const KTR_OBS_EPOCH_REC& rec = epoch.records[r];
      block.Char('G').ZeroPadInt(rec.prn, 2);
      for (int c = 0; c < codes.count; ++c) {
        const ObservationCode& code = codes.codes[c];
        const ObservationValue value = CodeValue(rec, code, dt);
        // Each field is 16 wide: a 14.3 value with its loss-of-lock and strength digits, a 14.3
        // strength with two blanks, or 16 blanks when absent.
        if (!value.present) {
          block.Blanks(kFieldWidth);
        } else if (code.source == CodeSource::kValue) {
          block.Fixed(value.value, 14, 3).Int(value.loss_of_lock, 1);
          block.Int(value.signal_strength, 1);
        } else {
          block.Fixed(value.value, 14, 3).Blanks(2);
        }
      }
      block.Char('\n');
    }
    out->Write(block.View());
  }
}

}  // namespace zodadoz::rinex3
