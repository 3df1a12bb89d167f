/*
 * Builds the receiver's raw bytes. EncodeHeader writes the 28 header bytes in field order,
 * AppendFrame wraps a body with header and CRC, EncodeFrame does so into a fresh buffer,
 * ResealFrame recomputes a frame's CRC, and EncodeLeadingBlock fills the fixed block.
 */
#include "codec/frame_encoder.h"

#include "codec/crc32.h"
#include "codec/frame_layout.h"

namespace zodadoz::codec {

Bytes EncodeHeader(const FrameHeaderFields& h, std::uint16_t body_length) {
  Bytes out;
  out.reserve(kHeaderLength);
  PutU8(&out, kSync1);
  PutU8(&out, kSync2);
  PutU8(&out, kSync3);
  PutU8(&out, kHeaderLength);
  PutU16(&out, h.message_id);
  PutU8(&out, h.message_type);
  PutU8(&out, h.port_address);
  PutU16(&out, body_length);
  PutU16(&out, h.sequence);
  PutU8(&out, h.idle_time);
  PutU8(&out, h.time_status);
  PutU16(&out, h.gps_week);
  PutU32(&out, h.gps_milliseconds);
  PutU32(&out, h.receiver_status);
  PutU16(&out, h.reserved);
  PutU16(&out, h.receiver_sw_version);
  return out;
}

void AppendFrame(Bytes* out, const FrameHeaderFields& header, const Bytes& body) {
  const std::size_t start = out->size();
  const Bytes head = EncodeHeader(header, static_cast<std::uint16_t>(body.size()));
  out->insert(out->end(), head.begin(), head.end());
  out->insert(out->end(), body.begin(), body.end());
  // The CRC covers sync, header and body from `start`, so frames already in `out` stay outside it.
  PutU32(out, BlockCrc32(out->size() - start, out->data() + start));
}

Bytes EncodeFrame(const FrameHeaderFields& header, const Bytes& body) {
  Bytes out;
  AppendFrame(&out, header, body);
  return out;
}

void ResealFrame(Bytes* frame) {
  // The final four bytes hold the old CRC; everything before them is covered, and the new value
  // overwrites them least significant byte first.
  const std::size_t covered = frame->size() - kCrcLength;
  const std::uint32_t crc = BlockCrc32(covered, frame->data());
  for (std::size_t i = 0; i < kCrcLength; ++i) {
    (*frame)[covered + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
}

Bytes EncodeLeadingBlock(const LeadingBlockFields& f) {
  // The block starts zeroed, so short or unset text fields stay zero-filled.
  Bytes out(kLeadingBlockSize, 0);
  SetText(&out, kLeadAgencyOffset, f.agency, kLeadAgencySize);
  SetText(&out, kLeadObserverOffset, f.observer, kLeadObserverSize);
  SetText(&out, kLeadOtherTextOffset, f.other_text, kLeadOtherTextSize);
  SetText(&out, kLeadModelOffset, f.model, kLeadModelSize);
  SetText(&out, kLeadTailOffset, f.tail, kLeadTailSize);
  return out;
}

}  // namespace zodadoz::codec
