/*
 * Builds long made-up RINEX files with SimulatedRinex, runs each through Compress and then
 * Restore, and expects the input back with trailing blanks removed. It also expects the compact
 * text to be under half the input's size.
 */
#include <gtest/gtest.h>

#include <string>

#include "simulated_rinex.h"
#include "stream_helpers.h"

namespace zodadoz::compression {
namespace {

using testing::Compress;
using testing::Restore;
using testing::SimulatedRinex;
using testing::SimulatedRinexOptions;
using testing::WithoutTrailingBlanks;

// Long made-up files through the writer and back through the reader: every
// line restored, up to trailing blanks.
TEST(CompactRinexRoundTrip, RestoresLongFilesLineForLine) {
  struct Case {
    const char* name;
    SimulatedRinexOptions options;
  } const cases[] = {
      {"RINEX 2, 16 satellites, 7 types", {2, 3000, 16, 7, true, true, 1}},
      {"RINEX 2, 30 satellites, 4 types", {2, 600, 30, 4, true, true, 2}},
      {"RINEX 2, 12 satellites, 5 types, no events", {2, 600, 12, 5, false, false, 3}},
      {"RINEX 3, 20 satellites of two systems", {3, 3000, 20, 6, true, true, 4}},
  };
  for (const Case& c : cases) {
    const std::string rinex = SimulatedRinex(c.options);
    const std::string compact = Compress(rinex);
    const std::string restored = Restore(compact);
    // Using == inside EXPECT_TRUE, rather than EXPECT_EQ, means a mismatch prints only the case
    // name, not both long texts.
    EXPECT_TRUE(restored == WithoutTrailingBlanks(rinex)) << c.name;
    // A 1,000,000-byte file must compress to fewer than 500,000 bytes.
    EXPECT_LT(compact.size(), rinex.size() / 2) << c.name;
  }
}

}  // namespace
}  // namespace zodadoz::compression
