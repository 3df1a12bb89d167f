// The one set of field readers every decoder uses: little-endian groups of
// the frame, big-endian bit fields of navigation subframes, signed widths.
#pragma once

#include <cstdint>
#include <cstring>

namespace zodadoz::codec {

inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t ReadU64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(ReadU32(p)) |
         (static_cast<std::uint64_t>(ReadU32(p + 4)) << 32);
}

inline std::int32_t ReadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(ReadU32(p)); }

inline double ReadDouble(const std::uint8_t* p) {
  const std::uint64_t bits = ReadU64(p);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline float ReadFloat(const std::uint8_t* p) {
  const std::uint32_t bits = ReadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A field of a little-endian group (a status word, a packed 64-bit group):
// `width` bits starting at bit `first_bit`, counted from the least
// significant bit.
struct BitField {
  int first_bit;
  int width;
};

inline std::uint64_t ReadField(std::uint64_t group, BitField field) {
  return (group >> field.first_bit) & ((std::uint64_t{1} << field.width) - 1);
}

// Two's complement value of the low `width` bits (1..63).
inline std::int64_t SignExtend(std::uint64_t value, int width) {
  const std::uint64_t sign = std::uint64_t{1} << (width - 1);
  value &= (sign << 1) - 1;
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

// Bits of a big-endian bit string (navigation subframes are sent most
// significant bit first): `width` bits (1..32) starting at bit `first_bit`,
// counted from the most significant bit of bytes[0].
inline std::uint32_t ReadBitsBE(const std::uint8_t* bytes, int first_bit, int width) {
  std::uint64_t value = 0;
  const int first_byte = first_bit / 8;
  const int last_byte = (first_bit + width - 1) / 8;
  for (int i = first_byte; i <= last_byte; ++i) value = (value << 8) | bytes[i];
  const int trailing = (last_byte + 1) * 8 - (first_bit + width);
  return static_cast<std::uint32_t>((value >> trailing) & ((std::uint64_t{1} << width) - 1));
}

inline std::int32_t ReadSignedBitsBE(const std::uint8_t* bytes, int first_bit, int width) {
  return static_cast<std::int32_t>(SignExtend(ReadBitsBE(bytes, first_bit, width), width));
}

// A field of a navigation subframe: `width` bits starting at bit
// `first_bit`, counted from the most significant bit of the subframe; one
// step of it is 2^scale_exponent of its unit; signed fields are two's
// complement.
struct SubframeField {
  int first_bit;
  int width;
  int scale_exponent;
  bool is_signed;
};

// The field's steps as an integer.
inline std::int64_t ReadSteps(const std::uint8_t* subframe, SubframeField field) {
  if (field.is_signed) return ReadSignedBitsBE(subframe, field.first_bit, field.width);
  return ReadBitsBE(subframe, field.first_bit, field.width);
}

}  // namespace zodadoz::codec
