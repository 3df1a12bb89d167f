/*
 * Checks WriteObservationRecords, which writes each epoch of an observation store as a RINEX 2
 * epoch line followed by the observation lines of each satellite. It uses the type codes set on
 * the fixture and the site's write_doppler and clock_offset_applied flags. ObservationStoreBuilder
 * assembles epochs from a week, a second, per-PRN records made by FullRecord and an optional
 * receiver clock offset, and each test compares the lines read back. SignalStrengthDigit, which
 * turns C/N0 into the digit after each field, is checked on its own at the end.
 */
#include "rinex/observation_records.h"

#include <gtest/gtest.h>

#include <string>

#include "rinex/rinex_fixture.h"

namespace zodadoz::testing {
namespace {

// Week 1790, second 345600 is 2014-05-01 00:00:00.
constexpr std::uint32_t kWeek = 1790;
constexpr double kMay1 = 345600.0;

// The fields of FullRecord(2) with the default signal strengths (45 and
// 35 dB-Hz give the digits 7 and 3).
const std::string kL1Phase2 = " 110000002.00007";
const std::string kL1Code2 = "  21000002.00007";
const std::string kL2Phase2 = "  85000002.00003";
const std::string kL2Code2 = "  21000007.00003";
const std::string kDoppler2 = "     -1002.00000";
// An absent observation leaves all 16 columns blank, its digits included.
const std::string kAbsent(16, ' ');

class ObservationRecordsTest : public RinexTest {
 protected:
  void SetUp() override {
    OpenOutputs();
    // Four types, L1 C1 L2 P2, so each satellite fits on one 64-column line.
    SetObservationTypes({1, 3, 2, 6});
  }
};

TEST_F(ObservationRecordsTest, EpochLineAndSatelliteLines) {
  ObservationStoreBuilder builder;
  builder.AddEpoch(kWeek, kMay1, ObservationStoreBuilder::Records({2, 5, 31}));
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

  const auto lines = ObsLines();
  ASSERT_EQ(lines.size(), 4u);
  // The epoch line has a two-digit year, seconds with seven decimals, epoch flag 0 and satellite
  // count 3, then each PRN as G plus two columns. With no clock offset the line stops at column
  // 41.
  EXPECT_EQ(lines[0], " 14  5  1  0  0  0.0000000  0  3G 2G 5G31");
  EXPECT_EQ(lines[0].size(), 41u);
  EXPECT_EQ(lines[1], kL1Phase2 + kL1Code2 + kL2Phase2 + kL2Code2);
  EXPECT_EQ(lines[3].substr(0, 16), " 110000031.00007");
}

TEST_F(ObservationRecordsTest, ThirteenSatellitesContinueOnASecondLine) {
  ObservationStoreBuilder builder;
  builder.AddEpoch(kWeek, kMay1, ObservationStoreBuilder::RecordsForPrns(1, 13));
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

  const auto lines = ObsLines();
  ASSERT_EQ(lines.size(), 2u + 13u);
  EXPECT_EQ(lines[0], " 14  5  1  0  0  0.0000000  0 13G 1G 2G 3G 4G 5G 6G 7G 8G 9G10G11G12");
  // The epoch line holds 12 PRNs, and the 13th continues 32 blanks in, under the first PRN column.
  EXPECT_EQ(lines[1], std::string(32, ' ') + "G13");
  EXPECT_EQ(lines[2].substr(0, 16), " 110000001.00007");
}

// The offset stands in columns 69-80 of the last satellite line, however
// many satellites that line holds.
TEST_F(ObservationRecordsTest, ClockOffsetInColumn69) {
  site_.clock_offset_applied = 1;
  struct Case {
    int satellites;
    std::string last_line_start;
  };
  // The epoch 30 s into the day, minus the offset 0.000123457, prints as 29.9998765. With 0
  // satellites the count is 0 and the offset still goes on the epoch line; with 13 satellites it
  // goes on the continuation line.
  const Case cases[] = {
      {0, " 14  5  1  0  0 29.9998765  0  0"},
      {3, " 14  5  1  0  0 29.9998765  0  3G 1G 2G 3"},
      {12, " 14  5  1  0  0 29.9998765  0 12G 1G 2G 3G 4G 5G 6G 7G 8G 9G10G11G12"},
      {13, std::string(32, ' ') + "G13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.satellites);
    OpenOutputs();
    ObservationStoreBuilder builder;
    // Rounded to the nanosecond for the line and the corrections.
    builder.AddEpoch(kWeek, kMay1 + 30.0, ObservationStoreBuilder::RecordsForPrns(1, c.satellites),
                     0.0001234567891);
    WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

    const auto lines = ObsLines();
    // Index 1 is the continuation line when there are more than 12 satellites.
    const std::string& last = lines[c.satellites > 12 ? 1 : 0];
    EXPECT_EQ(last.size(), 80u);
    EXPECT_EQ(last.substr(0, c.last_line_start.size()), c.last_line_start);
    // The columns between the PRN list and column 69 are padded with blanks.
    EXPECT_EQ(last.substr(c.last_line_start.size(), 68 - c.last_line_start.size()),
              std::string(68 - c.last_line_start.size(), ' '));
    EXPECT_EQ(last.substr(68), " 0.000123457");
  }
}

TEST_F(ObservationRecordsTest, AppliedClockOffsetCorrectsTimeAndObservations) {
  site_.clock_offset_applied = 1;
  KTR_OBS_EPOCH_REC rec = FullRecord(2);
  // With no C/N0 the strength digits are 0, which keeps the expected fields free of the default 7
  // and 3.
  rec.has_l1_cn0 = rec.has_l2_cn0 = 0;
  rec.l1_phase = 1000000.0;
  rec.l1_pseudorange = 22000000.0;
  rec.l2_phase = 800000.0;
  rec.l2_pseudorange = 22000010.0;
  site_.write_doppler = 1;
  SetObservationTypes({1, 3, 2, 6, 7});
  ObservationStoreBuilder builder;
  builder.AddEpoch(kWeek, kMay1 + 30.0, {rec}, 0.001);
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

  const auto lines = ObsLines();
  ASSERT_EQ(lines.size(), 2u);
  // With dt 0.001 the epoch becomes 30 - 0.001 = 29.999 s. L1 phase is 1000000 - 0.001 × 1575.42e6
  // = -575420, L2 phase is 800000 - 0.001 × 1227.6e6 = -427600, and the L1 range is 22000000 -
  // 0.001 × 299792458 = 21700207.542.
  EXPECT_EQ(lines[0].substr(0, 35), " 14  5  1  0  0 29.9990000  0  1G 2");
  // Phases lose dt times their frequency, ranges dt times the speed of
  // light; the Doppler is left as measured.
  EXPECT_EQ(lines[1],
            "   -575420.00000  21700207.54200   -427600.00000  21700217.54200" + kDoppler2);
}

// The corrections use the offset as printed in columns 69-80, rounded to the
// nanosecond: the sub-nanosecond digits would move a range by 6 cm.
TEST_F(ObservationRecordsTest, CorrectionsUseTheOffsetAsPrinted) {
  site_.clock_offset_applied = 1;
  KTR_OBS_EPOCH_REC rec = FullRecord(2);
  rec.has_l1_cn0 = rec.has_l2_cn0 = 0;
  rec.l1_phase = 1000000.0;
  rec.l1_pseudorange = 22000000.0;
  rec.l2_phase = 800000.0;
  rec.l2_pseudorange = 22000010.0;
  ObservationStoreBuilder builder;
  builder.AddEpoch(kWeek, kMay1 + 30.0, {rec}, 0.0001234567891);
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

  const auto lines = ObsLines();
  ASSERT_EQ(lines.size(), 2u);
  // With the printed 0.000123457 s, the L1 phase is 1000000 - 0.000123457 × 1575.42e6 = 805503.373
  // and the L1 range is 22000000 - 0.000123457 × 299792458 = 21962988.523. The unrounded offset is
  // 2.109e-10 s smaller and would give about 0.063 m more range.
  EXPECT_EQ(lines[0].substr(68), " 0.000123457");
  EXPECT_EQ(lines[1], "    805503.37300  21962988.52300    648444.18700  21962998.52300");
}

// Removing the offset from an epoch at the very start of a week gives a time
// in the week before, not a negative time of day.
TEST_F(ObservationRecordsTest, CorrectedEpochBeforeTheWeekStartsIsInThePreviousWeek) {
  site_.clock_offset_applied = 1;
  ObservationStoreBuilder builder;
  // 0.0005 - 0.001 = -0.0005 s becomes 604800 - 0.0005 = 604799.9995 s of the previous week, shown
  // as 23:59:59.9995 of that week's last day.
  builder.AddEpoch(kWeek, 0.0005, ObservationStoreBuilder::Records({2}), 0.001);
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);
  EXPECT_EQ(ObsLines()[0].substr(0, 35), " 14  4 26 23 59 59.9995000  0  1G 2");
}

TEST_F(ObservationRecordsTest, SecondsThatRoundToSixtyStayInTheirMinute) {
  ObservationStoreBuilder builder;
  // 59.99999996 s rounds to 60.0000000 at seven decimals, and the writer keeps 23:59 instead of
  // carrying into the next minute and day.
  builder.AddEpoch(kWeek, kMay1 - 0.00000004, ObservationStoreBuilder::Records({2}));
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);
  EXPECT_EQ(ObsLines()[0], " 14  4 30 23 59 60.0000000  0  1G 2");
}

TEST_F(ObservationRecordsTest, TenBitWeekIsTakenAsTheLaterWeek) {
  ObservationStoreBuilder builder;
  // Week 766 is below 1050, so 1024 is added and the epoch matches week 1790.
  builder.AddEpoch(kWeek - 1024, kMay1, ObservationStoreBuilder::Records({2}));
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);
  EXPECT_EQ(ObsLines()[0], " 14  5  1  0  0  0.0000000  0  1G 2");
}

