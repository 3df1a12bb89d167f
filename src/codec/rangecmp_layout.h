// RANGECMP: the receiver's packed observations, one 24-byte record per
// tracked channel after a count. Offsets in bytes from the start of the body
// or of a record; steps are the fields' resolutions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/byte_readers.h"

namespace zodadoz::codec {

inline constexpr std::size_t kRangeCmpCountOffset = 0;  // u32
inline constexpr std::size_t kRangeCmpRecordsOffset = 4;
inline constexpr std::size_t kRangeCmpRecordSize = 24;
// Records a body has room for, and the most observations a message may
// claim.
inline constexpr std::size_t kRangeCmpRecordSlots = 40;
inline constexpr std::size_t kMaxObservations = 33;
inline constexpr std::size_t kMaxRangeCmp =
    kRangeCmpRecordsOffset + kRangeCmpRecordSlots * kRangeCmpRecordSize;

// A record.
inline constexpr std::size_t kRangeCmpStatusOffset = 0;        // u32, the fields below
inline constexpr std::size_t kRangeCmpDopplerRangeOffset = 4;  // u64 group
inline constexpr std::size_t kRangeCmpAdrOffset = 12;          // i32
inline constexpr std::size_t kRangeCmpStdCodesOffset = 16;     // u8
inline constexpr std::size_t kRangeCmpPrnOffset = 17;          // u8
inline constexpr std::size_t kRangeCmpLockAndCn0Offset = 18;   // u32
inline constexpr std::size_t kRangeCmpReservedOffset = 22;     // u16

// The channel tracking status word.
inline constexpr BitField kTrackingState{0, 5};
inline constexpr BitField kSvChannel{5, 5};
inline constexpr BitField kPhaseLock{10, 1};
inline constexpr BitField kParityKnown{11, 1};  // half cycle resolved
inline constexpr BitField kCodeLocked{12, 1};
inline constexpr BitField kCorrelatorSpacing{13, 3};
inline constexpr BitField kSatelliteSystem{16, 3};  // 0 = GPS
inline constexpr BitField kGrouping{20, 1};
inline constexpr BitField kFrequency{21, 2};  // 0 = L1, 1 = L2
inline constexpr BitField kCodeType{23, 3};   // 0 = C/A, 1 = P, 2 = P codeless
inline constexpr BitField kForwardErrorCorrection{26, 1};
inline constexpr BitField kPrimaryL1{27, 1};
inline constexpr BitField kHalfCycleAdded{28, 1};
inline constexpr BitField kPrnLock{30, 1};
inline constexpr BitField kChannelAssignment{31, 1};

// The Doppler (signed) and pseudorange group, the standard deviation codes
// and the lock time and C/N0 word.
inline constexpr BitField kRangeCmpDoppler{0, 28};
inline constexpr BitField kRangeCmpPseudorange{28, 36};
inline constexpr BitField kRangeCmpPsrStdCode{0, 4};
inline constexpr BitField kRangeCmpAdrStdCode{4, 4};
inline constexpr BitField kRangeCmpLockTime{0, 21};
inline constexpr BitField kRangeCmpCn0{21, 5};

inline constexpr double kRangeCmpDopplerStep = 1.0 / 256;      // Hz
inline constexpr double kRangeCmpPseudorangeStep = 1.0 / 128;  // m
inline constexpr double kRangeCmpAdrStep = 1.0 / 256;          // cycles
inline constexpr double kRangeCmpAdrStdStep = 1.0 / 512;       // cycles per (code + 1)
inline constexpr double kRangeCmpLockTimeStep = 1.0 / 32;      // s
inline constexpr int kRangeCmpCn0Offset = 20;                  // dB-Hz of field value 0

// The ADR field rolls over; the receiver's correction works in steps of 2^23
// cycles.
inline constexpr double kRangeCmpAdrRollover = 8388608.0;

// Pseudorange standard deviations of the 4-bit code, in metres.
inline constexpr float kRangeCmpPsrStd[16] = {0.050f,  0.075f,  0.113f,  0.169f,  0.253f, 0.380f,
                                              0.570f,  0.854f,  1.281f,  2.375f,  4.750f, 9.500f,
                                              19.000f, 38.000f, 76.000f, 152.000f};

}  // namespace zodadoz::codec
