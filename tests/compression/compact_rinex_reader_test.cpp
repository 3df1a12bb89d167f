/*
 * Feeds hand-written Compact RINEX through Restore. The first test checks that arcs of any order,
 * started anywhere, expand back into observation values and clock offsets. The second expects
 * every damaged input to throw a CompressionError whose text contains the expected message,
 * including the line number where the message gives one.
 */
#include "compact_rinex_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "compression_error.h"
#include "stream_helpers.h"

namespace zodadoz::compression {
namespace {

using testing::Restore;

const std::string kCrinex1 =
    "1.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\n"
    "another program                         01-Mar-26 00:00     CRINEX PROG / DATE\n"
    "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\n"
    "     1    L1                                                # / TYPES OF OBSERV\n"
    "                                                            END OF HEADER\n";

// Other compressors may choose other orders, and restart arcs when they like.
TEST(CompactRinexReader, RestoresArcsOfAnyOrder) {
  // Worked through: "1&5" starts a clock arc at 5, giving 0.000000005. "1&1000000" starts G01's L1
  // at 1000.000, with three implied decimals, and "5&-2000" starts G02 at -2.000. In the next
  // epoch the clock is 5+2=7, G01 restarts at 7.777, and G02 is -2000-10=-2010. In the third,
  // G02's order-5 arc takes a second difference: -10 plus -10 gives a first difference of -20, so
  // -2010-20=-2030.
  const std::string compact = kCrinex1 +
                              "&26  3  1  0  0  0.0000000  0  2G01G02\n"
                              "1&5\n"
                              "1&1000000\n"
                              "5&-2000\n" +
                              std::string(17, ' ') + "1\n" +
                              "2\n"
                              "3&7777\n"  // a new arc where it was not needed
                              "-10\n" +
                              std::string(17, ' ') + "2\n" +
                              "2\n"
                              "-1\n"
                              "-10\n";
  const std::string restored = Restore(compact);
  // The clock offset in columns 69-80 of the epoch's first line.
  const std::string to_clock(68 - 38, ' ');
  // The offset 14 is the length of "END OF HEADER" with its newline.
  EXPECT_EQ(restored.substr(restored.find("END OF HEADER\n") + 14),
            " 26  3  1  0  0  0.0000000  0  2G01G02" + to_clock +
                " 0.000000005\n"
                "      1000.000\n"
                "        -2.000\n"
                " 26  3  1  0  0  1.0000000  0  2G01G02" +
                to_clock +
                " 0.000000007\n"
                "         7.777\n"
                "        -2.010\n"
                " 26  3  1  0  0  2.0000000  0  2G01G02" +
                to_clock +
                " 0.000000009\n"
                "         7.776\n"
                "        -2.030\n");
}

TEST(CompactRinexReader, RefusesDamagedText) {
  const std::string epoch = "&26  3  1  0  0  0.0000000  0  1G01\n\n";
  struct Case {
    std::string compact;
    const char* message;
  } const cases[] = {
      {"", "no Compact RINEX text"},
      {"2.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\n",
       "line 1: not a Compact RINEX 1.0 or 3.0 file"},
      {kCrinex1.substr(0, 81) + "no program line\n", "line 2: expected the CRINEX PROG / DATE"},
      {kCrinex1.substr(0, 300), "ends inside its header"},
      {kCrinex1 + epoch, "ends inside an epoch"},
      {kCrinex1 + " 26  3  1  0  0  0.0000000  0  1G01\n",
       "line 6: expected an epoch line written in full"},
      {kCrinex1 + epoch + "12\n", "line 8: a difference of an observation outside an arc"},
      {kCrinex1 + epoch + "0&12\n", "line 8: cannot read the start of the arc"},
      {kCrinex1 + epoch + "3&1x\n", "line 8: cannot read the start of the arc"},
      {kCrinex1 + epoch + "3&1  12\n", "line 8: more flags than observations"},
      {kCrinex1 + epoch + "3&10000000000000\n", "line 8: an observation does not fit"},
      {kCrinex1 + "&26  3  1  0  0  0.0000000  0  1G01\n5\n",
       "line 7: a difference of the receiver clock"},
  };
  // An input that does not throw is a failure. The message is matched as a substring, so extra
  // context in what() is allowed.
  for (const Case& c : cases) {
    try {
      Restore(c.compact);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CompressionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zodadoz::compression
