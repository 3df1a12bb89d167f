/*
 * Computes the frame CRC-32 from sixteen compile-time tables. BlockCrc32 folds sixteen bytes per
 * step, then eight, then single bytes, and Crc32Value exposes the one-byte step that builds table
 * 0.
 */
#include "codec/crc32.h"

#include <array>

#include "codec/byte_readers.h"

namespace zodadoz::codec {

namespace {

constexpr std::uint32_t ShiftEightSteps(std::uint32_t value) {
  for (int step = 0; step < 8; ++step) {
    // Each step shifts right and XORs in the reflected polynomial when the dropped bit was 1.
    value = (value & 1u) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
  }
  return value;
}

// Table k holds the CRC of a byte value followed by k zero bytes, so sixteen
// bytes are folded in one step of independent lookups instead of sixteen
// dependent ones ("slicing by sixteen"); the result is the bit-by-bit CRC.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr CrcTables MakeTables() {
  CrcTables tables{};
  for (std::uint32_t v = 0; v < 256; ++v) tables[0][v] = ShiftEightSteps(v);
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (std::size_t v = 0; v < 256; ++v) {
      const std::uint32_t previous = tables[k - 1][v];
      // Passing the entry through one more table-0 step turns "byte then k-1 zeros" into "byte
      // then k zeros".
      tables[k][v] = (previous >> 8) ^ tables[0][previous & 0xFFu];
    }
  }
  return tables;
}

constexpr CrcTables kTables = MakeTables();

}  // namespace

std::uint32_t Crc32Value(std::uint32_t value) { return ShiftEightSteps(value); }

std::uint32_t BlockCrc32(std::size_t length, const std::uint8_t* block) {
  const auto& t = kTables;
  std::uint32_t crc = 0;
  for (; length >= 16; length -= 16, block += 16) {
    // The running CRC is XORed into the first four bytes only, because it is 32 bits wide; the
    // earliest byte is furthest from the end and so uses table 15.
    const std::uint32_t a = ReadU32(block) ^ crc;
    const std::uint32_t b = ReadU32(block + 4);
    const std::uint32_t c = ReadU32(block + 8);
    const std::uint32_t d = ReadU32(block + 12);
    crc = t[15][a & 0xFFu] ^ t[14][(a >> 8) & 0xFFu] ^ t[13][(a >> 16) & 0xFFu] ^ t[12][a >> 24] ^
          t[11][b & 0xFFu] ^ t[10][(b >> 8) & 0xFFu] ^ t[9][(b >> 16) & 0xFFu] ^ t[8][b >> 24] ^
          t[7][c & 0xFFu] ^ t[6][(c >> 8) & 0xFFu] ^ t[5][(c >> 16) & 0xFFu] ^ t[4][c >> 24] ^
          t[3][d & 0xFFu] ^ t[2][(d >> 8) & 0xFFu] ^ t[1][(d >> 16) & 0xFFu] ^ t[0][d >> 24];
  }
  for (; length >= 8; length -= 8, block += 8) {
    const std::uint32_t low = ReadU32(block) ^ crc;
    const std::uint32_t high = ReadU32(block + 4);
    crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
          t[4][low >> 24] ^ t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^
          t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
  }
  // The last 0 to 7 bytes go one at a time; for length 0 no loop runs and the CRC stays 0.
  for (; length > 0; --length, ++block) crc = (crc >> 8) ^ t[0][(crc ^ *block) & 0xFFu];
  return crc;
}

}  // namespace zodadoz::codec
