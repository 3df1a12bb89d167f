// The lower bound's CRC-32 of a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zodadoz::bench {

// CRC-32 (reflected 0xEDB88320, initial value 0, no final inversion),
// sixteen bytes per step: the fastest correct table method here, ahead of
// slicing by eight and of zlib's crc32 (whose value, with initial value
// 0xFFFFFFFF, is this one inverted) on frame-sized blocks.
class LowerBoundCrc32 {
 public:
  LowerBoundCrc32() {
    for (std::uint32_t v = 0; v < 256; ++v) {
      std::uint32_t crc = v;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
      table_[0][v] = crc;
    }
    for (int k = 1; k < 16; ++k) {
      for (int v = 0; v < 256; ++v) {
        table_[k][v] = (table_[k - 1][v] >> 8) ^ table_[0][table_[k - 1][v] & 0xFF];
      }
    }
  }

  std::uint32_t operator()(const std::uint8_t* p, std::size_t n) const {
    const auto& t = table_;
    std::uint32_t crc = 0;
    for (; n >= 16; n -= 16, p += 16) {
      const std::uint32_t a = Load32(p) ^ crc;
      const std::uint32_t b = Load32(p + 4);
      const std::uint32_t c = Load32(p + 8);
      const std::uint32_t d = Load32(p + 12);
      crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
            t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
            t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
            t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    }
    for (; n > 0; --n) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
  }

 private:
  static std::uint32_t Load32(const std::uint8_t* p) {  // the machine's order (x86-64)
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  std::uint32_t table_[16][256];
};

}  // namespace zodadoz::bench
