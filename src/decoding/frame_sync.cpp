/*
 * Turns a byte stream into checked frames, one byte at a time, and hands each good frame to its
 * message decoder. After a reset a fixed-size leading block is collected and split first; the
 * state machine then hunts for the three sync bytes, checks the header length byte, gathers header
 * and body into sync.frame and reads the CRC that follows. A CRC that matches sends the frame
 * through the message kind table to a decoder. The header in DecoderState is shared by every step
 * and keeps the last frame's values after it ends. TakeFrameBytes may copy header and body bytes
 * in bulk between calls to FeedByte.
 */
#include "decoding/frame_sync.h"

#include <cstring>

#include "base/diagnostics.h"
#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "decoding/auxiliary_messages.h"
#include "decoding/decoder_state.h"
#include "decoding/rangecmp.h"
#include "decoding/rawephem.h"

namespace zodadoz {

namespace {

using codec::kHeaderLength;

// Copies `size` bytes of the leading block into a text field and ends it.
void CopyLeadText(char* field, const std::uint8_t* bytes, std::size_t size) {
  // Copies all size bytes, zeros included, so field must hold size + 1 bytes for the terminator
  // written after them.
  std::memcpy(field, bytes, size);
  field[size] = '\0';
}

void SplitLeadingBlock(const std::uint8_t* lead, LeadingBlock* block) {
  CopyLeadText(block->lead_text, lead + codec::kLeadTextOffset, codec::kLeadTextSize);
  block->lead_byte_60 = lead[codec::kLeadByte60Offset];
  // The model name is zero-terminated inside its seven bytes when shorter.
  const std::uint8_t* model = lead + codec::kLeadModelOffset;
  std::size_t model_length = 0;
  while (model_length < codec::kLeadModelSize && model[model_length] != 0) ++model_length;
  // Clearing the whole field before copying leaves every byte after a short model name zero.
  std::memset(block->lead_model, 0, sizeof block->lead_model);
  std::memcpy(block->lead_model, model, model_length);
  std::memcpy(block->lead_bytes_68, lead + codec::kLeadBytes68Offset, codec::kLeadBytes68Size);
  CopyLeadText(block->lead_tail, lead + codec::kLeadTailOffset, codec::kLeadTailSize);
}

void DecodeHeader(const std::uint8_t* frame, MessageHeader* header) {
  // Reads every header field at its fixed offset, including the header length that OnHeaderLength
  // already stored.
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
// nothing the library uses. False when the decoder refused the message.
bool RunDecoder(std::uint16_t id, DecoderState* decoder, const LogSink& log) {
  const std::uint8_t* frame = decoder->sync.frame;
  DecodedMessages& messages = decoder->messages;
  // TIME, FILEHDR and SITEDEF fall to the default and count as decoded; only RAWEPHEM, RANGE and
  // RANGECMP can refuse a frame, and RANGE gets no output to fill.
  switch (id) {
    case codec::kIonUtc:
      DecodeIonUtc(frame, &messages.ionutc);
      return true;
    case codec::kVersion:
      DecodeVersion(frame, &messages.version, log);
      return true;
    case codec::kRawEphem:
      return DecodeRawEphem(frame, decoder->header, &messages.ephemeris, log);
    case codec::kBestPos:
      DecodeBestPos(frame, &messages.bestpos);
      return true;
    case codec::kRange:
      return DecodeRange(frame, log);
    case codec::kRangeCmp:
      return DecodeRangeCmp(frame, &messages.observations, log);
    case codec::kGroupDef:
      DecodeGroupDef(frame, &messages.groupdef, log);
      return true;
    case codec::kProjectDef:
      DecodeProjectDef(frame, &messages.projectdef);
      return true;
    default:
      return true;
  }
}

FeedResult Dispatch(DecoderState* decoder, const LogSink& log) {
  const MessageHeader& header = decoder->header;
  const codec::MessageKind* kind = codec::FindMessageKind(header.message_id);
  // A frame with a good CRC but an unknown ID is logged and still reported as a frame, so the
  // stream goes on; it reaches no decoder.
  if (kind == nullptr) {
    LogDiagnostic(log, "Warning: Unknown message ID (%d)\n", header.message_id);
    return FeedResult::kFrame;
  }
  // The same largest-body constants size the local body buffers in auxiliary_messages.cpp; a
  // longer body is refused before any decoder runs.
  if (header.message_length > kind->largest_body) {
    LogDiagnostic(log, "Warning: %s (%d) is bigger than %d\n", kind->name, header.message_length,
                  static_cast<int>(kind->largest_body));
    return FeedResult::kFailed;
  }
  return RunDecoder(header.message_id, decoder, log) ? FeedResult::kFrame : FeedResult::kFailed;
}

// The CRC covers the sync bytes, the header and the body.
void StartCrc(FrameSyncState* sync, const MessageHeader& header) {
  // Computed as soon as the body is complete, before any CRC byte arrives; header_length counts
  // the sync bytes, since frame[0] holds sync1.
  sync->computed_crc =
      codec::BlockCrc32(std::size_t{header.header_length} + header.message_length, sync->frame);
  sync->crc_count = 0;
  sync->state = SyncState::kCrc;
}

FeedResult OnHunt(std::uint8_t byte, DecoderState* decoder, const LogSink& log) {
  FrameSyncState& sync = decoder->sync;
  // The leading block comes from the first bytes after a reset, before any sync is sought, and
  // kLeadingBlock is returned once, when it is full.
  if (!sync.lead_complete) {
    sync.lead[sync.lead_count++] = byte;
    if (sync.lead_count < codec::kLeadingBlockSize) return FeedResult::kConsumed;
    sync.lead_complete = true;
    SplitLeadingBlock(sync.lead, &decoder->messages.leading_block);
    return FeedResult::kLeadingBlock;
  }
  // Every byte before sync1 is logged on its own and dropped.
  if (byte != codec::kSync1) {
    LogDiagnostic(log, "Warning: missing sync1 (%02x)\n", byte);
    return FeedResult::kConsumed;
  }
  // A fresh header and a zeroed frame leave nothing of an earlier frame beyond this one's end;
  // header_count 1 counts the sync byte just stored.
  decoder->header = MessageHeader{};
  std::memset(sync.frame, 0, sizeof sync.frame);
  sync.frame[0] = byte;
  sync.header_count = 1;
  sync.state = SyncState::kSync1;
  return FeedResult::kConsumed;
}

// Sync 2 and sync 3: the byte must match, otherwise the hunt starts again
// with the next byte.
FeedResult OnSyncByte(std::uint8_t byte, std::uint8_t expected, SyncState next, const char* warning,
                      FrameSyncState* sync, const LogSink& log) {
  if (byte != expected) {
    sync->state = SyncState::kHunt;
    LogDiagnostic(log, warning, byte);
    return FeedResult::kConsumed;
  }
  sync->frame[sync->header_count++] = byte;
  sync->state = next;
  return FeedResult::kConsumed;
}

FeedResult OnHeaderLength(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  decoder->header.header_length = byte;
  // A wrong header length sends the state back to hunting without a warning; the byte stays in
  // header.header_length.
  if (byte != kHeaderLength) {
    sync.state = SyncState::kHunt;
    return FeedResult::kConsumed;
  }
  sync.frame[sync.header_count++] = byte;
  sync.state = SyncState::kHeader;
  return FeedResult::kConsumed;
}

FeedResult OnHeader(std::uint8_t byte, DecoderState* decoder, const LogSink& log) {
  FrameSyncState& sync = decoder->sync;
  sync.frame[sync.header_count++] = byte;
  // The header ends when the count, which includes the three sync bytes and the length byte,
  // reaches header_length.
  if (sync.header_count < decoder->header.header_length) return FeedResult::kConsumed;
  DecodeHeader(sync.frame, &decoder->header);
  const MessageHeader& header = decoder->header;
  // Checked before any body byte is stored: the frame is reported failed and hunting starts again.
  if (header.message_length > codec::kMaxMessageLength) {
    sync.state = SyncState::kHunt;
    LogDiagnostic(log, "Warning: MSG Length (%d) is bigger than %d\n", header.message_length,
                  static_cast<int>(codec::kMaxMessageLength));
    return FeedResult::kFailed;
  }
  sync.body_count = 0;
  // With an empty body OnBody never runs, so the CRC is started here.
  if (header.message_length == 0) {
    StartCrc(&sync, header);
  } else {
    sync.state = SyncState::kBody;
  }
  return FeedResult::kConsumed;
}

FeedResult OnBody(std::uint8_t byte, DecoderState* decoder) {
  FrameSyncState& sync = decoder->sync;
  const MessageHeader& header = decoder->header;
  // Body bytes follow the header directly; the last one triggers the CRC over the whole frame so
  // far.
  sync.frame[header.header_length + sync.body_count++] = byte;
  if (sync.body_count == header.message_length) StartCrc(&sync, header);
  return FeedResult::kConsumed;
}

FeedResult OnCrc(std::uint8_t byte, DecoderState* decoder, const LogSink& log) {
  FrameSyncState& sync = decoder->sync;
  const MessageHeader& header = decoder->header;
  const std::size_t crc_offset = std::size_t{header.header_length} + header.message_length;
  sync.frame[crc_offset + sync.crc_count++] = byte;
  if (sync.crc_count < codec::kCrcLength) return FeedResult::kConsumed;
  // Back to hunting before the check, so the next byte starts a new search whatever the outcome.
  sync.state = SyncState::kHunt;
  // The received CRC sits right after the body, at header_length + message_length.
  const std::uint32_t received = codec::ReadU32(sync.frame + crc_offset);
  if (received != sync.computed_crc) {
    // Worded as it always was: hosts match this text (see diagnostics.h).
    LogDiagnostic(log, "Warning: CRC is not match, cal crc = %08x: rec crc = %08x\n",
                  sync.computed_crc, received);
    return FeedResult::kFailed;
  }
  return Dispatch(decoder, log);
}

// Copies up to `count` bytes to `destination`, keeping back the last of the
// `missing` bytes.
std::size_t TakeShortOfLast(const std::uint8_t* bytes, std::size_t count, std::size_t missing,
                            std::uint8_t* destination) {
  // With one byte or none missing nothing is copied, so the byte that completes the header or body
  // always goes through FeedByte.
  if (missing <= 1) return 0;
  // With missing 10, a count of 50 takes 9 bytes and a count of 3 takes 3.
  const std::size_t taken = count < missing - 1 ? count : missing - 1;
  std::memcpy(destination, bytes, taken);
  return taken;
}

}  // namespace

// In the header or body state, copies what it can and returns the count, leaving the last byte to
// FeedByte, whose handler decodes the header or starts the CRC; in any other state it takes
// nothing.
std::size_t TakeFrameBytes(DecoderState* decoder, const std::uint8_t* bytes, std::size_t count) {
  FrameSyncState& sync = decoder->sync;
  const MessageHeader& header = decoder->header;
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

FeedResult FeedByte(DecoderState* decoder, std::uint8_t byte, bool first_byte, const LogSink& log) {
  FrameSyncState& sync = decoder->sync;
  // A first byte starts a new decode: the leading block is collected again and any frame in
  // progress is dropped.
  if (first_byte) {
    std::memset(sync.lead, 0, sizeof sync.lead);
    sync.lead_count = 0;
    sync.lead_complete = false;
    sync.state = SyncState::kHunt;
  }
  switch (sync.state) {
    case SyncState::kHunt:
      return OnHunt(byte, decoder, log);
    case SyncState::kSync1:
      return OnSyncByte(byte, codec::kSync2, SyncState::kSync2, "Warning: missing sync2 (%02x)\n",
                        &sync, log);
    case SyncState::kSync2:
      return OnSyncByte(byte, codec::kSync3, SyncState::kSync3, "Warning: missing sync3 (%02x)\n",
                        &sync, log);
    case SyncState::kSync3:
      return OnHeaderLength(byte, decoder);
    case SyncState::kHeader:
      return OnHeader(byte, decoder, log);
    case SyncState::kBody:
      return OnBody(byte, decoder);
    case SyncState::kCrc:
      return OnCrc(byte, decoder, log);
  }
  // Reached only for a state outside the listed ones.
  return FeedResult::kConsumed;
}

}  // namespace zodadoz
