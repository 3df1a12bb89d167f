#include "codec/crc32.h"

#include <array>

namespace zodadoz::codec {

std::uint32_t Crc32Value(std::uint32_t value) {
  for (int step = 0; step < 8; ++step) {
    value = (value & 1u) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
  }
  return value;
}

namespace {

// The 256 one-byte values, so a block costs one lookup per byte instead of
// eight shift steps; the result is the same.
std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t v = 0; v < 256; ++v) table[v] = Crc32Value(v);
  return table;
}

const std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t BlockCrc32(std::size_t length, const std::uint8_t* block) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kTable[(crc ^ block[i]) & 0xFFu];
  return crc;
}

}  // namespace zodadoz::codec
