// RAWEPHEM: subframes 1-3 of the broadcast navigation message.
#pragma once

#include <cstdint>

#include "decoding/messages.h"

namespace zodadoz {

// Decodes the frame (header first) into `ephemeris`, using the header's week
// and milliseconds for the receive time. 0, or -1 when the IODEs differ.
int DecodeRawEphem(const std::uint8_t* frame, const MessageHeader& header,
                   EphemerisRecord* ephemeris);

// The steps of DecodeRawEphem. Each takes one 30-byte subframe (ten 24-bit
// words without parity, most significant bit first) and returns 0. The
// angular terms are left in semicircles until CheckIode.
int DecodeHow(const std::uint8_t* subframe, EphemerisRecord* ephemeris);
int DecodeSubframe1(const std::uint8_t* subframe, EphemerisRecord* ephemeris);
int DecodeSubframe2(const std::uint8_t* subframe, EphemerisRecord* ephemeris);
int DecodeSubframe3(const std::uint8_t* subframe, EphemerisRecord* ephemeris);

// 0 when the three IODEs agree (the angular terms are then converted to
// radians), otherwise -1 with a warning.
int CheckIode(EphemerisRecord* ephemeris);

}  // namespace zodadoz
