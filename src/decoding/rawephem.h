// RAWEPHEM: subframes 1-3 of the broadcast navigation message.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "decoding/messages.h"

namespace zodadoz {

// Decodes the frame (header first) into `ephemeris`, using the header's week
// and milliseconds for the receive time. False, with a warning, when the
// IODEs of the three subframes differ.
bool DecodeRawEphem(const std::uint8_t* frame, const MessageHeader& header,
                    EphemerisRecord* ephemeris, const LogSink& log);

// The steps of DecodeRawEphem. Each takes one 30-byte subframe (ten 24-bit
// words without parity, most significant bit first). The angular terms are
// left in semicircles until CheckIode.
void DecodeHow(const std::uint8_t* subframe, EphemerisRecord* ephemeris);
void DecodeSubframe1(const std::uint8_t* subframe, EphemerisRecord* ephemeris);
void DecodeSubframe2(const std::uint8_t* subframe, EphemerisRecord* ephemeris);
void DecodeSubframe3(const std::uint8_t* subframe, EphemerisRecord* ephemeris);

// True when the three IODEs agree (the angular terms are then converted to
// radians), otherwise false with a warning.
bool CheckIode(EphemerisRecord* ephemeris, const LogSink& log);

}  // namespace zodadoz
