// RANGECMP (packed observations) and RANGE decoding.
#pragma once

#include <cstdint>

#include "decoding/messages.h"

namespace zodadoz {

ChannelStatus DecodeChannelStatus(std::uint32_t word);
float PsrStdFromCode(unsigned code);

// `frame` is the whole frame buffer (header first, body at header_length).
// Both return 0, or -1 when the message claims more than 33 observations.
int DecodeRangeCmp(const std::uint8_t* frame, ObservationSet* set);
int DecodeRange(const std::uint8_t* frame);

}  // namespace zodadoz
