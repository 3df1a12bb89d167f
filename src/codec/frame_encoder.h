// Builds what the receiver writes: the leading block and complete frames
// (sync bytes, 28-byte header, body, CRC-32).
#pragma once

#include <cstdint>
#include <string>

#include "codec/byte_writers.h"
#include "codec/leading_block_layout.h"

namespace zodadoz::codec {

struct FrameHeaderFields {
  std::uint16_t message_id = 0;
  std::uint8_t message_type = 0;
  std::uint8_t port_address = 0x20;
  std::uint16_t sequence = 0;
  std::uint8_t idle_time = 0;
  std::uint8_t time_status = 180;  // FINESTEERING; 20 is UNKNOWN
  std::uint16_t gps_week = 0;
  std::uint32_t gps_milliseconds = 0;
  std::uint32_t receiver_status = 0;
  std::uint16_t reserved = 0;
  std::uint16_t receiver_sw_version = 0;
};

// The 28 header bytes for a body of `body_length` bytes.
Bytes EncodeHeader(const FrameHeaderFields& header, std::uint16_t body_length);

// Appends sync, header, body and CRC to `out`; the header's message length is
// the body's size.
void AppendFrame(Bytes* out, const FrameHeaderFields& header, const Bytes& body);
Bytes EncodeFrame(const FrameHeaderFields& header, const Bytes& body);

// Recomputes the CRC of a complete frame in place (after its body changed).
void ResealFrame(Bytes* frame);

struct LeadingBlockFields {
  std::string agency;                      // 8 characters at offset 0
  std::string observer;                    // 8 characters at offset 8
  std::string other_text;                  // the rest of the 60-byte text, at offset 16
  std::string model = kLeadingBlockModel;  // 7 bytes at offset 61
  std::string tail;                        // 57 bytes at offset 71
};

// The 128-byte leading block.
Bytes EncodeLeadingBlock(const LeadingBlockFields& fields);

}  // namespace zodadoz::codec
