/*
 * Tests the SV Info report writer by filling its input records by hand and reading back the file
 * it writes. SvInfoReportTest builds site, position and observation-summary records plus antenna
 * and receiver lists in a temporary folder; each test changes a few fields and calls Write, or
 * WriteReport, which also captures standard output and error. SvInfoBodyTest adds a two-epoch
 * observation store to check the comma-separated body lines. Header lines are compared with rows
 * built by Row: the value in the first 60 columns, the label in the last 20.
 */
#include "report/sv_info_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;
using testing::ReadLines;
using testing::TempDir;
using testing::WriteFile;

// At most kSize - 1 characters are copied and the rest is zeroed, so the field always ends in a
// zero byte and longer text is cut.
template <std::size_t kSize>
void SetText(char (&field)[kSize], const std::string& text) {
  std::memset(field, 0, kSize);
  std::memcpy(field, text.data(), std::min(text.size(), kSize - 1));
}

// value padded or cut to 60, label padded to 20: one header line.
std::string Row(std::string value, std::string label) {
  // resize also cuts, so a value longer than 60 characters is shortened just as the writer must
  // shorten it.
  value.resize(60, ' ');
  label.resize(20, ' ');
  return value + label;
}

// Only L1 code is marked present; phases, C/N0 and slip flags stay zero from the
// value-initialisation.
KTR_OBS_EPOCH_REC Satellite(int prn, int health) {
  KTR_OBS_EPOCH_REC r{};
  r.prn = static_cast<std::uint8_t>(prn);
  r.health = static_cast<std::uint8_t>(health);
  r.has_l1_code = 1;
  return r;
}

