// Message handling: drives the synchroniser byte by byte, routes every decoded
// message, counts each kind and keeps the ephemeris bookkeeping.
#pragma once

#include <cstdint>

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// -1 when the decode must stop, otherwise 0, 1 or 2.
int HandleByte(std::uint8_t byte, bool first_byte, KTR_OBS* obs_store, KTR_EPH* eph_store);

// -1 (with a warning) when the current header's time status is UNKNOWN.
int CheckTimeStatus();

// Books the decoded RAWEPHEM in KTR_EPH_INFO; true when it is new.
bool NoteEphemeris(std::uint32_t prn);

}  // namespace zodadoz
