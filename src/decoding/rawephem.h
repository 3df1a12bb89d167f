// RAWEPHEM: subframes 1-3 of the broadcast navigation message.
#pragma once

#include <cstdint>

#include "decoding/messages.h"

namespace zodadoz {

// Decodes the frame (header first) into `ephemeris`, using the header's week
// and milliseconds for the receive time. 0, or -1 when the IODEs differ.
int DecodeRawEphem(const std::uint8_t* frame, const MessageHeader& header,
                   EphemerisRecord* ephemeris);

}  // namespace zodadoz
