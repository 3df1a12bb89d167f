// RANGECMP (packed observations) and RANGE decoding.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "decoding/messages.h"

namespace zodadoz {

ChannelStatus DecodeChannelStatus(std::uint32_t word);
float PsrStdFromCode(unsigned code);

// `frame` is the whole frame buffer (header first, body at header_length).
// Both are false, with a warning, when the message claims more than 33
// observations.
bool DecodeRangeCmp(const std::uint8_t* frame, ObservationSet* set, const LogSink& log);
bool DecodeRange(const std::uint8_t* frame, const LogSink& log);

}  // namespace zodadoz