TEST_F(ObservationRecordsTest, AbsentFieldsAreBlank) {
  KTR_OBS_EPOCH_REC rec = FullRecord(2);
  rec.l1_phase_ok = 0;   // phase without its half cycle resolved
  rec.has_l1_cn0 = 0;    // no strength digit for the L1 code either
  rec.has_l2_phase = 0;  // phase_ok alone does not make a phase
  ObservationStoreBuilder builder;
  builder.AddEpoch(kWeek, kMay1, {rec});
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);
  // The L1 code keeps its value but gets strength digit 0 instead of 7, and the L2 code is
  // unchanged.
  EXPECT_EQ(ObsLines()[1], kAbsent + "  21000002.00000" + kAbsent + kL2Code2);
}

TEST_F(ObservationRecordsTest, LossOfLockAndAntiSpoofingIndicators) {
  struct Case {
    std::uint8_t l1_slip, l2_slip, anti_spoofing;
    char l1_phase, l2_phase, l2_code;
  };
  // A slip sets 1 on the phase of its own band. anti_spoofing 1 adds 4 to both L2 fields, while 0
  // and 2 add nothing, so an L2 slip with anti-spoofing 1 gives 5 on the L2 phase.
  const Case cases[] = {
      {0, 0, 2, '0', '0', '0'}, {1, 0, 2, '1', '0', '0'}, {0, 1, 2, '0', '1', '0'},
      {0, 0, 1, '0', '4', '4'}, {0, 1, 1, '0', '5', '4'}, {1, 1, 0, '1', '1', '0'},
  };
  std::vector<KTR_OBS_EPOCH_REC> records;
  for (const Case& c : cases) {
    KTR_OBS_EPOCH_REC rec = FullRecord(static_cast<std::uint8_t>(records.size() + 1));
    rec.l1_slip = c.l1_slip;
    rec.l2_slip = c.l2_slip;
    rec.anti_spoofing = c.anti_spoofing;
    records.push_back(rec);
  }
  ObservationStoreBuilder builder;
  builder.AddEpoch(kWeek, kMay1, records);
  WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

  const auto lines = ObsLines();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const std::string& line = lines[1 + i];
    // Columns 15, 31, 47 and 63 hold the loss-of-lock digits of the four fields.
    EXPECT_EQ(line[14], cases[i].l1_phase);
    EXPECT_EQ(line[30], '0');  // L1 code never carries one
    EXPECT_EQ(line[46], cases[i].l2_phase);
    EXPECT_EQ(line[62], cases[i].l2_code);
  }
}

