/*
 * Checks WriteObservationHeader, which writes the RINEX observation header from three sources: the
 * site facts, the list files that map receiver and antenna types to official names and height
 * reductions, and the observation summary. It returns false when no GPS week can be found. SetUp
 * writes two small list files, points the lists at them, and sets five observation type codes and
 * the per-PRN counts; FillSite then supplies the optional site facts. Tests compare whole lines
 * or, through LinesWithLabel, only the 60-column value of each line carrying a label. The writer
 * also stores results in bestpos_ and obs_info_, which the tests read back.
 */
#include "rinex/observation_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rinex/rinex_fixture.h"

namespace zodadoz::testing {
namespace {

// Columns 1-60 of a header line from their hand-written content.
std::string Value(std::string value) {
  // A value longer than 60 characters fails here before resize cuts it, so a long expected string
  // cannot pass by being truncated.
  EXPECT_LE(value.size(), 60u) << value;
  value.resize(60, ' ');
  return value;
}

std::string Labelled(const std::string& value, std::string label) {
  label.resize(20, ' ');
  return Value(value) + label;
}

using Values = std::vector<std::string>;

// Zeroes the whole field, then copies at most N bytes. Text of N or more bytes leaves no
// terminating zero, which FillSite uses to show that the writer bounds its read.
template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Collects the value columns of each 80-column line whose label columns hold exactly label
// followed by blanks. A longer label that only starts with label is left out, and lines of other
// lengths are skipped.
std::vector<std::string> LinesWithLabel(const std::vector<std::string>& lines,
                                        const std::string& label) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.size() == 80 && line.compare(60, label.size(), label) == 0 &&
        line.find_first_not_of(' ', 60 + label.size()) == std::string::npos) {
      found.push_back(line.substr(0, 60));
    }
  }
  return found;
}