// Context records of a small survey and an observation store built in place.
class SvInfoReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters: the writer's folder is joined directly to the base name, as
    // ReportPath does.
    directory_ = dir_.path() + "/";
    // Mixes backslash and slash separators; FILE NAME must show only site0010.dat.
    dat_file_ = "C:\\survey\\day1/site0010.dat";
    antenna_list_ = dir_.File("antenna.lst");
    receiver_list_ = dir_.File("receiver.lst");
    // The section name must equal antenna_type for the measured height to be reduced with the
    // list's two numbers.
    WriteFile(antenna_list_,
              "[ANT A]\nANTENNA_TYPE=ANT A\n"
              "ANTENNA_MEASUREMENT1=jp,Slant height,S,0.1200,0.0350\n");
    WriteFile(receiver_list_, "[ZDR-TEST]\nRECEIVER_TYPE=ZDR-TEST\n");
    // These pointers point into the string members, so a test that changes them points them at
    // strings of its own that outlive the write.
    output_directory_ = directory_.c_str();
    dat_file_name_ = dat_file_.c_str();
    lists_ = ListFiles{antenna_list_.c_str(), receiver_list_.c_str()};

    KTR_SITE_INFO& site = site_;
    SetText(site.file_base_name, "site0010");
    SetText(site.marker_name, "MARK A");
    site.has_marker_name = 1;
    SetText(site.marker_number, "M-001");  // flag clear: not printed
    SetText(site.receiver_type, "ZDR-TEST");
    site.has_receiver_type = 1;
    SetText(site.receiver_number, "RN123");
    SetText(site.antenna_type, "ANT A");
    site.has_antenna_type = 1;
    SetText(site.antenna_number, "AN9");
    SetText(site.antenna_measurement, "Slant height");
    site.has_antenna_measurement = 1;
    site.antenna_height = 1.5;
    site.has_antenna_height = 1;
    site.approx_x = -3961904.0312;
    site.approx_y = 3348993.75;
    site.approx_z = 3698211.8;
    site.leap_seconds = 18;

    KTR_BESTPOS& bestpos = bestpos_;
    SetText(bestpos.session_id, "S1");
    bestpos.elevation_mask = 15;
    bestpos.obs_type_count = 3;
    bestpos.obs_types[0] = 1;
    bestpos.obs_types[1] = 3;
    bestpos.obs_types[2] = 12;

    KTR_OBS_INFO& obs = obs_info_;
    // The writer unrolls the first week, 1023 + 1024 = 2047, while the last week 1050 is printed
    // as given; 345600.5 s into the week is Thursday 00:00:00.5.
    obs.first_week = 1023;  // a receiver week counted modulo 1024
    obs.first_seconds = 345600.5;
    obs.last_week = 1050;
    obs.last_seconds = 351015.5;
    // Printed as 1:30:15.5000000 in TIME OF OBS.
    obs.time_span = 5415.5;
    obs.epoch_total = 10;
    obs.interval = 1.0;
    obs.anti_spoofing_seen = 1;
    obs.max_sats = 9;
    obs.min_sats = 4;
    obs.satellite_count = 11;
    // The expected SV HEALTH lines map health_seen 0 to 0, 1 to 1, and 2 or 3 to 2; PRN 7 gets no
    // line because only L1 code counts are looked at.
    obs.l1_code_count[5] = 10;  // never had an ephemeris
    obs.l1_code_count[12] = 10;
    obs.health_seen[12] = 1;
    obs.l1_code_count[20] = 10;
    obs.health_seen[20] = 3;    // healthy in some epochs, unhealthy in others
    obs.l2_code_count[7] = 10;  // L2 codes only: no health line
    obs.health_seen[7] = 1;
  }

  // With file_name_mode 0 the base name is file_base_name, and the report ends in .log.
  std::string ReportPath() const { return directory_ + "site0010.log"; }

  // Writes the report and reads it back; diagnostics are kept in `stderr_`.
  std::vector<std::string> WriteReport(const KTR_OBS& store) {
    CapturedStream err(CapturedStream::kStderr);
    CapturedStream out(CapturedStream::kStdout);
    // Both streams are stopped before the file is read back, so any later output is not mixed in.
    EXPECT_TRUE(Write(store));
    stdout_ = out.Stop();
    stderr_ = err.Stop();
    return ReadLines(ReportPath());
  }

  // The whole report; false when it could not be opened or written.
  bool Write(const KTR_OBS& store) {
    // bestpos_ is passed by pointer because the writer stores the computed antenna offsets back
    // into it.
    return WriteSvInfoReport(site_, &bestpos_, obs_info_, &store, dat_file_name_, output_directory_,
                             lists_, LogSink());
  }

  // The header lines; the body follows "END OF HEADER".
  std::vector<std::string> Header(const std::vector<std::string>& lines) {
    // When the END OF HEADER row is missing the whole file is returned and the EXPECT_NE fails.
    auto end = std::find(lines.begin(), lines.end(), Row("", "END OF HEADER"));
    EXPECT_NE(lines.end(), end);
    return {lines.begin(), end == lines.end() ? end : end + 1};
  }

  TempDir dir_;
  KTR_SITE_INFO site_{};
  KTR_BESTPOS bestpos_{};
  KTR_OBS_INFO obs_info_{};
  ListFiles lists_{};
  const char* dat_file_name_ = nullptr;
  const char* output_directory_ = nullptr;
  std::string directory_;
  std::string dat_file_;
  std::string antenna_list_;
  std::string receiver_list_;
  std::string stdout_;
  std::string stderr_;
  // Zero epochs and a null pointer: the writer must produce the header only.
  KTR_OBS empty_store_{0, nullptr};
};

