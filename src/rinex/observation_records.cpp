#include "rinex/observation_records.h"

#include <cstdint>

#include "base/output_file.h"
#include "format/line_buffer.h"
#include "format/rounding.h"
#include "rinex/observation_types.h"
#include "rinex/observation_values.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

// RINEX 2.10 limits: 12 satellites on an epoch line (the rest on
// continuation lines indented by 32 columns), 5 observations on a data line.
constexpr std::uint32_t kSatellitesPerLine = 12;
constexpr int kSatelliteListIndent = 32;
constexpr int kObservationsPerLine = 5;
constexpr int kFieldWidth = 16;

void AppendEpochLine(LineBuffer& line, const KTR_OBS_EPOCH& epoch, const EpochTime& time,
                     bool clock_offset_applied) {
  CalendarTime calendar{};
  GpsTimeToCalendar(time.week, time.seconds, &calendar);
  // Seconds that round up to 60 stay in their minute, as 60.0000000.
  calendar.second = RoundToPowerOfTen(calendar.second, -7);

  line.Char(' ').ZeroPadInt(calendar.year % 100, 2).Char(' ').Int(calendar.month, 2);
  line.Char(' ').Int(calendar.day, 2).Char(' ').Int(calendar.hour, 2).Char(' ');
  line.Int(calendar.minute, 2).Char(' ').Fixed<7>(calendar.second, 10);
  line.Blanks(2).Int(0, 1).Int(epoch.record_count, 3);

  for (std::uint32_t k = 0; k < epoch.record_count; ++k) {
    if (k > 0 && k % kSatellitesPerLine == 0) line.Char('\n').Blanks(kSatelliteListIndent);
    line.Char('G').Int(epoch.records[k].prn, 2);
  }
  if (clock_offset_applied) {
    // The offset stands in columns 69-80 of the last satellite line.
    const std::uint32_t on_last_line =
        epoch.record_count == 0 ? 0 : (epoch.record_count - 1) % kSatellitesPerLine + 1;
    line.Blanks(static_cast<int>(3 * (kSatellitesPerLine - on_last_line)));
    line.Fixed(time.clock_offset, 12, 9);
  }
  line.Char('\n');
}

// One satellite's observations, in the order of the header's type list.
void AppendSatelliteLine(LineBuffer& line, const KTR_OBS_EPOCH_REC& rec,
                         const WrittenObservationTypes& types, double dt) {
  for (int i = 0; i < types.count; ++i) {
    if (i > 0 && i % kObservationsPerLine == 0) line.Char('\n');
    const ObservationValue obs = FieldValue(rec, types.types[i].field, dt);
    if (obs.present) {
      line.Fixed<3>(obs.value, 14).Int(obs.loss_of_lock, 1).Int(obs.signal_strength, 1);
    } else {
      line.Blanks(kFieldWidth);
    }
  }
  line.Char('\n');
}

}  // namespace

void WriteObservationRecords(const KTR_OBS* obs_store, const KTR_SITE_INFO& site,
                             const KTR_BESTPOS& bestpos, OutputFile* file) {
  if (obs_store == nullptr || obs_store->epochs == nullptr) return;
  const bool clock_offset_applied = site.clock_offset_applied != 0;
  const WrittenObservationTypes types = CollectWrittenTypes(bestpos, site.write_doppler != 0);

  // Whole epochs are gathered and written in blocks of about kOutputBlockSize.
  LineBuffer block;
  for (std::uint32_t e = 0; e < obs_store->epoch_count; ++e) {
    const KTR_OBS_EPOCH& epoch = obs_store->epochs[e];
    if (epoch.records == nullptr && epoch.record_count != 0) continue;
    const EpochTime time = ComputeEpochTime(epoch, clock_offset_applied);
    const double dt = clock_offset_applied ? time.clock_offset : 0.0;
    AppendEpochLine(block, epoch, time, clock_offset_applied);
    for (std::uint32_t r = 0; r < epoch.record_count; ++r) {
      AppendSatelliteLine(block, epoch.records[r], types, dt);
    }
    if (block.Size() >= kOutputBlockSize) {
      file->Write(block.View());
      block.Clear();
    }
  }
  file->Write(block.View());
}

}  // namespace zodadoz
