// Little-endian and big-endian field writers: the inverse of byte_readers.h,
// used by the encoders of frames and message bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "codec/byte_readers.h"

namespace zodadoz::codec {

using Bytes = std::vector<std::uint8_t>;

inline void PutU8(Bytes* out, std::uint8_t v) { out->push_back(v); }

inline void PutU16(Bytes* out, std::uint16_t v) {
  out->push_back(static_cast<std::uint8_t>(v));
  out->push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutU32(Bytes* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline void PutI32(Bytes* out, std::int32_t v) { PutU32(out, static_cast<std::uint32_t>(v)); }

inline void PutDouble(Bytes* out, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, static_cast<std::uint32_t>(bits));
  PutU32(out, static_cast<std::uint32_t>(bits >> 32));
}

inline void PutFloat(Bytes* out, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(out, bits);
}

// A text field of exactly `size` bytes: the text cut to size, zero-filled.
inline void PutText(Bytes* out, std::string_view text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    out->push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// Writers into a body already sized, at a field's offset.
inline void SetU32(Bytes* out, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void SetI32(Bytes* out, std::size_t offset, std::int32_t v) {
  SetU32(out, offset, static_cast<std::uint32_t>(v));
}

inline void SetDouble(Bytes* out, std::size_t offset, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  SetU32(out, offset, static_cast<std::uint32_t>(bits));
  SetU32(out, offset + 4, static_cast<std::uint32_t>(bits >> 32));
}

inline void SetFloat(Bytes* out, std::size_t offset, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  SetU32(out, offset, bits);
}

// A text field of `size` bytes at `offset`: the text cut to size, the rest
// left as it is (zero in a fresh body).
inline void SetText(Bytes* out, std::size_t offset, std::string_view text, std::size_t size) {
  for (std::size_t i = 0; i < size && i < text.size(); ++i) {
    (*out)[offset + i] = static_cast<std::uint8_t>(text[i]);
  }
}

// `value` cut to the field's width and moved to its place in the group.
inline std::uint64_t PlaceField(std::uint64_t value, BitField field) {
  return (value & ((std::uint64_t{1} << field.width) - 1)) << field.first_bit;
}

// Writes the low `width` bits of `value` into a big-endian bit string at bit
// `first_bit` (counted from the most significant bit of bytes[0]).
inline void WriteBitsBE(std::uint8_t* bytes, int first_bit, int width, std::uint64_t value) {
  for (int i = 0; i < width; ++i) {
    const int bit = first_bit + i;
    const bool set = ((value >> (width - 1 - i)) & 1u) != 0;
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
    if (set) {
      bytes[bit / 8] |= mask;
    } else {
      bytes[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
  }
}

inline void WriteField(std::uint8_t* subframe, SubframeField field, std::uint64_t steps) {
  WriteBitsBE(subframe, field.first_bit, field.width, steps);
}

}  // namespace zodadoz::codec