TEST_F(SvInfoReportTest, WritesTheLabelledHeaderInOrder) {
  const std::vector<std::string> lines = WriteReport(empty_store_);
  const std::vector<std::string> expected = {
      Row("site0010.dat", "FILE NAME"),
      Row("", "MARKER NUMBER"),
      Row("MARK A", "MARKER NAME"),
      Row("S1", "SESSION ID"),
      Row("2019/04/04 00:00:00.5000000", "TIME OF FIRST OBS"),
      Row("2047", "WEEK OF FIRST OBS"),
      Row("345600.5000000", "TOW OF FIRST OBS"),
      Row("2000/02/24 01:30:15.5000000", "TIME OF LAST OBS"),
      Row("1050", "WEEK OF LAST OBS"),
      Row("351015.5000000", "TOW OF LAST OBS"),
      Row("1:30:15.5000000", "TIME OF OBS"),
      Row("10", "EPOCH OF OBS"),
      Row("1.000", "INTERVAL"),
      Row("15", "ELEVATION MASK"),
      Row("18", "LEAP SECONDS"),
      Row("ZDR-TEST", "REC TYPE"),
      Row("RN123", "REC #"),
      Row("ANT A", "ANT TYPE"),
      Row("AN9", "ANT #"),
      Row("Slant height", "ANT MEASUREMENT"),
      Row("1.500", "ANT HEIGHT"),
      Row("1.460", "ANT DELTA H"),  // sqrt(1.5^2 - 0.12^2) - 0.035
      Row("0.000", "ANT DELTA E"),
      Row("0.000", "ANT DELTA N"),
      Row("-3961904.0312", "APPROX POSITION X"),
      Row("3348993.7500", "APPROX POSITION Y"),
      Row("3698211.8000", "APPROX POSITION Z"),
      Row("3", "# OF OBSERV"),
      Row("L1", "TYPES OF OBSERV"),
      Row("C1", "TYPES OF OBSERV"),
      Row("S2", "TYPES OF OBSERV"),
      Row("1", "AS"),
      Row("9", "# OF MAX SV"),
      Row("4", "# OF MIN SV"),
      Row("11", "# OF ALL SV"),
      Row(" 5=0", "SV HEALTH"),
      Row("12=1", "SV HEALTH"),
      Row("20=2", "SV HEALTH"),
      Row("TIME, SV,", "COMMENT"),
      Row("{PRN, ELV, AZM, HEALTH, L1, L2, SNR1, SNR2, SLIP1, SLIP2}", "COMMENT"),
      Row("", "END OF HEADER"),
  };
  EXPECT_EQ(expected, lines);  // an empty store has no body
  // Every header line is exactly 80 characters, long values included.
  for (const std::string& line : lines) EXPECT_EQ(80u, line.size()) << line;
  EXPECT_EQ("", stderr_);
  EXPECT_EQ("zodadoz: created SV Info file: " + ReportPath() + "\n", stdout_);
  // The offsets are kept in the writer's record as well.
  EXPECT_NEAR(std::sqrt(1.5 * 1.5 - 0.12 * 0.12) - 0.035, bestpos_.antenna_delta_h, 1e-12);
}

TEST_F(SvInfoReportTest, FileNameIsThePartAfterTheLastSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"a/b/c.dat", "c.dat"},
      {"C:\\obs\\day1.dat", "day1.dat"},
      {"plain.dat", "plain.dat"},
      {"dir/" + std::string(70, 'n'), std::string(60, 'n')},
  };
  for (const auto& [path, shown] : cases) {
    std::string name = path;
    // name is rebuilt each pass before its pointer is taken, so the pointer stays valid through
    // the write.
    dat_file_name_ = name.c_str();
    const std::vector<std::string> lines = WriteReport(empty_store_);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Row(shown, "FILE NAME"), lines[0]) << path;
  }
}

TEST_F(SvInfoReportTest, AbsentOrUnlistedFactsLeaveTheirValuesEmpty) {
  KTR_SITE_INFO& site = site_;
  // The 65 characters are cut to the field's size by SetText and to 60 by the writer.
  SetText(site.marker_name, std::string(65, 'M'));
  // No section in receiver.lst matches, so REC TYPE stays empty and a warning is printed.
  SetText(site.receiver_type, "UNKNOWN RX");
  // Without an antenna type the measured 1.5 is printed unreduced as ANT DELTA H.
  site.has_antenna_type = 0;  // height without type: no reduction
  bestpos_.obs_type_count = 0;
  // A health_seen of 2 also prints as =2, as 3 does.
  obs_info_.health_seen[20] = 2;
  const std::vector<std::string> header = Header(WriteReport(empty_store_));
  auto line_of = [&](const std::string& label) {
    for (const std::string& line : header) {
      if (line.substr(60) == Row("", label).substr(60)) return line;
    }
    return std::string("missing ") + label;
  };
  EXPECT_EQ(Row(std::string(60, 'M'), "MARKER NAME"), line_of("MARKER NAME"));
  EXPECT_EQ(Row("", "REC TYPE"), line_of("REC TYPE"));
  EXPECT_EQ(Row("", "ANT TYPE"), line_of("ANT TYPE"));
  EXPECT_EQ(Row("1.500", "ANT DELTA H"), line_of("ANT DELTA H"));
  EXPECT_EQ(Row("0", "# OF OBSERV"), line_of("# OF OBSERV"));
  std::vector<std::string> health;
  for (const std::string& line : header) {
    if (line.substr(60) == Row("", "SV HEALTH").substr(60)) health.push_back(line.substr(0, 4));
  }
  EXPECT_EQ((std::vector<std::string>{" 5=0", "12=1", "20=2"}), health);
  const auto observ = std::find(header.begin(), header.end(), Row("0", "# OF OBSERV"));
  ASSERT_NE(header.end(), observ);
  // With no types, AS follows # OF OBSERV directly.
  EXPECT_EQ(Row("1", "AS"), *(observ + 1));  // no "TYPES OF OBSERV" line
  EXPECT_EQ("zodadoz: Warning: could not get receiver section name (receiver type=UNKNOWN RX)\n",
            stderr_);
}