// Each satellite line carries the types of the header's list, in its order.
TEST_F(ObservationRecordsTest, FieldsFollowTheAnnouncedTypes) {
  KTR_OBS_EPOCH_REC without_doppler = FullRecord(2);
  without_doppler.has_l1_doppler = 0;
  struct Case {
    const char* name;
    std::initializer_list<std::uint8_t> codes;
    bool write_doppler;
    KTR_OBS_EPOCH_REC rec;
    std::vector<std::string> lines;
  };
  // P1 (code 5) repeats the L1 code value. A measured-absent D1 stays as a blank field rather than
  // losing its column. A sixth field moves to a new line after five.
  const Case cases[] = {
      {"D1 asked for",
       {1, 3, 2, 6, 7},
       true,
       FullRecord(2),
       {kL1Phase2 + kL1Code2 + kL2Phase2 + kL2Code2 + kDoppler2}},
      {"D1 asked for, none measured",
       {1, 3, 2, 6, 7},
       true,
       without_doppler,
       {kL1Phase2 + kL1Code2 + kL2Phase2 + kL2Code2 + kAbsent}},
      {"D1 not asked for",
       {1, 3, 2, 6, 7},
       false,
       FullRecord(2),
       {kL1Phase2 + kL1Code2 + kL2Phase2 + kL2Code2}},
      {"no L1 phase in the data",
       {3, 2, 6},
       false,
       FullRecord(2),
       {kL1Code2 + kL2Phase2 + kL2Code2}},
      {"unknown codes write nothing", {1, 9, 3, 0}, false, FullRecord(2), {kL1Phase2 + kL1Code2}},
      {"a sixth type continues the line",
       {1, 3, 2, 6, 7, 5},
       true,
       FullRecord(2),
       {kL1Phase2 + kL1Code2 + kL2Phase2 + kL2Code2 + kDoppler2, kL1Code2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenOutputs();
    SetObservationTypes(c.codes);
    site_.write_doppler = c.write_doppler ? 1 : 0;
    ObservationStoreBuilder builder;
    builder.AddEpoch(kWeek, kMay1, {c.rec});
    WriteObservationRecords(builder.Store(), site_, bestpos_, &obs_file_);

    const auto lines = ObsLines();
    ASSERT_EQ(lines.size(), 1 + c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[1 + i], c.lines[i]);
  }
}

TEST(SignalStrengthDigitTest, Bands) {
  const std::pair<float, int> cases[] = {
      {0.0f, 0},  {-3.0f, 1}, {12.0f, 1},  {30.0f, 1}, {30.5f, 1}, {35.0f, 3},
      {40.0f, 5}, {45.0f, 7}, {49.99f, 9}, {50.0f, 9}, {62.0f, 9},
  };
  // Exactly 0 gives 0, while -3 through 30.5 give 1. 35, 40 and 45 give 3, 5 and 7, and from 49.99
  // upward the digit stays at 9.
  for (const auto& [cn0, digit] : cases) EXPECT_EQ(SignalStrengthDigit(cn0), digit) << cn0;
}

}  // namespace
}  // namespace zodadoz::testing
