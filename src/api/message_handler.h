// Message handling: drives the synchroniser byte by byte, counts every
// message, and takes what each decoded message brings to the host's stores
// and records: observations and ephemerides to the stores, the ephemeris
// bookkeeping to KTR_EPH_INFO, IONUTC and BESTPOS to their records.
#pragma once

#include <cstdint>

#include "api/call_context.h"
#include "decoding/frame_sync.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

enum class HandleResult {
  kFailed,        // a bad frame, a refused message or a store out of memory (logged)
  kNothing,       // nothing completed, or a message the decode does not use
  kMessage,       // a message was counted and used
  kLeadingBlock,  // the leading block is complete
};

// Acts on what a byte fed to the synchroniser completed.
HandleResult HandleFeedResult(CallContext* context, FeedResult fed, KTR_OBS* obs_store,
                              KTR_EPH* eph_store);

// Feeds one byte of the raw data file (`first_byte` for the first byte of the
// file only) in the decode of `context`.
inline HandleResult HandleByte(CallContext* context, std::uint8_t byte, bool first_byte,
                               KTR_OBS* obs_store, KTR_EPH* eph_store) {
  return HandleFeedResult(context, FeedByte(&context->decoder, byte, first_byte, context->log),
                          obs_store, eph_store);
}

// False (with a warning) when the current header's time status is UNKNOWN.
bool CheckTimeStatus(const MessageHeader& header, const LogSink& log);

// Books the decoded RAWEPHEM in KTR_EPH_INFO (and an anti-spoofing flag in
// KTR_OBS_INFO); true when its IODC is new for the satellite.
bool NoteEphemeris(const EphemerisRecord& ephemeris, KTR_EPH_INFO* eph_info,
                   KTR_OBS_INFO* obs_info);

}  // namespace zodadoz
