/*
 * Checks the RINEX 2.10 navigation writer. WriteNavigationHeader turns the site facts and the
 * ionosphere/UTC block into 80-column header lines. WriteNavigationRecords writes each stored
 * ephemeris as an epoch line plus seven orbit lines, and UraMetres maps the accuracy index to
 * metres. Each fixture test opens fresh outputs in SetUp, writes, and compares the lines read back
 * by NavLines with literal strings, capturing stderr to pin down the warnings. GoldenEphemeris
 * supplies one full record, which the record tests copy and change field by field.
 */
#include "rinex/navigation_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rinex/rinex_fixture.h"

namespace zodadoz::testing {
namespace {

// Builds an 80-column header line from the value padded to 60 columns and the label padded to 20.
// A value longer than 60 characters is reported by the EXPECT before resize can cut it silently.
std::string Labelled(std::string value, std::string label) {
  EXPECT_LE(value.size(), 60u) << value;
  value.resize(60, ' ');
  label.resize(20, ' ');
  return value + label;
}

// Field k (from 0) of a broadcast orbit line.
std::string OrbitField(const std::string& line, int k) { return line.substr(3 + 19 * k, 19); }

class NavigationFileTest : public RinexTest {
 protected:
  void SetUp() override { OpenOutputs(); }
};

TEST_F(NavigationFileTest, HeaderWithIonosphereUtcAndLeapSeconds) {
  KTR_IONUTC& ionutc = ionutc_;
  ionutc.ionutc_valid = 1;
  const double alpha[] = {1.1176e-08, -1.4901e-08, -5.9605e-08, 1.1921e-07};
  const double beta[] = {90112.0, -65536.0, -131072.0, 393216.0};
  std::copy(std::begin(alpha), std::end(alpha), ionutc.alpha);
  std::copy(std::begin(beta), std::end(beta), ionutc.beta);
  // The time of reference 503808.7 appears as 503808 in the DELTA-UTC line, so its fraction is
  // dropped rather than rounded up.
  ionutc.utc_a0 = 1.234567890123e4;
  ionutc.utc_a1 = -8.881784197001e-16;
  ionutc.utc_tot = 503808.7;
  // Week 800 is below 1050, so the header shows 800 + 1024 = 1824.
  ionutc.utc_week = 800;
  site_.has_leap_seconds = 1;
  site_.leap_seconds = 16;
  CapturedStream err(CapturedStream::kStderr);
  // Leap seconds are set here, so no warning is expected; the test without them shows the warning.
  WriteNavigationHeader(site_, ionutc_, &nav_file_, log_);
  EXPECT_EQ(err.Stop(), "");

  const auto lines = NavLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], Labelled("     2.10           NAVIGATION DATA", "RINEX VERSION / TYPE"));
  EXPECT_EQ(lines[1].substr(0, 40), "ZODADOZ V1.0" + std::string(28, ' '));
  EXPECT_TRUE(IsUtcStamp(lines[1].substr(40, 20))) << lines[1];
  EXPECT_EQ(lines[1].substr(60), "PGM / RUN BY / DATE ");
  EXPECT_EQ(lines[2], Labelled("", "COMMENT"));
  // Each value has four decimals in the mantissa and D as the exponent letter, so beta 393216
  // becomes 3.9322D+05.
  EXPECT_EQ(lines[3], Labelled("    1.1176D-08 -1.4901D-08 -5.9605D-08  1.1921D-07", "ION ALPHA"));
  EXPECT_EQ(lines[4], Labelled("    9.0112D+04 -6.5536D+04 -1.3107D+05  3.9322D+05", "ION BETA"));
  EXPECT_EQ(lines[5], Labelled("    1.234567890123D+04-8.881784197001D-16   503808     1824",
                               "DELTA-UTC: A0,A1,T,W"));
  EXPECT_EQ(lines[6], Labelled("    16", "LEAP SECONDS"));
  EXPECT_EQ(lines[7], Labelled("", "END OF HEADER"));
}

