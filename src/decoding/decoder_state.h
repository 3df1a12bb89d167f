// Everything the decoder keeps between bytes and between messages, for one
// decode.
#pragma once

#include "decoding/frame_sync.h"
#include "decoding/messages.h"

namespace zodadoz {

struct DecoderState {
  FrameSyncState sync;
  MessageHeader header;  // of the frame being read, then of the last frame
  DecodedMessages messages;
};

}  // namespace zodadoz