std::string RightTrimmed(std::string text) {
  // On an all-blank string find_last_not_of returns npos, and npos + 1 wraps to 0, so everything
  // is erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ObservationHeaderTest : public RinexTest {
 protected:
  void SetUp() override {
    OpenOutputs();
    // RX-A's official name has 26 letters, and the REC # line keeps only the first 20.
    WriteFile(dir_.File("receiver.lst"),
              "[RX-A]\nRECEIVER_TYPE=RX-A\nOFFICIAL_NAME=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    // The antenna entry describes a Slant height measurement whose figures turn FillSite's
    // measured 0.5 m into the 0.35 m delta H checked in EveryLineInOrder.
    WriteFile(dir_.File("antenna.lst"),
              "[ANT-A]\nOFFICIAL_NAME=ANT OFFICIAL\n"
              "ANTENNA_MEASUREMENT1=x,Slant height,S,0.3000,0.0500\n");
    UseListFiles(dir_.File("antenna.lst"), dir_.File("receiver.lst"));
    // As the expected lines show, code 1 is L1, 3 is C1, 2 is L2, 6 is P2, 7 is D1 (written only
    // with write_doppler), 5 is P1 and 4 is C2; code 9 is skipped.
    SetObservationTypes({1, 3, 2, 6, 7});
    bestpos_.wavelength_factor_l1 = 1;
    bestpos_.wavelength_factor_l2 = 1;
    KTR_OBS_INFO& info = obs_info_;
    info.has_obs = 1;
    info.first_week = info.last_week = 1790;
    info.first_seconds = 345600.0;
    info.last_seconds = 349200.5;
    info.interval = 30.0;
    info.satellite_count = 3;
    // Each counter gets its own offset, so every count line shows which counter fed each column:
    // for PRN 2 they are 102, 122, 92, 82 and 72.
    for (int prn : {2, 5, 32}) {
      info.l1_phase_count[prn] = 100 + prn;
      info.l1_code_count[prn] = 120 + prn;
      info.l2_phase_count[prn] = 90 + prn;
      info.l2_code_count[prn] = 80 + prn;
      info.l1_doppler_count[prn] = 70 + prn;
    }
    info.l1_phase_count[7] = 5;  // L1 phase without L1 code: no count line
  }

  void FillSite() {
    KTR_SITE_INFO& site = site_;
    // 25 characters, cut to 20 in the run-by columns of the program line.
    SetText(site.run_by, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    SetText(site.marker_name, std::string(61, 'M'));  // filled to the last byte
    SetText(site.marker_number, "12345");
    SetText(site.observer, "SURVEYOR");
    // 50 characters against a 40-column agency field, so the header shows only the 40 A's.
    SetText(site.agency, std::string(40, 'A') + "0123456789");
    SetText(site.receiver_number, "RN-001");
    SetText(site.receiver_type, "RX-A");
    SetText(site.receiver_version, "1.234");
    SetText(site.antenna_number, "AN-77");
    SetText(site.antenna_type, "ANT-A");
    SetText(site.antenna_measurement, "Slant height");
    site.antenna_height = 0.5;
    site.approx_x = 1234567.8912;
    site.approx_y = -2345678.1234;
    site.approx_z = 3456789.5;
    site.leap_seconds = 16;
    site.write_doppler = 1;
    site.clock_offset_applied = 1;
    site.has_run_by = site.has_observer = site.has_agency = site.has_marker_name = 1;
    site.has_marker_number = site.has_receiver_number = site.has_receiver_type = 1;
    site.has_receiver_version = site.has_antenna_number = site.has_antenna_type = 1;
    site.has_antenna_measurement = site.has_antenna_height = site.has_approx_position = 1;
    site.has_leap_seconds = 1;
  }
};

TEST_F(ObservationHeaderTest, EveryLineInOrder) {
  FillSite();
  CapturedStream err(CapturedStream::kStderr);
  // FillSite supplies each fact that the missing-facts test warns about, so nothing is printed.
  EXPECT_TRUE(WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_));
  EXPECT_EQ(err.Stop(), "");

  const auto lines = ObsLines();
  // Interval 30 prints as 30.000. The first time is second 345600 of week 1790 and the last is
  // 349200.5, one hour and half a second later. The marker name keeps 60 of the 61 M's, and the
  // counts follow the type order L1 C1 L2 P2 D1.
  const std::vector<std::string> expected = {
      Labelled("     2.10           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE"),
      "",  // PGM / RUN BY / DATE, checked below
      Labelled("", "COMMENT"),
      Labelled(std::string(60, 'M'), "MARKER NAME"),
      Labelled("12345", "MARKER NUMBER"),
      Labelled("SURVEYOR            " + std::string(40, 'A'), "OBSERVER / AGENCY"),
      Labelled("RN-001              ABCDEFGHIJKLMNOPQRST1.234", "REC # / TYPE / VERS"),
      Labelled("AN-77               ANT OFFICIAL", "ANT # / TYPE"),
      Labelled("  1234567.8912 -2345678.1234  3456789.5000", "APPROX POSITION XYZ"),
      Labelled("        0.3500        0.0000        0.0000", "ANTENNA: DELTA H/E/N"),
      Labelled("     1     1     0", "WAVELENGTH FACT L1/2"),
      Labelled("     5    L1    C1    L2    P2    D1", "# / TYPES OF OBSERV"),
      Labelled("    30.000", "INTERVAL"),
      Labelled("  2014     5     1     0     0    0.0000000     GPS", "TIME OF FIRST OBS"),
      Labelled("  2014     5     1     1     0    0.5000000     GPS", "TIME OF LAST OBS"),
      Labelled("     1", "RCV CLOCK OFFS APPL"),
      Labelled("    16", "LEAP SECONDS"),
      Labelled("     3", "# OF SATELLITES"),
      Labelled("   G 2   102   122    92    82    72", "PRN / # OF OBS"),
      Labelled("   G 5   105   125    95    85    75", "PRN / # OF OBS"),
      Labelled("   G32   132   152   122   112   102", "PRN / # OF OBS"),
      Labelled("", "END OF HEADER"),
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 1) continue;
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
  EXPECT_EQ(lines[1].substr(0, 40), "ZODADOZ V1.0        ABCDEFGHIJKLMNOPQRST");
  EXPECT_TRUE(IsUtcStamp(lines[1].substr(40, 20))) << lines[1];
  EXPECT_EQ(lines[1].substr(60), "PGM / RUN BY / DATE ");
  // The writer stores the number of announced types and the reduced antenna height in bestpos_,
  // which WriteObservationRecords also receives.
  EXPECT_EQ(bestpos_.written_obs_type_count, 5);
  EXPECT_DOUBLE_EQ(bestpos_.antenna_delta_h, 0.35);
}

TEST_F(ObservationHeaderTest, MissingFactsAreWarnedAndWrittenEmpty) {
  KTR_OBS_INFO& info = obs_info_;
  // With no observations the times come from the site's first GPS week. first_seconds 345600 from
  // SetUp is kept, last_week becomes 1790 + week_span 1 = 1791, and with last_seconds 0 the last
  // time falls at second 0 of that week.
  info.has_obs = 0;
  info.week_span = 1;
  info.last_seconds = 0.0;
  site_.has_first_gps_week = 1;
  site_.first_gps_week = 1790;
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_TRUE(WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_));
  // Each missing fact warns once, in header order. The missing run-by, observer, agency, position
  // and antenna height produce no warning.
  EXPECT_EQ(err.Stop(),
            "zodadoz: Warning: could not find Marker Name\n"
            "zodadoz: Warning: could not find Marker Number\n"
            "zodadoz: Warning: could not find Receiver Number\n"
            "zodadoz: Warning: could not find Receiver Type\n"
            "zodadoz: Warning: could not find Receiver Version\n"
            "zodadoz: Warning: could not find Antenna Number\n"
            "zodadoz: Warning: could not find Antenna Type\n"
            "zodadoz: Warning: could not find Leap Seconds\n");

  const auto lines = ObsLines();
  ASSERT_EQ(lines.size(), 22u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u) << line;
  EXPECT_EQ(lines[1].substr(20, 20), std::string(20, ' '));  // no run-by text
  EXPECT_EQ(lines[3], Labelled("", "MARKER NAME"));
  // A missing marker number is written as 0000 rather than left blank.
  EXPECT_EQ(lines[4], Labelled("0000", "MARKER NUMBER"));
  EXPECT_EQ(lines[5], Labelled("", "OBSERVER / AGENCY"));
  EXPECT_EQ(lines[6], Labelled("", "REC # / TYPE / VERS"));
  EXPECT_EQ(lines[7], Labelled("", "ANT # / TYPE"));
  EXPECT_EQ(lines[8],
            Labelled("        0.0000        0.0000        0.0000", "APPROX POSITION XYZ"));
  EXPECT_EQ(lines[9],
            Labelled("        0.0000        0.0000        0.0000", "ANTENNA: DELTA H/E/N"));
  // The span comes from the first GPS week of the site facts.
  EXPECT_EQ(lines[13],
            Labelled("  2014     5     1     0     0    0.0000000     GPS", "TIME OF FIRST OBS"));
  EXPECT_EQ(lines[14],
            Labelled("  2014     5     4     0     0    0.0000000     GPS", "TIME OF LAST OBS"));
  EXPECT_EQ(info.first_week, 1790);
  EXPECT_EQ(info.last_week, 1791);
  EXPECT_EQ(lines[15], Labelled("     0", "RCV CLOCK OFFS APPL"));
  EXPECT_EQ(lines[16], Labelled("     0", "LEAP SECONDS"));
}