TEST_F(SvInfoReportTest, AntennaHeightThatCannotBeReducedFallsBackToTheMeasuredHeight) {
  // 0.05 is below 0.12, so the square root of 0.05² - 0.12² has no real value and the writer falls
  // back to the measured 0.050 with a warning.
  site_.antenna_height = 0.05;  // shorter than the antenna radius
  const std::vector<std::string> header = Header(WriteReport(empty_store_));
  EXPECT_NE(header.end(), std::find(header.begin(), header.end(), Row("0.050", "ANT DELTA H")));
  EXPECT_NE(std::string::npos,
            stderr_.find("zodadoz: Warning: could not convert antenna height to NEH\n"));
}

// Two epochs: one at 59.99999996 seconds of a minute with three satellites,
// one without satellites.
class SvInfoBodyTest : public SvInfoReportTest {
 protected:
  void SetUp() override {
    SvInfoReportTest::SetUp();
    // A phase without l1_phase_ok is left out of the body line, as is a missing C/N0.
    KTR_OBS_EPOCH_REC no_ephemeris = Satellite(5, 0);  // codes only
    no_ephemeris.has_l1_phase = 1;                     // phase with an unresolved half cycle
    no_ephemeris.l1_phase = 99.0;
    KTR_OBS_EPOCH_REC l1_only = Satellite(12, 1);
    l1_only.has_l1_phase = 1;
    l1_only.l1_phase_ok = 1;
    l1_only.l1_phase = -1234.567;
    l1_only.has_l1_cn0 = 1;
    l1_only.l1_cn0 = 45.0f;
    KTR_OBS_EPOCH_REC dual = Satellite(20, 2);
    dual.has_l1_phase = dual.l1_phase_ok = dual.has_l2_phase = dual.l2_phase_ok = 1;
    dual.l1_phase = 100.25;
    dual.l2_phase = 80.125;
    dual.has_l1_cn0 = 1;
    dual.l1_cn0 = 40.5f;  // no L2 C/N0: printed as 0.0
    dual.l1_slip = 1;
    dual.l2_slip = 1;
    records_ = {no_ephemeris, l1_only, dual};
    epochs_[0] = KTR_OBS_EPOCH{};
    epochs_[0].gps_week = 2047;
    // At seven decimals 3599.99999996 rounds to 3600.0000000, which the expected line shows as
    // 00:59:60 with no carry into the minute.
    epochs_[0].gps_seconds = 345600.0 + 3599.99999996;  // 00:59:59.99999996
    epochs_[0].clock_offset = 1.0e-7;
    epochs_[0].record_count = 3;
    epochs_[0].records = records_.data();
    epochs_[1] = KTR_OBS_EPOCH{};
    // The low 16 bits give 1023, unrolled to 2047, whose first second is 2019/03/31 00:00:00.
    epochs_[1].gps_week = 1023 + 65536;  // only the low 16 bits are the week
    epochs_[1].gps_seconds = 0.0;
    store_ = KTR_OBS{2, epochs_};
  }

  std::vector<std::string> Body() {
    std::vector<std::string> lines = WriteReport(store_);
    const std::size_t header_size = Header(lines).size();
    // Everything after END OF HEADER is the body: one line per epoch, then one per satellite.
    return {lines.begin() + static_cast<std::ptrdiff_t>(header_size), lines.end()};
  }

  std::vector<KTR_OBS_EPOCH_REC> records_;
  KTR_OBS_EPOCH epochs_[2];
  KTR_OBS store_{};
};

TEST_F(SvInfoBodyTest, WritesEpochAndSatelliteLines) {
  // Satellite fields are PRN, elevation, azimuth, health, L1, L2, SNR1, SNR2, SLIP1 and SLIP2;
  // elevation and azimuth stay empty, and a slip flag appears only beside a printed phase.
  const std::vector<std::string> expected = {
      "2019/04/04,00:59:60.0000000,3",  // rounded to seven decimals, no carry
      " 5,,,0,,,,,,",
      " 12,,,1,-1234.567,,45.0,,0,",
      " 20,,,2,100.250,80.125,40.5,0.0,1,1",
      "2019/03/31,00:00:00.0000000,0",
  };
  const std::vector<std::string> body = Body();
  EXPECT_EQ(expected, body);
  // Every satellite line has ten fields, so nine commas, even when most fields are empty.
  for (std::size_t i : {1, 2, 3}) {
    EXPECT_EQ(9, std::count(body[i].begin(), body[i].end(), ',')) << body[i];
  }
}