TEST_F(NavigationFileTest, UtcWeek) {
  ionutc_.ionutc_valid = 1;
  // A week of 0 means none was sent; receiver weeks below 1050 are the later
  // ones.
  const std::pair<std::uint16_t, std::string> cases[] = {
      {0, "        0"}, {800, "     1824"}, {1049, "     2073"}, {1050, "     1050"}};
  // Week 0 stays 0, and only nonzero weeks below 1050 get 1024 added: 1049 becomes 2073 while 1050
  // is kept.
  for (const auto& [week, text] : cases) {
    OpenOutputs();
    ionutc_.utc_week = week;
    // Stderr is captured but never checked, because with no leap seconds set each of these headers
    // also prints the leap-second warning.
    CapturedStream err(CapturedStream::kStderr);
    WriteNavigationHeader(site_, ionutc_, &nav_file_, log_);
    // Columns 51-60 of the DELTA-UTC line hold the week right-aligned in nine columns, followed by
    // one blank.
    EXPECT_EQ(NavLines()[5].substr(50, 10), text + " ") << week;
  }
}

// Default state with no valid ionosphere block and no leap seconds: only the version, program,
// comment and end lines are written, and only the leap-second warning is printed.
TEST_F(NavigationFileTest, HeaderWithoutIonosphereOrLeapSeconds) {
  CapturedStream err(CapturedStream::kStderr);
  WriteNavigationHeader(site_, ionutc_, &nav_file_, log_);
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: could not find Leap Seconds\n");
  const auto lines = NavLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], Labelled("", "COMMENT"));
  EXPECT_EQ(lines[3], Labelled("", "END OF HEADER"));
}

// Each value is distinct, so it can be located in the expected text. toc is set apart from
// ref_seconds to show that the epoch line follows ref_week and ref_seconds.
KTR_EPH_PRN_REC GoldenEphemeris() {
  KTR_EPH_PRN_REC rec{};
  rec.ref_week = 1790;
  rec.ref_seconds = 352800;  // 2014-05-01 02:00:00
  rec.receive_week = 1790;
  rec.receive_time = 345606.0;
  rec.toc = 999;  // not the epoch of the record
  rec.af0 = -1.234567890123e-04;
  rec.af1 = -1.5e-12;
  rec.af2 = 0.0;
  rec.iode_sf2 = 45;
  rec.crs = -12.5;
  rec.delta_n = 4.5e-09;
  rec.m0 = 1.0;
  rec.cuc = -6.5e-07;
  rec.e = 0.0125;
  rec.cus = 8.25e-06;
  rec.sqrt_a = 5153.625;
  rec.toe = 352800;
  rec.cic = 1.0e-07;
  rec.omega0 = -2.5;
  rec.cis = -3.0e-08;
  rec.i0 = 0.96;
  rec.crc = 250.0;
  rec.omega = 1.75;
  rec.omega_dot = -8.0e-09;
  rec.idot = 2.5e-10;
  rec.code_on_l2 = 1;
  rec.l2p_data_flag = 0;
  rec.ura_index = 1;
  rec.sv_health = 0;
  rec.tgd = -1.1641532182693e-08;
  rec.iodc = 250;
  rec.fit_flag = 1;
  return rec;
}

TEST_F(NavigationFileTest, RecordOfEightLines) {
  std::vector<KTR_EPH_PRN_REC> records = {GoldenEphemeris()};
  KTR_EPH_PRN entry{3, 1, records.data()};
  KTR_EPH store{1, 1, &entry};
  WriteNavigationRecords(&store, &nav_file_);

  // The epoch line has PRN 3 at 352800 - 345600 = 7200 s, two hours after midnight, followed by
  // af0, af1 and af2. The orbit lines have three blanks and then four 19-column fields. The sixth
  // line holds code_on_l2 1, week 1790 and L2 P flag 0. The seventh shows URA index 1 as 2.8 m.
  // The last line has only the transmission time 345606 and fit interval 14.
  const std::vector<std::string> expected = {
      " 3 14  5  1  2  0  0.0-1.234567890123D-04-1.500000000000D-12 0.000000000000D+00",
      "    4.500000000000D+01-1.250000000000D+01 4.500000000000D-09 1.000000000000D+00",
      "   -6.500000000000D-07 1.250000000000D-02 8.250000000000D-06 5.153625000000D+03",
      "    3.528000000000D+05 1.000000000000D-07-2.500000000000D+00-3.000000000000D-08",
      "    9.600000000000D-01 2.500000000000D+02 1.750000000000D+00-8.000000000000D-09",
      "    2.500000000000D-10 1.000000000000D+00 1.790000000000D+03 0.000000000000D+00",
      "    2.800000000000D+00 0.000000000000D+00-1.164153218269D-08 2.500000000000D+02",
      "    3.456060000000D+05 1.400000000000D+01",
  };
  EXPECT_EQ(NavLines(), expected);
}

