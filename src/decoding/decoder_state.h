// Everything the decoder keeps between bytes and between messages. The
// decoded message records survive a context reset: each is read only when its
// message was counted in the current call.
#pragma once

#include "decoding/frame_sync.h"
#include "decoding/messages.h"

namespace zodadoz {

struct DecoderState {
  FrameSyncState sync;
  MessageHeader header;
  LeadingBlock leading_block;
  ObservationSet observations;
  EphemerisRecord ephemeris;
  IonUtcMessage ionutc;
  BestPosMessage bestpos;
  VersionInfo version;
  GroupDefinition groupdef;
  ProjectDefinition projectdef;
};

}  // namespace zodadoz