TEST_F(SvInfoBodyTest, RemovesTheReceiverClockOffsetFromPhasesWhenAsked) {
  // With 1e-7 s removed: -1234.567 - 157.542 = -1392.109, 100.25 - 157.542 = -57.292 and 80.125 -
  // 122.76 = -42.635.
  site_.clock_offset_applied = 1;
  const std::vector<std::string> body = Body();
  ASSERT_EQ(5u, body.size());
  // 1e-7 s of clock offset is 157.542 L1 cycles and 122.76 L2 cycles.
  EXPECT_EQ(" 12,,,1,-1392.109,,45.0,,0,", body[2]);
  EXPECT_EQ(" 20,,,2,-57.292,-42.635,40.5,0.0,1,1", body[3]);
}

TEST_F(SvInfoReportTest, ChoosesTheBaseNameByFileNameMode) {
  KTR_SITE_INFO& site = site_;
  SetText(site.rinex_short_name, "SITE0940");
  SetText(site.user_file_name, "mine");
  const std::pair<int, std::string> cases[] = {
      {0, "site0010.log"}, {1, "SITE0940.log"}, {2, "mine.log"}, {7, "site0010.log"}};
  for (const auto& [mode, file] : cases) {
    site.file_name_mode = static_cast<std::uint8_t>(mode);
    CapturedStream out(CapturedStream::kStdout);
    EXPECT_TRUE(Write(empty_store_));
    EXPECT_EQ("zodadoz: created SV Info file: " + directory_ + file + "\n", out.Stop());
    // The file must exist under the name the message announced.
    EXPECT_EQ(0, access((directory_ + file).c_str(), F_OK)) << file;
  }
}

TEST_F(SvInfoReportTest, RefusesAFileItCannotOpenOrName) {
  // The folder does not exist, so fopen fails, Write returns false and the warning carries the
  // system's error text.
  std::string missing = directory_ + "missing/";
  output_directory_ = missing.c_str();
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_FALSE(Write(empty_store_));
  EXPECT_EQ("zodadoz: Warning: fopen for SV Info file (" + missing +
                "site0010.log): No such file or directory\n",
            err.Stop());

  // A 1100-character folder is refused with a file-name warning rather than an fopen failure.
  std::string long_directory = "/" + std::string(1100, 'd') + "/";
  output_directory_ = long_directory.c_str();
  CapturedStream err2(CapturedStream::kStderr);
  EXPECT_FALSE(Write(empty_store_));
  EXPECT_EQ(
      "zodadoz: Warning: file name too long (SV Info file: " + long_directory + "site0010.log)\n",
      err2.Stop());
}

TEST_F(SvInfoBodyTest, AFailedWriteIsRememberedAndTheReportGoesOn) {
  // Enough epochs for several blocks of text to reach the device.
  std::vector<KTR_OBS_EPOCH> epochs(10000, epochs_[0]);
  const KTR_OBS store{static_cast<std::uint32_t>(epochs.size()), epochs.data()};
  // The report path is a link to /dev/full, so every write that reaches the device fails with no
  // space left.
  ASSERT_EQ(0, symlink("/dev/full", ReportPath().c_str()));
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_FALSE(Write(store));
  const std::string diagnostics = err.Stop();
  const std::string warning =
      "zodadoz: Warning: vfprintf (SV REPORT file): No space left on device\n";
  const std::size_t first = diagnostics.find(warning);
  ASSERT_NE(std::string::npos, first) << diagnostics;
  // A second warning shows the writer went on after the first failure and still returned false.
  EXPECT_NE(std::string::npos, diagnostics.find(warning, first + 1));  // writing went on
}

TEST_F(SvInfoReportTest, AFailureOnlyTheFinalFlushSeesIsRemembered) {
  ASSERT_EQ(0, symlink("/dev/full", ReportPath().c_str()));
  CapturedStream err(CapturedStream::kStderr);
  // The header alone stays in the stdio buffer, so the only failure appears at fflush, and Write
  // must still return false.
  EXPECT_FALSE(Write(empty_store_));  // the header alone fits the stream's buffer
  EXPECT_EQ("zodadoz: Warning: fflush (SV REPORT file): No space left on device\n", err.Stop());
}

}  // namespace
}  // namespace zodadoz
