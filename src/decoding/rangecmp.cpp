/*
 * Decodes RANGECMP frames into an ObservationSet and checks RANGE frames for their observation
 * count alone. DecodeRangeCmp copies the body out of the frame buffer, reads the count and hands
 * each fixed-size record to DecodeRecord. DecodeRecord turns the record's packed fields (status
 * word, Doppler, pseudorange, ADR, standard deviations, PRN, lock time and C/N0) into units with
 * the codec layout's bit fields, steps and offsets. The ADR depends on both the pseudorange and
 * the status word's frequency, so those two are decoded first within each record.
 */
#include "decoding/rangecmp.h"

#include <cmath>
#include <cstring>

#include "base/diagnostics.h"
#include "codec/byte_readers.h"
#include "codec/gps_signal.h"
#include "codec/range_layout.h"
#include "codec/rangecmp_layout.h"
#include "decoding/message_body.h"

namespace zodadoz {

namespace {

using codec::ReadField;

std::uint8_t Bit8(std::uint32_t word, codec::BitField field) {
  return static_cast<std::uint8_t>(ReadField(word, field));
}

// The status word's fields; inlined where each record is decoded.
inline ChannelStatus UnpackChannelStatus(std::uint32_t word) {
  ChannelStatus s;
  s.tracking_state = Bit8(word, codec::kTrackingState);
  s.sv_channel = Bit8(word, codec::kSvChannel);
  s.phase_lock = Bit8(word, codec::kPhaseLock);
  s.parity_known = Bit8(word, codec::kParityKnown);
  s.code_locked = Bit8(word, codec::kCodeLocked);
  s.correlator_spacing = Bit8(word, codec::kCorrelatorSpacing);
  s.satellite_system = Bit8(word, codec::kSatelliteSystem);
  s.grouping = Bit8(word, codec::kGrouping);
  s.frequency = Bit8(word, codec::kFrequency);
  s.code_type = Bit8(word, codec::kCodeType);
  s.forward_error_correction = Bit8(word, codec::kForwardErrorCorrection);
  s.primary_l1 = Bit8(word, codec::kPrimaryL1);
  s.half_cycle_added = Bit8(word, codec::kHalfCycleAdded);
  s.prn_lock = Bit8(word, codec::kPrnLock);
  s.channel_assignment = Bit8(word, codec::kChannelAssignment);
  return s;
}

// Restores the full ADR from its 32-bit field: the number of rollovers is the
// one that brings it nearest to the pseudorange in cycles (they have
// opposite signs).
double CorrectedAdr(double raw_cycles, double pseudorange, std::uint8_t frequency,
                    const LogSink& log) {
  // Frequency 1 selects L2; 0 and any unknown value use L1, the unknown ones with a warning.
  double cycles_per_metre = codec::kL1CyclesPerMetre;
  if (frequency == 1) {
    cycles_per_metre = codec::kL2CyclesPerMetre;
  } else if (frequency != 0) {
    LogDiagnostic(log, "Warning: Unknown frequency type (%d) in calculation corrected ADR\n",
                  frequency);
  }
  const double pseudorange_cycles = pseudorange * cycles_per_metre;
  // Rounds to the nearest whole number of rollovers. With rollover R, a pseudorange of 3.2R cycles
  // and a raw ADR of -0.1R, floor(3.1 + 0.5) = 3, giving -3.1R, which lies within half a rollover
  // of -3.2R.
  const double rollovers =
      std::floor((pseudorange_cycles + raw_cycles) / codec::kRangeCmpAdrRollover + 0.5);
  return raw_cycles - rollovers * codec::kRangeCmpAdrRollover;
}

void DecodeRecord(const std::uint8_t* record, ObservationSet* set, std::uint32_t i,
                  const LogSink& log) {
  // The status word is decoded first because CorrectedAdr needs its frequency.
  set->tracking_status[i] = codec::ReadU32(record + codec::kRangeCmpStatusOffset);
  set->status[i] = UnpackChannelStatus(set->tracking_status[i]);

  const std::uint64_t doppler_and_range =
      codec::ReadU64(record + codec::kRangeCmpDopplerRangeOffset);
  const codec::BitField doppler = codec::kRangeCmpDoppler;
  // Doppler is signed, so it is sign-extended from its field width before scaling; the pseudorange
  // in the same 64 bits is read unsigned.
  set->doppler[i] =
      static_cast<float>(codec::SignExtend(ReadField(doppler_and_range, doppler), doppler.width) *
                         codec::kRangeCmpDopplerStep);
  set->pseudorange[i] =
      static_cast<double>(ReadField(doppler_and_range, codec::kRangeCmpPseudorange)) *
      codec::kRangeCmpPseudorangeStep;

  const double raw_adr =
      codec::ReadI32(record + codec::kRangeCmpAdrOffset) * codec::kRangeCmpAdrStep;
  set->adr[i] = CorrectedAdr(raw_adr, set->pseudorange[i], set->status[i].frequency, log);

  const std::uint8_t std_codes = record[codec::kRangeCmpStdCodesOffset];
  // Only the low four bits of the code pick the pseudorange deviation. The ADR deviation is (code
  // + 1) steps, so code 0 still gives one step.
  set->psr_std[i] =
      PsrStdFromCode(static_cast<unsigned>(ReadField(std_codes, codec::kRangeCmpPsrStdCode)));
  set->adr_std[i] = static_cast<float>((ReadField(std_codes, codec::kRangeCmpAdrStdCode) + 1) *
                                       codec::kRangeCmpAdrStdStep);
  set->prn[i] = record[codec::kRangeCmpPrnOffset];

  const std::uint32_t lock_and_cn0 = codec::ReadU32(record + codec::kRangeCmpLockAndCn0Offset);
  set->lock_time[i] = static_cast<float>(ReadField(lock_and_cn0, codec::kRangeCmpLockTime) *
                                         codec::kRangeCmpLockTimeStep);
  set->cn0[i] =
      static_cast<float>(ReadField(lock_and_cn0, codec::kRangeCmpCn0) + codec::kRangeCmpCn0Offset);
}

}  // namespace

ChannelStatus DecodeChannelStatus(std::uint32_t word) { return UnpackChannelStatus(word); }

// Only the low four bits index the table, so code 16 reads the same entry as code 0.
float PsrStdFromCode(unsigned code) { return codec::kRangeCmpPsrStd[code & 0x0F]; }

bool DecodeRangeCmp(const std::uint8_t* frame, ObservationSet* set, const LogSink& log) {
  // Zeroed first, so slots past the count read 0 and a rejected message leaves obs_count at 0.
  std::memset(set, 0, sizeof *set);
  std::uint8_t body[codec::kMaxRangeCmp];
  // Bytes past the message length read as zero, so a short body yields zero fields rather than CRC
  // bytes.
  CopyMessageBody(frame, body, sizeof body);

  const std::uint32_t count = codec::ReadU32(body + codec::kRangeCmpCountOffset);
  // The count is checked before any record offset is computed from it.
  if (count > codec::kMaxObservations) {
    LogDiagnostic(log, "Warning: Number of OBS in RANGECMP (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), static_cast<int>(codec::kMaxObservations));
    return false;
  }
  set->obs_count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    DecodeRecord(body + codec::kRangeCmpRecordsOffset + codec::kRangeCmpRecordSize * i, set, i,
                 log);
  }
  return true;
}

bool DecodeRange(const std::uint8_t* frame, const LogSink& log) {
  // Only the bytes before the records are copied, because RANGE is checked for its count and its
  // observations are not decoded.
  std::uint8_t body[codec::kRangeRecordsOffset];
  CopyMessageBody(frame, body, sizeof body);
  const std::uint32_t count = codec::ReadU32(body + codec::kRangeCountOffset);
  if (count > codec::kMaxObservations) {
    LogDiagnostic(log, "Warning: Number of OBS in RANGE (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), static_cast<int>(codec::kMaxObservations));
    return false;
  }
  return true;
}

}  // namespace zodadoz
