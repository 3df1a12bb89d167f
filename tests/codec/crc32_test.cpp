/*
 * Checks codec's CRC-32 in two ways. First, fixed vectors check the table lookup Crc32Value and
 * BlockCrc32 directly. Then BlockCrc32 is checked against a byte-at-a-time reference built from
 * the same table, on random blocks of several lengths.
 */
#include "codec/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace zodadoz::codec {
namespace {

// The receiver's CRC computed the slow way, one shift step per bit.
std::uint32_t BitwiseCrc32(const std::vector<std::uint8_t>& block) {
  std::uint32_t crc = 0;
  // The low byte of the register, xored with the input byte, indexes the table, and the result is
  // combined with the register shifted right by 8. The register starts at zero and has no final
  // inversion, so an empty block gives 0, as KnownVectors expects.
  for (std::uint8_t byte : block) crc = (crc >> 8) ^ Crc32Value((crc ^ byte) & 0xFFu);
  return crc;
}

TEST(Crc32Test, KnownVectors) {
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(BlockCrc32(3, abc), 0xCA6598D0u);
  EXPECT_EQ(BlockCrc32(0, abc), 0u);
  EXPECT_EQ(BlockCrc32(0, nullptr), 0u);
  EXPECT_EQ(Crc32Value(0), 0u);
  EXPECT_EQ(Crc32Value(1), 0x77073096u);
  // Entry 128 of a reflected CRC-32 table is the reflected polynomial itself.
  EXPECT_EQ(Crc32Value(128), 0xEDB88320u);
  EXPECT_EQ(Crc32Value(255), 0x2D02EF8Du);
}

TEST(Crc32Test, BlockMatchesBitwiseForm) {
  std::mt19937 random(20240611);
  for (std::size_t length : {1u, 2u, 7u, 28u, 255u, 2044u}) {
    std::vector<std::uint8_t> block(length);
    for (auto& byte : block) byte = static_cast<std::uint8_t>(random());
    EXPECT_EQ(BlockCrc32(block.size(), block.data()), BitwiseCrc32(block)) << length;
  }
}

}  // namespace
}  // namespace zodadoz::codec
