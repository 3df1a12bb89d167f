#include "decoding/rangecmp.h"

#include <cmath>
#include <cstring>

#include "codec/byte_readers.h"
#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "decoding/message_body.h"
#include "interface/diagnostics.h"

namespace zodadoz {

namespace {

// The ADR field rolls over; the receiver's correction works in steps of 2^23
// cycles.
constexpr double kAdrRollover = 8388608.0;

// Pseudorange standard deviations of the 4-bit code, in metres.
constexpr float kPsrStdTable[16] = {0.050f,  0.075f,  0.113f,  0.169f,  0.253f, 0.380f,
                                    0.570f,  0.854f,  1.281f,  2.375f,  4.750f, 9.500f,
                                    19.000f, 38.000f, 76.000f, 152.000f};

// `width` bits of a little-endian group, counted from its least significant
// bit.
std::uint64_t Field(std::uint64_t group, int first_bit, int width) {
  return (group >> first_bit) & ((std::uint64_t{1} << width) - 1);
}

std::uint8_t Bit8(std::uint32_t word, int first_bit, int width) {
  return static_cast<std::uint8_t>(Field(word, first_bit, width));
}

// Restores the full ADR from its 32-bit field: the number of rollovers is the
// one that brings it nearest to the pseudorange in cycles (they have
// opposite signs).
double CorrectedAdr(double raw_cycles, double pseudorange, std::uint8_t frequency) {
  double cycles_per_metre = codec::kL1CyclesPerMetre;
  if (frequency == 1) {
    cycles_per_metre = codec::kL2CyclesPerMetre;
  } else if (frequency != 0) {
    LogDiagnostic(kLogPrefix, "Warning: Unknown frequency type (%d) in calculation corrected ADR\n",
                  frequency);
  }
  const double pseudorange_cycles = pseudorange * cycles_per_metre;
  const double rollovers = std::floor((pseudorange_cycles + raw_cycles) / kAdrRollover + 0.5);
  return raw_cycles - rollovers * kAdrRollover;
}

void DecodeRecord(const std::uint8_t* record, ObservationSet* set, std::uint32_t i) {
  set->tracking_status[i] = codec::ReadU32(record);
  set->status[i] = DecodeChannelStatus(set->tracking_status[i]);

  const std::uint64_t doppler_and_range = codec::ReadU64(record + 4);
  set->doppler[i] =
      static_cast<float>(codec::SignExtend(Field(doppler_and_range, 0, 28), 28) / 256.0);
  set->pseudorange[i] = static_cast<double>(Field(doppler_and_range, 28, 36)) / 128.0;

  const double raw_adr = codec::ReadI32(record + 12) / 256.0;
  set->adr[i] = CorrectedAdr(raw_adr, set->pseudorange[i], set->status[i].frequency);

  const std::uint8_t std_codes = record[16];
  set->psr_std[i] = PsrStdFromCode(Field(std_codes, 0, 4));
  set->adr_std[i] = static_cast<float>((Field(std_codes, 4, 4) + 1) / 512.0);
  set->prn[i] = record[17];

  const std::uint32_t lock_and_cn0 = codec::ReadU32(record + 18);
  set->lock_time[i] = static_cast<float>(Field(lock_and_cn0, 0, 21) / 32.0);
  set->cn0[i] = static_cast<float>(Field(lock_and_cn0, 21, 5) + 20);
}

}  // namespace

ChannelStatus DecodeChannelStatus(std::uint32_t word) {
  ChannelStatus s;
  s.tracking_state = Bit8(word, 0, 5);
  s.sv_channel = Bit8(word, 5, 5);
  s.phase_lock = Bit8(word, 10, 1);
  s.parity_known = Bit8(word, 11, 1);
  s.code_locked = Bit8(word, 12, 1);
  s.correlator_spacing = Bit8(word, 13, 3);
  s.satellite_system = Bit8(word, 16, 3);
  s.grouping = Bit8(word, 20, 1);
  s.frequency = Bit8(word, 21, 2);
  s.code_type = Bit8(word, 23, 3);
  s.forward_error_correction = Bit8(word, 26, 1);
  s.primary_l1 = Bit8(word, 27, 1);
  s.half_cycle_added = Bit8(word, 28, 1);
  s.prn_lock = Bit8(word, 30, 1);
  s.channel_assignment = Bit8(word, 31, 1);
  return s;
}

float PsrStdFromCode(unsigned code) { return kPsrStdTable[code & 0x0F]; }

int DecodeRangeCmp(const std::uint8_t* frame, ObservationSet* set) {
  std::memset(set, 0, sizeof *set);
  std::uint8_t body[codec::kMaxRangeCmp];
  CopyMessageBody(frame, body, sizeof body);

  const std::uint32_t count = codec::ReadU32(body);
  if (count > codec::kMaxObservations) {
    LogDiagnostic(kLogPrefix, "Warning: Number of OBS in RANGECMP (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), static_cast<int>(codec::kMaxObservations));
    return -1;
  }
  set->obs_count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    DecodeRecord(body + 4 + codec::kRangeCmpRecordSize * i, set, i);
  }
  return 0;
}

int DecodeRange(const std::uint8_t* frame) {
  std::uint8_t body[4];
  CopyMessageBody(frame, body, sizeof body);
  const std::uint32_t count = codec::ReadU32(body);
  if (count > codec::kMaxObservations) {
    LogDiagnostic(kLogPrefix, "Warning: Number of OBS in RANGE (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), static_cast<int>(codec::kMaxObservations));
    return -1;
  }
  return 0;
}

}  // namespace zodadoz
