#include "compact_rinex_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "compression_error.h"
#include "stream_helpers.h"

namespace zodadoz::compression {
namespace {

using testing::Compress;
using testing::Restore;
using testing::WithoutTrailingBlanks;

// One RINEX observation field: the value right-aligned in 14 columns (blank
// when empty), the loss-of-lock and signal-strength characters.
std::string Obs(const std::string& value, char loss_of_lock = ' ', char strength = ' ') {
  return std::string(14 - value.size(), ' ') + value + loss_of_lock + strength;
}
const std::string kBlank(16, ' ');
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

const std::string kRinex2Header =
    "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\n"
    "     3    L1    C1    S1                                    # / TYPES OF OBSERV \n"
    "                                                            END OF HEADER       \n";

// Four epochs that show, line by line, what the format does: satellites new,
// continued, absent and back; a blank observation; flags appearing, changing
// and disappearing; the clock offset present, changing, absent; first,
// second and third differences.
std::string SmallRinex2() {
  return kRinex2Header + " 26  3  1  0  0  0.0000000  0  2G01G02\n" + Obs("1000.000", ' ', '7') +
         Obs("2000.500") + Obs("45.250") + "\n" + Obs("-500.000", '1', '6') + kBlank +
         Obs("40.000") + "\n" + " 26  3  1  0  0  1.0000000  0  3G01G02G03" + Blanks(27) +
         " 0.000123456\n" + Obs("1010.000", ' ', '7') + Obs("2001.000") + Obs("45.250") + "\n" +
         Obs("-490.000", ' ', '6') + Obs("3000.000") + Obs("40.000") + "\n" +
         Obs("7.000", ' ', '5') + kBlank + kBlank + "\n" +
         " 26  3  1  0  0  2.0000000  0  2G01G03" + Blanks(30) + " 0.000123460\n" +
         Obs("1030.000", ' ', '8') + Obs("2001.500") + Obs("45.000") + "\n" +
         Obs("8.500", ' ', '5') + Obs("100.000") + kBlank + "\n" +
         " 26  3  1  0  0  3.0000000  0  3G01G02G03\n" + Obs("1070.000", ' ', '8') +
         Obs("2002.000") + Obs("45.000") + "\n" + Obs("-480.000", ' ', '6') + Obs("3010.000") +
         Obs("40.000") + "\n" + kBlank + Obs("100.500") + kBlank + "\n";
}

TEST(CompactRinexWriter, WritesRinex2AsTheFormatDescribes) {
  const std::string expected =
      "1.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\n"
      "zodadoz test                            01-Mar-26 00:00     CRINEX PROG / DATE\n" +
      kRinex2Header +
      // The first epoch in full, '&' in its first column; no clock offset.
      "&26  3  1  0  0  0.0000000  0  2G01G02\n"
      "\n"
      // Arcs start with the order and the value; flags against blanks.
      "3&1000000 3&2000500 3&45250  7\n"
      "3&-500000  3&40000 16\n" +
      // The second: seconds, count and a satellite appended; a clock arc.
      Blanks(17) + "1" + Blanks(13) + "3" + Blanks(6) + "G03\n" +
      "3&123456\n"
      "10000 500 0\n"
      // C1 was blank: a new arc. The loss-of-lock flag went blank: '&'.
      "10000 3&3000000 0 &\n"
      "3&7000    5\n" +
      // The third: G02 dropped out, the list shrinks ('&&&').
      Blanks(17) + "2" + Blanks(13) + "2" + Blanks(5) + "3&&&\n" +
      "4\n"
      "10000 0 -250  8\n"
      "1500 3&100000\n" +
      // The fourth: no clock offset (empty line); G02 is back with new arcs;
      // G03's L1 is blank and so are its flags.
      Blanks(17) + "3" + Blanks(13) + "3" + Blanks(5) + "2G03\n" +
      "\n"
      "10000 0 500\n"
      "3&-480000 3&3010000 3&40000  6\n"
      " 500   &\n";
  const std::string compact = Compress(SmallRinex2());
  EXPECT_EQ(compact, expected);
  EXPECT_EQ(Restore(compact), WithoutTrailingBlanks(SmallRinex2()));
}

TEST(CompactRinexWriter, WritesRinex3AsTheFormatDescribes) {
  const std::string header =
      "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
      "G    2 C1C L1C                                              SYS / # / OBS TYPES \n"
      "E    1 C1X                                                  SYS / # / OBS TYPES \n"
      "                                                            END OF HEADER       \n";
  const std::string rinex = header +
                            "> 2026 03 01 00 00  0.0000000  0  2      -0.000012345678\n"
                            "G05" +
                            Obs("20000000.000", ' ', '7') + Obs("105000000.000", '1', '7') + "\n" +
                            "E11" + Obs("25000000.000") + "\n" +
                            "> 2026 03 01 00 00  1.0000000  0  2\n"
                            "G05" +
                            Obs("20000001.000", ' ', '7') + Obs("", ' ', '5') + "\n" + "E11" +
                            Obs("25000002.000") + "\n";
  const std::string expected =
      "3.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\n"
      "zodadoz test                            01-Mar-26 00:00     CRINEX PROG / DATE\n" +
      header +
      // 41 columns, then the satellites; the clock offset in 1e-12 s.
      "> 2026 03 01 00 00  0.0000000  0  2      G05E11\n"
      "3&-12345678\n"
      "3&20000000000 3&105000000000  717\n"
      "3&25000000000\n" +
      Blanks(20) + "1\n" +
      "\n"
      // A blank observation keeps its own flags in 3.0.
      "1000    &5\n"
      "2000\n";
  const std::string compact = Compress(rinex);
  EXPECT_EQ(compact, expected);
  EXPECT_EQ(Restore(compact), WithoutTrailingBlanks(rinex));
}

TEST(CompactRinexWriter, StartsAnEpochOverAfterAnEvent) {
  const std::string rinex =
      kRinex2Header + " 26  3  1  0  0  0.0000000  0  1G01\n" + Obs("1000.000") + "\n" +
      " 26  3  1  0  0  0.5000000  3  2\n"
      "NEW SITE                                                    MARKER NAME\n"
      "                                                            END OF HEADER\n"
      " 26  3  1  0  0  1.0000000  0  1G01\n" +
      Obs("1001.000") + "\n";
  const std::string compact = Compress(rinex);
  const std::string data = compact.substr(compact.find("END OF HEADER       \n") + 21);
  EXPECT_EQ(data,
            "&26  3  1  0  0  0.0000000  0  1G01\n"
            "\n"
            "3&1000000\n"
            // The event in full with its records as they are, no clock line.
            "&26  3  1  0  0  0.5000000  3  2\n"
            "NEW SITE                                                    MARKER NAME\n"
            "                                                            END OF HEADER\n"
            // Then everything starts over.
            "&26  3  1  0  0  1.0000000  0  1G01\n"
            "\n"
            "3&1001000\n");
  EXPECT_EQ(Restore(compact), WithoutTrailingBlanks(rinex));
}

// A jump across the whole F14.3 range gives a first difference that no
// field could hold: the arc starts again with the value itself.
TEST(CompactRinexWriter, StartsAnArcAgainWhereADifferenceWouldNotFit) {
  std::string rinex = kRinex2Header;
  const char* const values[] = {"9999999999.999", "9999999999.990", "-999999999.999",
                                "-999999999.990"};
  for (int t = 0; t < 4; ++t) {
    rinex +=
        " 26  3  1  0  0  " + std::to_string(t) + ".0000000  0  1G01\n" + Obs(values[t]) + "\n";
  }
  const std::string compact = Compress(rinex);
  const std::string data = compact.substr(compact.find("END OF HEADER       \n") + 21);
  EXPECT_EQ(data, "&26  3  1  0  0  0.0000000  0  1G01\n\n3&9999999999999\n" + Blanks(17) +
                      "1\n\n-9\n" + Blanks(17) + "2\n\n3&-999999999999\n" + Blanks(17) +
                      "3\n\n9\n");
  EXPECT_EQ(Restore(compact), WithoutTrailingBlanks(rinex));
}

// Event epochs of every kind come back with their records, RINEX 2 cycle-slip
// records over two lines per satellite included.
TEST(CompactRinexWriter, CarriesEventEpochsOfEveryKind) {
  std::string types7 =
      "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\n"
      "     7    L1    C1    L2    P2    D1    S1    S2            # / TYPES OF OBSERV\n"
      "                                                            END OF HEADER\n";
  const std::string record = Obs("1.000") + Obs("2.000") + Obs("3.000") + Obs("4.000") +
                             Obs("5.000") + "\n" + Obs("6.000") + Obs("7.000") + "\n";
  const std::string rinex2 =
      types7 + " 26  3  1  0  0  0.0000000  0  1G01\n" + record +
      " 26  3  1  0  0  0.5000000  6  2G01G02\n" + record + record +
      "                            4  1\n"
      "     6    L1    C1    L2    P2    D1    S1                  # / TYPES OF OBSERV\n" +
      " 26  3  1  0  0  1.0000000  5  0\n" + " 26  3  1  0  0  2.0000000  0  1G01\n" +
      Obs("1.000") + Obs("2.000") + Obs("3.000") + Obs("4.000") + Obs("5.000") + "\n" +
      Obs("6.000") + "\n";
  const std::string rinex3 =
      "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
      "G    1 C1C                                                  SYS / # / OBS TYPES\n"
      "                                                            END OF HEADER\n"
      "> 2026 03 01 00 00  0.0000000  0  1\n"
      "G01" +
      Obs("1.000") + "\n" +
      ">                              4  2\n"
      "G    2 C1C L1C                                              SYS / # / OBS TYPES\n"
      "moved                                                       COMMENT\n"
      "> 2026 03 01 00 00  1.0000000  6  1\n"
      "G01" +
      Obs("3.000") + Obs("4.000") + "\n" +
      "> 2026 03 01 00 00  1.0000000  0  1\n"
      "G01" +
      Obs("1.000") + Obs("2.000") + "\n";
  for (const std::string& rinex : {rinex2, rinex3}) {
    EXPECT_EQ(Restore(Compress(rinex)), WithoutTrailingBlanks(rinex));
  }
}

// RINEX 2 puts the clock offset on the epoch's first line; a writer that
// puts it on the last continuation line is read too, and restored to the
// first line.
TEST(CompactRinexWriter, TakesTheClockOffsetFromAContinuationLine) {
  std::string list;
  for (int prn = 1; prn <= 13; ++prn)
    list += prn < 10 ? "G0" + std::to_string(prn) : "G" + std::to_string(prn);
  std::string records;
  for (int prn = 1; prn <= 13; ++prn) records += Obs(std::to_string(prn) + ".000") + "\n";
  const std::string epoch_head = " 26  3  1  0  0  0.0000000  0 13" + list.substr(0, 36);
  const std::string rinex = kRinex2Header + epoch_head + "\n" + Blanks(32) + list.substr(36) +
                            Blanks(33) + "-0.000000123\n" + records;
  const std::string restored = Restore(Compress(rinex));
  EXPECT_EQ(restored, WithoutTrailingBlanks(kRinex2Header) + epoch_head + "-0.000000123\n" +
                          Blanks(32) + "G13\n" + WithoutTrailingBlanks(records));
}

TEST(CompactRinexWriter, RefusesTextItCannotCarry) {
  const std::string epoch = " 26  3  1  0  0  0.0000000  0  1G01\n";
  struct Case {
    std::string rinex;
    const char* message;
  } const cases[] = {
      {"", "no RINEX text"},
      {"     2.11           NAVIGATION DATA     G (GPS)             RINEX VERSION / TYPE\n",
       "line 1: not the version line"},
      {"     4.00           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n",
       "line 1: not the version line"},
      {kRinex2Header.substr(0, 162), "ends inside its header"},
      {kRinex2Header + epoch, "ends inside an epoch"},
      {kRinex2Header + epoch + Obs("1.0000") + "\n", "line 5: cannot read the observation"},
      {kRinex2Header + epoch + Obs("1.000") + Obs("2.000") + Obs("3.000") + Obs("4.000") + "\n",
       "line 5: more observations than the header's types"},
      {kRinex2Header + " 26  3  1  0  0  0.0000000  0  1G01G02\n",
       "line 4: more satellites listed than the epoch counts"},
      {kRinex2Header + " 26  3  1  0  0  0.0000000  0 13G01G02\n" + Blanks(32) + "G03\n",
       "line 4: fewer satellites listed than the epoch counts"},
      {kRinex2Header + " 26  3  1  0  0  0.0000000  0  2G01G01\n" + Obs("1.000") + "\n" +
           Obs("1.000") + "\n",
       "line 6: satellite G01 listed twice"},
      {kRinex2Header + "> 2026 03 01 00 00  0.0000000  0  1\n", "line 4: expected an epoch line"},
      {kRinex2Header + " 26  3  1  0  0  0.0000000  0  1G01" + Blanks(33) + " 0.12345678\n",
       "line 4: cannot read the receiver clock offset"},
      // A value not right-aligned in its field would come back moved.
      {kRinex2Header + epoch + "     1234.567 7\n", "line 5: cannot read the observation"},
      {kRinex2Header + epoch + "    1234.567\n", "line 5: cannot read the observation"},
      {kRinex2Header + epoch + Obs("", '1', '8') + "\n",
       "line 5: flags beside a blank observation"},
      {kRinex2Header + " 26  3  1  0  0  0.0000000  0  1G01" + Blanks(33) + " 0.123456789 x\n",
       "line 4: text after the receiver clock offset"},
  };
  for (const Case& c : cases) {
    try {
      Compress(c.rinex);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CompressionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zodadoz::compression