TEST_F(ObservationHeaderTest, NoGpsWeekStopsAfterTheInterval) {
  obs_info_.has_obs = 0;
  CapturedStream err(CapturedStream::kStderr);
  // Without observations and without a site GPS week, the writer prints an error and returns
  // false. The header stops at its thirteenth line, INTERVAL, with no END OF HEADER.
  EXPECT_FALSE(WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_));
  EXPECT_NE(err.Stop().find("zodadoz: Error: could not find GPS Week Number\n"), std::string::npos);
  const auto lines = ObsLines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(RightTrimmed(lines.back().substr(60)), "INTERVAL");
}

TEST_F(ObservationHeaderTest, ReceiverWeeksBelow1050AreTheLaterWeeks) {
  const std::pair<std::int16_t, std::string> cases[] = {
      {700, "  2013     1    20"},   // week 1724
      {1049, "  2019     9    29"},  // week 2073
      {1050, "  2000     2    20"},
  };
  for (const auto& [week, date] : cases) {
    SCOPED_TRACE(week);
    OpenOutputs();
    // Weeks 700 and 1049 get 1024 added and become 1724 and 2073, while 1050 is used as given.
    // First and last times are equal, so both label lines must show the same date.
    obs_info_.first_week = obs_info_.last_week = week;
    obs_info_.first_seconds = obs_info_.last_seconds = 0.0;
    CapturedStream err(CapturedStream::kStderr);
    WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_);
    const auto lines = ObsLines();
    const std::string expected = date + "     0     0    0.0000000     GPS";
    EXPECT_EQ(LinesWithLabel(lines, "TIME OF FIRST OBS"), Values{Value(expected)});
    EXPECT_EQ(LinesWithLabel(lines, "TIME OF LAST OBS"), Values{Value(expected)});
  }
}

