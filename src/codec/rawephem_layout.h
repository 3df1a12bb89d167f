// RAWEPHEM: subframes 1 to 3 of a satellite's broadcast navigation message.
// Each subframe is ten 24-bit words without parity, most significant bit
// first; field positions count from the first bit of the subframe. Angles
// and their rates are broadcast in semicircles (marked so below).
#pragma once

#include <cstddef>

#include "codec/byte_readers.h"

namespace zodadoz::codec {

inline constexpr std::size_t kRawEphemPrnOffset = 0;               // u32
inline constexpr std::size_t kRawEphemReferenceWeekOffset = 4;     // u32
inline constexpr std::size_t kRawEphemReferenceSecondsOffset = 8;  // u32
inline constexpr std::size_t kRawEphemSubframe1 = 12;
inline constexpr std::size_t kRawEphemSubframe2 = 42;
inline constexpr std::size_t kRawEphemSubframe3 = 72;
inline constexpr std::size_t kSubframeSize = 30;
inline constexpr std::size_t kRawEphemBodySize = 102;
inline constexpr std::size_t kMaxRawEphem = kRawEphemBodySize;

// Telemetry word and hand-over word, at the start of every subframe.
inline constexpr SubframeField kTlmPreamble{0, 8, 0, false};
inline constexpr SubframeField kTowCount{24, 17, 0, false};  // in units of 6 s
inline constexpr SubframeField kAlertFlag{41, 1, 0, false};
inline constexpr SubframeField kAntiSpoofFlag{42, 1, 0, false};
inline constexpr SubframeField kSubframeId{43, 3, 0, false};
inline constexpr std::uint8_t kTlmPreambleValue = 0x8B;

// Subframe 1: clock. The IODC is split: its two high bits here, its low
// eight bits shared with the IODE.
inline constexpr SubframeField kWeekNumber{48, 10, 0, false};
inline constexpr SubframeField kCodeOnL2{58, 2, 0, false};
inline constexpr SubframeField kUraIndex{60, 4, 0, false};
inline constexpr SubframeField kSvHealth{64, 6, 0, false};
inline constexpr SubframeField kIodcHigh{70, 2, 0, false};
inline constexpr SubframeField kL2pDataFlag{72, 1, 0, false};
inline constexpr SubframeField kTgd{160, 8, -31, true};  // s
inline constexpr SubframeField kIodeSubframe1{168, 8, 0, false};
inline constexpr SubframeField kToc{176, 16, 4, false};   // s
inline constexpr SubframeField kAf2{192, 8, -55, true};   // s/s^2
inline constexpr SubframeField kAf1{200, 16, -43, true};  // s/s
inline constexpr SubframeField kAf0{216, 22, -31, true};  // s

// Subframe 2: orbit.
inline constexpr SubframeField kIodeSubframe2{48, 8, 0, false};
inline constexpr SubframeField kCrs{56, 16, -5, true};      // m
inline constexpr SubframeField kDeltaN{72, 16, -43, true};  // semicircles/s
inline constexpr SubframeField kM0{88, 32, -31, true};      // semicircles
inline constexpr SubframeField kCuc{120, 16, -29, true};    // rad
inline constexpr SubframeField kE{136, 32, -33, false};
inline constexpr SubframeField kCus{168, 16, -29, true};     // rad
inline constexpr SubframeField kSqrtA{184, 32, -19, false};  // m^1/2
inline constexpr SubframeField kToe{216, 16, 4, false};      // s
inline constexpr SubframeField kFitFlag{232, 1, 0, false};
inline constexpr SubframeField kAodo{233, 5, 0, false};

// Subframe 3: orbit.
inline constexpr SubframeField kCic{48, 16, -29, true};        // rad
inline constexpr SubframeField kOmega0{64, 32, -31, true};     // semicircles
inline constexpr SubframeField kCis{96, 16, -29, true};        // rad
inline constexpr SubframeField kI0{112, 32, -31, true};        // semicircles
inline constexpr SubframeField kCrc{144, 16, -5, true};        // m
inline constexpr SubframeField kOmega{160, 32, -31, true};     // semicircles
inline constexpr SubframeField kOmegaDot{192, 24, -43, true};  // semicircles/s
inline constexpr SubframeField kIodeSubframe3{216, 8, 0, false};
inline constexpr SubframeField kIdot{224, 14, -43, true};  // semicircles/s

}  // namespace zodadoz::codec
