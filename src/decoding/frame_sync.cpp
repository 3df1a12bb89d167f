#include "decoding/frame_sync.h"

#include <cstring>

#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "decoding/auxiliary_messages.h"
#include "decoding/rangecmp.h"
#include "decoding/rawephem.h"
#include "interface/diagnostics.h"
#include "interface/library_context.h"

namespace zodadoz {

namespace {

using codec::kHeaderLength;

// Largest body each known message can have; a longer one is a corrupt frame
// that would make its decoder read past what the receiver can send.
struct MessageLimit {
  std::uint16_t id;
  std::size_t largest_body;
  const char* warning;
};

constexpr MessageLimit kMessageLimits[] = {
    {codec::kIonUtc, codec::kMaxIonUtc, "Warning: IONUTC (%d) is bigger than %d\n"},
    {codec::kVersion, codec::kMaxVersion, "Warning: VERSION (%d) is bigger than %d\n"},
    {codec::kRawEphem, codec::kMaxRawEphem, "Warning: RAWEPHEM (%d) is bigger than %d\n"},
    {codec::kBestPos, codec::kMaxBestPos, "Warning: BESTPOS (%d) is bigger than %d\n"},
    {codec::kRange, codec::kMaxRange, "Warning: RANGE (%d) is bigger than %d\n"},
    {codec::kTime, codec::kMaxTime, "Warning: TIME (%d) is bigger than %d\n"},
    {codec::kRangeCmp, codec::kMaxRangeCmp, "Warning: RANGECMP (%d) is bigger than %d\n"},
    {codec::kFileHdr, codec::kMaxFileHdr, "Warning: FILEHDR (%d) is bigger than %d\n"},
    {codec::kGroupDef, codec::kMaxGroupDef, "Warning: GROUPDEF (%d) is bigger than %d\n"},
    {codec::kSiteDef, codec::kMaxSiteDef, "Warning: SITEDEF (%d) is bigger than %d\n"},
    {codec::kProjectDef, codec::kMaxProjectDef, "Warning: PROJECTDEF (%d) is bigger than %d\n"},
};

const MessageLimit* FindMessageLimit(std::uint16_t id) {
  for (const MessageLimit& limit : kMessageLimits) {
    if (limit.id == id) return &limit;
  }
  return nullptr;
}

// Copies `size` bytes of the leading block into a text field and ends it.
void CopyLeadText(char* field, const std::uint8_t* bytes, std::size_t size) {
  std::memcpy(field, bytes, size);
  field[size] = '\0';
}

void SplitLeadingBlock(const std::uint8_t* lead, LeadingBlock* block) {
  CopyLeadText(block->lead_text, lead, 60);
  block->lead_byte_60 = lead[60];
  // The model name is zero-terminated inside its seven bytes when shorter.
  std::size_t model_length = 0;
  while (model_length < 7 && lead[61 + model_length] != 0) ++model_length;
  std::memset(block->lead_model, 0, sizeof block->lead_model);
  std::memcpy(block->lead_model, lead + 61, model_length);
  std::memcpy(block->lead_bytes_68, lead + 68, 3);
  CopyLeadText(block->lead_tail, lead + 71, 57);
}

void DecodeHeader(const std::uint8_t* frame, MessageHeader* header) {
  header->header_length = frame[codec::kOffsetHeaderLength];
  header->message_id = codec::ReadU16(frame + codec::kOffsetMessageId);
  header->message_type = frame[codec::kOffsetMessageType];
  header->port_address = frame[codec::kOffsetPortAddress];
  header->message_length = codec::ReadU16(frame + codec::kOffsetMessageLength);
  header->sequence = codec::ReadU16(frame + codec::kOffsetSequence);
  header->idle_time = frame[codec::kOffsetIdleTime];
  header->time_status = frame[codec::kOffsetTimeStatus];
  header->gps_week = codec::ReadU16(frame + codec::kOffsetGpsWeek);
  header->gps_milliseconds = codec::ReadU32(frame + codec::kOffsetGpsMilliseconds);
  header->receiver_status = codec::ReadU32(frame + codec::kOffsetReceiverStatus);
  header->reserved = codec::ReadU16(frame + codec::kOffsetReserved);
  header->receiver_sw_version = codec::ReadU16(frame + codec::kOffsetReceiverSwVersion);
}

// Runs the decoder of a known message; TIME, FILEHDR and SITEDEF carry
// nothing the library uses.
int RunDecoder(std::uint16_t id, DecoderState* decoder) {
  const std::uint8_t* frame = decoder->sync.frame;
  switch (id) {
    case codec::kIonUtc:
      return DecodeIonUtc(frame, &decoder->ionutc);
    case codec::kVersion:
      return DecodeVersion(frame, &decoder->version);
    case codec::kRawEphem:
      return DecodeRawEphem(frame, decoder->header, &decoder->ephemeris);
    case codec::kBestPos:
      return DecodeBestPos(frame, &decoder->bestpos);
    case codec::kRange:
      return DecodeRange(frame);
    case codec::kRangeCmp:
      return DecodeRangeCmp(frame, &decoder->observations);
    case codec::kGroupDef:
      return DecodeGroupDef(frame, &decoder->groupdef);
    case codec::kProjectDef:
      return DecodeProjectDef(frame, &decoder->projectdef);
    default:
      return 0;
  }
}

int Dispatch(DecoderState* decoder) {
  const MessageHeader& header = decoder->header;
  const MessageLimit* limit = FindMessageLimit(header.message_id);
  if (limit == nullptr) {
    LogDiagnostic(kLogPrefix, "Warning: Unknown message ID (%d)\n", header.message_id);
    return kFeedFrame;
  }
  if (header.message_length > limit->largest_body) {
    LogDiagnostic(kLogPrefix, limit->warning, header.message_length,
                  static_cast<int>(limit->largest_body));
    return kFeedFailed;
  }
  return RunDecoder(header.message_id, decoder) < 0 ? kFeedFailed : kFeedFrame;
}

// The CRC covers the sync bytes, the header and the body.
void StartCrc(FrameSyncState* sync, const MessageHeader& header) {
  sync->computed_crc =
      codec::BlockCrc32(std::size_t{header.header_length} + header.message_length, sync->frame);
  sync->crc_count = 0;
  sync->state = SyncState::kCrc;
}

int OnHunt(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  if (!sync.lead_complete) {
    sync.lead[sync.lead_count++] = byte;
    if (sync.lead_count < codec::kLeadingBlockSize) return kFeedConsumed;
    sync.lead_complete = true;
    SplitLeadingBlock(sync.lead, &decoder->leading_block);
    return kFeedLeadingBlock;
  }
  if (byte != codec::kSync1) {
    LogDiagnostic(kLogPrefix, "Warning: missing sync1 (%02x)\n", byte);
    return kFeedConsumed;
  }
  decoder->header = MessageHeader{};
  std::memset(sync.frame, 0, sizeof sync.frame);
  sync.frame[0] = byte;
  sync.header_count = 1;
  sync.state = SyncState::kSync1;
  return kFeedConsumed;
}

// Sync 2 and sync 3: the byte must match, otherwise the hunt starts again
// with the next byte.
int OnSyncByte(std::uint8_t byte, std::uint8_t expected, SyncState next, const char* warning,
               FrameSyncState* sync) {
  if (byte != expected) {
    sync->state = SyncState::kHunt;
    LogDiagnostic(kLogPrefix, warning, byte);
    return kFeedConsumed;
  }
  sync->frame[sync->header_count++] = byte;
  sync->state = next;
  return kFeedConsumed;
}

int OnHeaderLength(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  decoder->header.header_length = byte;
  if (byte != kHeaderLength) {
    sync.state = SyncState::kHunt;
    return kFeedConsumed;
  }
  sync.frame[sync.header_count++] = byte;
  sync.state = SyncState::kHeader;
  return kFeedConsumed;
}

int OnHeader(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  sync.frame[sync.header_count++] = byte;
  if (sync.header_count < decoder->header.header_length) return kFeedConsumed;
  DecodeHeader(sync.frame, &decoder->header);
  const MessageHeader& header = decoder->header;
  if (header.message_length > codec::kMaxMessageLength) {
    sync.state = SyncState::kHunt;
    LogDiagnostic(kLogPrefix, "Warning: MSG Length (%d) is bigger than %d\n", header.message_length,
                  static_cast<int>(codec::kMaxMessageLength));
    return kFeedFailed;
  }
  sync.body_count = 0;
  if (header.message_length == 0) {
    StartCrc(&sync, header);
  } else {
    sync.state = SyncState::kBody;
  }
  return kFeedConsumed;
}

int OnBody(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  const MessageHeader& header = decoder->header;
  sync.frame[header.header_length + sync.body_count++] = byte;
  if (sync.body_count == header.message_length) StartCrc(&sync, header);
  return kFeedConsumed;
}

int OnCrc(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  const MessageHeader& header = decoder->header;
  const std::size_t crc_offset = std::size_t{header.header_length} + header.message_length;
  sync.frame[crc_offset + sync.crc_count++] = byte;
  if (sync.crc_count < codec::kCrcLength) return kFeedConsumed;
  sync.state = SyncState::kHunt;
  const std::uint32_t received = codec::ReadU32(sync.frame + crc_offset);
  if (received != sync.computed_crc) {
    LogDiagnostic(kLogPrefix, "Warning: CRC is not match, cal crc = %08x: rec crc = %08x\n",
                  sync.computed_crc, received);
    return kFeedFailed;
  }
  return Dispatch(decoder);
}

// Copies up to `count` bytes to `destination`, keeping back the last of the
// `missing` bytes.
std::size_t TakeShortOfLast(const std::uint8_t* bytes, std::size_t count, std::size_t missing,
                            std::uint8_t* destination) {
  if (missing <= 1) return 0;
  const std::size_t taken = count < missing - 1 ? count : missing - 1;
  std::memcpy(destination, bytes, taken);
  return taken;
}

}  // namespace

std::size_t TakeFrameBytes(const std::uint8_t* bytes, std::size_t count) {
  DecoderState& decoder = g_context.decoder;
  FrameSyncState& sync = decoder.sync;
  const MessageHeader& header = decoder.header;
  std::size_t taken = 0;
  if (sync.state == SyncState::kHeader) {
    taken = TakeShortOfLast(bytes, count, header.header_length - sync.header_count,
                            sync.frame + sync.header_count);
    sync.header_count += static_cast<std::uint32_t>(taken);
  } else if (sync.state == SyncState::kBody) {
    taken = TakeShortOfLast(bytes, count, header.message_length - sync.body_count,
                            sync.frame + header.header_length + sync.body_count);
    sync.body_count += static_cast<std::uint32_t>(taken);
  }
  return taken;
}

int FeedByte(std::uint8_t byte, bool first_byte) {
  DecoderState& decoder = g_context.decoder;
  FrameSyncState& sync = decoder.sync;
  if (first_byte) {
    std::memset(sync.lead, 0, sizeof sync.lead);
    sync.lead_count = 0;
    sync.lead_complete = false;
    sync.state = SyncState::kHunt;
  }
  switch (sync.state) {
    case SyncState::kHunt:
      return OnHunt(byte, &decoder);
    case SyncState::kSync1:
      return OnSyncByte(byte, codec::kSync2, SyncState::kSync2, "Warning: missing sync2 (%02x)\n",
                        &sync);
    case SyncState::kSync2:
      return OnSyncByte(byte, codec::kSync3, SyncState::kSync3, "Warning: missing sync3 (%02x)\n",
                        &sync);
    case SyncState::kSync3:
      return OnHeaderLength(byte, &decoder);
    case SyncState::kHeader:
      return OnHeader(byte, &decoder);
    case SyncState::kBody:
      return OnBody(byte, &decoder);
    case SyncState::kCrc:
      return OnCrc(byte, &decoder);
  }
  return kFeedConsumed;
}

}  // namespace zodadoz