// The type line and the count lines list the same types in the same order.
TEST_F(ObservationHeaderTest, TypeListAndCounts) {
  struct Case {
    std::initializer_list<std::uint8_t> codes;
    bool write_doppler;
    std::string types;
    std::string counts;
    int written;
  };
  // Case 1 drops D1 because write_doppler is off. Case 2 shows P1 counted from the L1 code counter
  // and C2 from the L2 code counter (122 and 82 for PRN 2). Case 3 skips the unknown code 9 and
  // still writes four types.
  const Case cases[] = {
      {{1, 3, 2, 6, 7},
       false,
       "     4    L1    C1    L2    P2",
       "   G 2   102   122    92    82",
       4},
      {{1, 5, 2, 4}, false, "     4    L1    P1    L2    C2", "   G 2   102   122    92    82", 4},
      {{3, 2, 9, 6, 7},
       true,
       "     4    C1    L2    P2    D1",
       "   G 2   122    92    82    72",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    OpenOutputs();
    SetObservationTypes(c.codes);
    site_.write_doppler = c.write_doppler ? 1 : 0;
    CapturedStream err(CapturedStream::kStderr);
    WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_);
    const auto lines = ObsLines();
    EXPECT_EQ(LinesWithLabel(lines, "# / TYPES OF OBSERV"), Values{Value(c.types)});
    const auto counts = LinesWithLabel(lines, "PRN / # OF OBS");
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0], Value(c.counts));
    // written_obs_type_count counts only the types put on the line, not the codes passed in.
    EXPECT_EQ(bestpos_.written_obs_type_count, c.written);
  }
}

// More than nine types continue on further lines instead of being cut.
TEST_F(ObservationHeaderTest, LongTypeListContinues) {
  // Ten codes with Doppler on: nine fit on the first type line, and the tenth, P1, goes to a
  // continuation line whose first six columns are blank.
  SetObservationTypes({1, 3, 2, 6, 7, 1, 3, 2, 6, 5});
  site_.write_doppler = 1;
  CapturedStream err(CapturedStream::kStderr);
  WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_);
  const auto lines = ObsLines();
  EXPECT_EQ(LinesWithLabel(lines, "# / TYPES OF OBSERV"),
            (Values{Value("    10    L1    C1    L2    P2    D1    L1    C1    L2    P2"),
                    Value("          P1")}));
  const auto counts = LinesWithLabel(lines, "PRN / # OF OBS");
  // Each of the three satellites now takes two count lines. The continuation keeps the six-column
  // indent, and P1's 122 again comes from the L1 code counter.
  ASSERT_EQ(counts.size(), 6u);
  EXPECT_EQ(counts[0], Value("   G 2   102   122    92    82    72   102   122    92    82"));
  EXPECT_EQ(counts[1], Value("         122"));
}

TEST_F(ObservationHeaderTest, FailedAntennaReductionKeepsTheMeasuredHeight) {
  FillSite();
  // A method the antenna list does not describe makes the reduction fail, so the writer warns and
  // writes the measured 1.5 m as delta H.
  SetText(site_.antenna_measurement, "Unknown method");
  site_.antenna_height = 1.5;
  CapturedStream err(CapturedStream::kStderr);
  WriteObservationHeader(site_, &bestpos_, &obs_info_, lists_, &obs_file_, log_);
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: could not convert antenna height to NEH\n");
  EXPECT_EQ(LinesWithLabel(ObsLines(), "ANTENNA: DELTA H/E/N"),
            Values{Value("        1.5000        0.0000        0.0000")});
}

}  // namespace
}  // namespace zodadoz::testing