// Entries in store order, and within one PRN the records in arrival order.
TEST_F(NavigationFileTest, RecordsInStoreOrderWithWeeksAccuracyAndFitIntervals) {
  KTR_EPH_PRN_REC ten_bit_week = GoldenEphemeris();
  ten_bit_week.ref_week = 700;  // week 1724, from 2013-01-20
  ten_bit_week.ref_seconds = 0;
  ten_bit_week.receive_week = 700;
  ten_bit_week.receive_time = 0.0;
  // URA index 15 is written as 0.0 m. IODC 12 with fit flag 1 gives a 6-hour fit interval, against
  // 14 for IODC 250.
  ten_bit_week.ura_index = 15;
  ten_bit_week.iodc = 12;
  KTR_EPH_PRN_REC previous_week = GoldenEphemeris();
  // The reference week is one past the receive week, so second 604796 of week 1800 is written
  // relative to week 1801 as 604796 - 604800 = -4 s.
  previous_week.ref_week = 1801;
  previous_week.receive_week = 1800;
  previous_week.receive_time = 604796.0;
  previous_week.fit_flag = 0;
  std::vector<KTR_EPH_PRN_REC> prn3 = {GoldenEphemeris()};
  std::vector<KTR_EPH_PRN_REC> prn5 = {ten_bit_week, previous_week};
  KTR_EPH_PRN entries[] = {{3, 1, prn3.data()}, {5, 2, prn5.data()}};
  KTR_EPH store{3, 2, entries};
  WriteNavigationRecords(&store, &nav_file_);

  const auto lines = NavLines();
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0].substr(0, 22), " 3 14  5  1  2  0  0.0");
  EXPECT_EQ(lines[8].substr(0, 22), " 5 13  1 20  0  0  0.0");
  // lines[13] is the sixth line of the first PRN 5 record, and its third field is the GPS week 700
  // + 1024 = 1724.
  EXPECT_EQ(OrbitField(lines[13], 2), " 1.724000000000D+03");
  EXPECT_EQ(OrbitField(lines[14], 0), " 0.000000000000D+00");  // URA index 15
  EXPECT_EQ(OrbitField(lines[15], 1), " 6.000000000000D+00");  // fit flag 1, IODC 12
  EXPECT_EQ(lines[16].substr(0, 22), " 5 14  7 17  2  0  0.0");
  EXPECT_EQ(OrbitField(lines[23], 0), "-4.000000000000D+00");  // sent 4 s before its week
  EXPECT_EQ(OrbitField(lines[23], 1), " 4.000000000000D+00");  // fit flag 0
}

// Indexes 0 to 6 rise by about a factor of √2 from 2.0 m, and 7 to 14 double from 32 m to 4096 m.
// Index 15 and anything larger, even 255, give 0.
TEST(UraMetresTest, Table) {
  const std::pair<int, double> cases[] = {
      {0, 2.0},  {1, 2.8},  {2, 4.0},     {3, 5.7},     {4, 8.0},  {5, 11.3},  {6, 16.0},
      {7, 32.0}, {8, 64.0}, {13, 2048.0}, {14, 4096.0}, {15, 0.0}, {255, 0.0},
  };
  for (const auto& [index, metres] : cases) {
    EXPECT_DOUBLE_EQ(UraMetres(static_cast<std::uint8_t>(index)), metres) << index;
  }
}

}  // namespace
}  // namespace zodadoz::testing
