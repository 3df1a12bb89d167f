#include <cstdint>

#include "base/output_file.h"
#include "codec/gps_signal.h"
#include "format/line_buffer.h"
#include "format/rounding.h"
#include "report/sv_info_report.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

using codec::kL1Frequency;
using codec::kL2Frequency;

// "YYYY/MM/DD,hh:mm:ss.sssssss,<satellites>": the seconds rounded to seven
// decimals without a carry into the minute, so 59.99999996 reads 60.0000000.
void AppendEpochLine(LineBuffer& line, const KTR_OBS_EPOCH& epoch) {
  CalendarTime c{};
  // The store keeps the received 16-bit week, counted modulo 1024 by older
  // receivers.
  GpsTimeToCalendar(CorrectGpsWeek(epoch.gps_week & 0xFFFFu), epoch.gps_seconds, &c);
  const double second = RoundToPowerOfTen(c.second, -7);
  line.ZeroPadInt(c.year, 4).Char('/').ZeroPadInt(c.month, 2).Char('/').ZeroPadInt(c.day, 2);
  line.Char(',').ZeroPadInt(c.hour, 2).Char(':').ZeroPadInt(c.minute, 2).Char(':');
  line.ZeroPadFixed(second, 10, 7).Char(',').Int(epoch.record_count).Char('\n');
}

// A C/N0 column: a value the receiver did not send reads 0.0.
void AppendCn0(LineBuffer& line, bool has_cn0, float cn0) {
  line.Char(',').Fixed<1>(has_cn0 ? static_cast<double>(cn0) : 0.0, 0);
}

// " PRN,ELV,AZM,HEALTH,L1,L2,SNR1,SNR2,SLIP1,SLIP2": nine commas whatever the
// satellite carries. The columns of a frequency stay empty unless its phase
// is there with the half cycle resolved. Elevation and azimuth stay empty:
// no positions are computed for the report.
void AppendSatelliteLine(LineBuffer& line, const KTR_OBS_EPOCH_REC& record, double clock_offset,
                         bool clock_offset_applied) {
  const bool l1 = record.has_l1_phase != 0 && record.l1_phase_ok != 0;
  const bool l2 = record.has_l2_phase != 0 && record.l2_phase_ok != 0;
  double l1_phase = record.l1_phase;
  double l2_phase = record.l2_phase;
  if (clock_offset_applied) {
    l1_phase -= clock_offset * kL1Frequency;
    l2_phase -= clock_offset * kL2Frequency;
  }
  line.Char(' ').Int(record.prn).Text(",,,").Int(record.health);
  line.Char(',');
  if (l1) line.Fixed<3>(l1_phase, 0);
  line.Char(',');
  if (l2) line.Fixed<3>(l2_phase, 0);
  if (l1)
    AppendCn0(line, record.has_l1_cn0 != 0, record.l1_cn0);
  else
    line.Char(',');
  if (l2)
    AppendCn0(line, record.has_l2_cn0 != 0, record.l2_cn0);
  else
    line.Char(',');
  line.Char(',');
  if (l1) line.Int(record.l1_slip != 0 ? 1 : 0);
  line.Char(',');
  if (l2) line.Int(record.l2_slip != 0 ? 1 : 0);
  line.Char('\n');
}

}  // namespace

void WriteSvInfoBody(const KTR_OBS* obs_store, const KTR_SITE_INFO& site, OutputFile* file) {
  if (obs_store == nullptr || obs_store->epochs == nullptr) return;
  const bool clock_offset_applied = site.clock_offset_applied != 0;
  // Whole epochs are gathered and written in blocks of about kOutputBlockSize.
  LineBuffer block;
  for (std::uint32_t e = 0; e < obs_store->epoch_count; ++e) {
    const KTR_OBS_EPOCH& epoch = obs_store->epochs[e];
    AppendEpochLine(block, epoch);
    if (epoch.records != nullptr) {
      for (std::uint32_t r = 0; r < epoch.record_count; ++r) {
        AppendSatelliteLine(block, epoch.records[r], epoch.clock_offset, clock_offset_applied);
      }
    }
    if (block.Size() >= kOutputBlockSize) {
      file->Write(block.View());
      block.Clear();
    }
  }
  file->Write(block.View());
}

}  // namespace zodadoz
