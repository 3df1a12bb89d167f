/*
 * Tests the RINEX output layer from end to end. OpenRinexFiles picks the observation and
 * navigation file names from the site's naming mode, and WriteRinexFiles runs the whole conversion
 * into a temporary directory. SetUp fills the site record and PrepareConversion fills a minimal
 * conversion input, so each test changes only what it probes. The failure tests put a missing
 * directory, a directory or a link to /dev/full where a file should go, then compare the exact
 * warning text on captured standard error. ConvertedFileTest builds a four-epoch store, summarises
 * it, converts it and reads the result back with a strict reader.
 */
#include "rinex/rinex_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "rinex/rinex_fixture.h"
#include "stores/observation_summary.h"
#include "support/rinex_reader.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;

class RinexFilesTest : public RinexTest {
 protected:
  void SetUp() override {
    KTR_SITE_INFO& site = site_;
    std::strcpy(site.file_base_name, "site01");
    std::strcpy(site.rinex_short_name, "ABCD1230");
    std::strcpy(site.year_2digit, "14");
    // The trailing "/" is needed because the directory and the file name are joined with no
    // separator, as the "prefix-" case of NamesByMode shows.
    directory_ = dir_.path() + "/";
  }

  // A complete minimal conversion input: one epoch, a known week.
  void PrepareConversion() {
    // Codes 1, 3, 2 and 6 come back from the converted file as L1, C1, L2 and P2, in list order
    // (see HeaderCountsEqualBodyCounts).
    SetObservationTypes({1, 3, 2, 6});
    obs_info_.has_obs = 1;
    // The same first and last week; MissingWeekFailsTheConversionAfterAPartialHeader clears
    // has_obs to take the week away again.
    obs_info_.first_week = obs_info_.last_week = 1790;
  }

  // The whole conversion into directory_.
  bool Write(const KTR_OBS* obs_store, const KTR_EPH* eph_store) {
    // Returns false when an open, a header or the final flush fails, as the tests below show; each
    // test runs it inside captured streams.
    return WriteRinexFiles(site_, &bestpos_, ionutc_, &obs_info_, obs_store, eph_store,
                           directory_.c_str(), lists_, log_);
  }

  std::string directory_;
};

TEST_F(RinexFilesTest, NamesByMode) {
  struct Case {
    std::uint8_t mode;
    const char* user_name;
    std::string directory_suffix;  // joined as given: no separator is added
    std::string observation_file;
  };
  // Mode 0 uses the base name and mode 1 the short name. Mode 2 uses the user name even when it is
  // empty, which gives ".14o". The unknown mode 9 falls back to the base name and ignores the user
  // name.
  const Case cases[] = {
      {0, "", "", "site01.14o"},       {1, "", "", "ABCD1230.14o"},
      {2, "custom", "", "custom.14o"}, {2, "", "", ".14o"},
      {9, "custom", "", "site01.14o"}, {0, "", "prefix-", "prefix-site01.14o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.observation_file);
    const std::string obs = directory_ + c.observation_file;
    // The navigation name is the observation name with its last character 'o' changed to 'n', e.g.
    // site01.14o becomes site01.14n.
    const std::string nav = obs.substr(0, obs.size() - 1) + "n";
    // Writing the file first shows that opening truncates an existing file instead of appending to
    // it.
    WriteFile(obs, "an older file of the same name");
    // Each case starts from a fresh site record, so no name from an earlier mode carries over.
    KTR_SITE_INFO site{};
    std::strcpy(site.file_base_name, "site01");
    std::strcpy(site.rinex_short_name, "ABCD1230");
    std::strcpy(site.user_file_name, c.user_name);
    std::strcpy(site.year_2digit, "14");
    site.file_name_mode = c.mode;
    const std::string directory = directory_ + c.directory_suffix;

    CapturedStream out(CapturedStream::kStdout);
    EXPECT_TRUE(OpenRinexFiles(site, directory.c_str(), &obs_file_, &nav_file_, log_));
    EXPECT_EQ(out.Stop(), "zodadoz: created RINEX observation file: " + obs +
                              "\nzodadoz: created RINEX navigation file: " + nav + "\n");
    // Both files are closed before reading so that nothing is still waiting in a stream buffer.
    obs_file_.Close();
    nav_file_.Close();
    EXPECT_EQ(ReadFile(obs), "");  // truncated
    EXPECT_TRUE(fs::exists(nav));
  }
}

TEST_F(RinexFilesTest, OverLongNameIsRefusedNotCut) {
  // 1010 extra characters make the path too long. The call must refuse it with a warning that
  // names the full path; it must not open a shortened name.
  const std::string long_directory = directory_ + std::string(1010, 'd') + "/";
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_FALSE(OpenRinexFiles(site_, long_directory.c_str(), &obs_file_, &nav_file_, log_));
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: file name too long (RINEX observation file: " +
                            long_directory + "site01.14o)\n");
  EXPECT_FALSE(obs_file_.IsOpen());
}

TEST_F(RinexFilesTest, ObservationFileThatCannotBeCreatedStopsBeforeTheNavigationFile) {
  const std::string missing = directory_ + "missing/";
  CapturedStream err(CapturedStream::kStderr);
  CapturedStream out(CapturedStream::kStdout);
  EXPECT_FALSE(OpenRinexFiles(site_, missing.c_str(), &obs_file_, &nav_file_, log_));
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: fopen (RINEX observation file: " + missing +
                            "site01.14o): No such file or directory\n");
  // Standard output stays empty because creation stopped at the first file, before any "created"
  // line was printed.
  EXPECT_EQ(out.Stop(), "");
  EXPECT_FALSE(nav_file_.IsOpen());
}

TEST_F(RinexFilesTest, NavigationFileThatCannotBeCreatedLeavesTheObservationFileEmpty) {
  PrepareConversion();
  // A directory stands where the navigation file belongs, so its fopen fails with "Is a directory"
  // after the observation file has been created.
  fs::create_directory(directory_ + "site01.14n");
  CapturedStream err(CapturedStream::kStderr);
  CapturedStream out(CapturedStream::kStdout);
  EXPECT_FALSE(Write(nullptr, nullptr));
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: fopen (RINEX navigation file: " + directory_ +
                            "site01.14n): Is a directory\n");
  // The observation file exists but is empty: nothing is written until both files are open.
  EXPECT_EQ(ReadFile(directory_ + "site01.14o"), "");
}

TEST_F(RinexFilesTest, MissingWeekFailsTheConversionAfterAPartialHeader) {
  PrepareConversion();
  // Without observations the header stops after 13 lines, and the navigation file is created but
  // left empty.
  obs_info_.has_obs = 0;
  CapturedStream err(CapturedStream::kStderr);
  CapturedStream out(CapturedStream::kStdout);
  EXPECT_FALSE(Write(nullptr, nullptr));
  EXPECT_EQ(ReadLines(directory_ + "site01.14o").size(), 13u);
  EXPECT_EQ(ReadFile(directory_ + "site01.14n"), "");
}

// Text still buffered at the end must reach the disk for the conversion to
// count as done.
TEST_F(RinexFilesTest, FullDiskFailsTheConversion) {
  PrepareConversion();
  // Through the link every write to the observation file fails with "No space left on device".
  // Text held in the buffer shows the failure at fflush.
  ASSERT_EQ(symlink("/dev/full", (directory_ + "site01.14o").c_str()), 0);
  CapturedStream err(CapturedStream::kStderr);
  CapturedStream out(CapturedStream::kStdout);
  EXPECT_FALSE(Write(nullptr, nullptr));
  const std::string warnings = err.Stop();
  EXPECT_NE(warnings.find("zodadoz: Warning: fflush (RINEX OBS file): No space left on device\n"),
            std::string::npos);
  // No NAV warning appears, because the navigation file goes to an ordinary file.
  EXPECT_EQ(warnings.find("RINEX NAV file"), std::string::npos);
}

// A navigation file small enough to stay in the stream's buffer fails only
// when it is flushed at the end; that too fails the conversion.
TEST_F(RinexFilesTest, SmallNavigationFileOnAFullDiskFailsTheConversion) {
  PrepareConversion();
  ASSERT_EQ(symlink("/dev/full", (directory_ + "site01.14n").c_str()), 0);
  CapturedStream err(CapturedStream::kStderr);
  CapturedStream out(CapturedStream::kStdout);
  const bool written = Write(nullptr, nullptr);
  const std::string warnings = err.Stop();
  out.Stop();
  EXPECT_FALSE(written);
  EXPECT_NE(warnings.find("zodadoz: Warning: fflush (RINEX NAV file): No space left on device\n"),
            std::string::npos)
      << warnings;
  // No vfprintf warning appears: the small text stays in the buffer, so each write succeeds and
  // only the flush fails.
  EXPECT_EQ(warnings.find("vfprintf"), std::string::npos) << warnings;
}

// The whole conversion read back by a strict reader: the header announces
// exactly what the body holds.
class ConvertedFileTest : public RinexFilesTest {
 protected:
  // Converts a small store with continuation lines, absent values and clock
  // offsets; returns the observation file.
  std::string Convert() {
    PrepareConversion();
    // With the offset applied, the first epoch at exactly 345600.0 s (4 × 86400) is written as 23
    // 59 59.9998500, which is 1.5e-4 s earlier; the ReaderRefusesBrokenFiles cases match that
    // line.
    site_.clock_offset_applied = 1;
    ObservationStoreBuilder builder;
    // Thirteen satellites are one more than an epoch line holds, so G13 goes onto a continuation
    // line; the "missing line" case removes that line.
    auto thirteen = ObservationStoreBuilder::RecordsForPrns(1, 13);
    thirteen[2].l1_phase_ok = 0;   // L1 phase unresolved
    thirteen[4].has_l2_phase = 0;  // no L2 phase
    thirteen[5].has_l2_code = 0;   // no L2 code
    auto four = ObservationStoreBuilder::Records({2, 5, 17, 31});
    four[1].has_l1_phase = 0;
    builder.AddEpoch(1790, 345600.0, thirteen, 1.5e-4);
    builder.AddEpoch(1790, 345630.0, four, -2.5e-4);
    // An epoch with no satellites is still counted as an epoch but adds no satellite lines.
    builder.AddEpoch(1790, 345660.0, {}, 0.0);
    builder.AddEpoch(1790, 345690.0, ObservationStoreBuilder::RecordsForPrns(20, 12), 1.0e-5);
    KTR_OBS* store = builder.Store();
    KTR_EPH no_ephemerides{};
    CapturedStream err(CapturedStream::kStderr);
    CapturedStream out(CapturedStream::kStdout);
    // Summarising fills the counts in obs_info_ that the header announces, so it has to come
    // before Write.
    EXPECT_TRUE(SummariseObservations(store, &no_ephemerides, &obs_info_, log_));
    EXPECT_TRUE(Write(store, &no_ephemerides));
    return ReadFile(directory_ + "site01.14o");
  }
};

TEST_F(ConvertedFileTest, HeaderCountsEqualBodyCounts) {
  RinexObservationFile file;
  std::string error;
  ASSERT_TRUE(ReadRinexObservation(Convert(), &file, &error)) << error;
  EXPECT_EQ(file.obs_types, (std::vector<std::string>{"L1", "C1", "L2", "P2"}));
  EXPECT_EQ(file.epoch_count, 4);
  // 29 satellite lines in all; the empty third epoch adds none.
  EXPECT_EQ(file.satellite_line_count, 13 + 4 + 12);
  EXPECT_EQ(file.clock_offsets, (std::vector<double>{0.00015, -0.00025, 0.0, 0.00001}));
  EXPECT_EQ(file.header_counts, file.body_counts);
  EXPECT_EQ(file.satellite_count, static_cast<int>(file.body_counts.size()));
  // Entry 3 is PRN 3, which is seen only in the first epoch and has its L1 phase unresolved. L1
  // therefore counts zero, while C1, L2 and P2 count one each.
  EXPECT_EQ(file.body_counts[3], (std::vector<long>{0, 1, 1, 1}));
}

// The reader is only worth its checks if it refuses what the format forbids.
TEST_F(ConvertedFileTest, ReaderRefusesBrokenFiles) {
  const std::string text = Convert();
  // Each call copies the text and replaces the first match. EXPECT_NE flags a pattern that is not
  // found, because that case would otherwise test an unbroken file.
  const auto replace = [&text](const std::string& from, const std::string& to) {
    std::string broken = text;
    const std::size_t at = broken.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return broken.replace(at, from.size(), to);
  };
  // The first epoch line up to its satellite count of 13, with epoch flag 0; four of the cases
  // below edit only this line.
  const std::string first_epoch = " 14  4 30 23 59 59.9998500  0 13";
  const std::pair<const char*, std::string> cases[] = {
      {"short header line", replace("COMMENT             \n", "COMMENT\n")},
      {"unknown label", replace("COMMENT ", "REMARK  ")},
      {"type count", replace("     4    L1", "     5    L1")},
      {"satellite count", replace(first_epoch, " 14  4 30 23 59 59.9998500  0 12")},
      {"epoch flag", replace(first_epoch, " 14  4 30 23 59 59.9998500  7 13")},
      {"seconds", replace(first_epoch, " 14  4 30 23 59 59.999850   0 13")},
      {"clock offset missing", replace(" 0.000150000\n", "\n")},
      {"loss of lock", replace(" 109763688.00007", " 109763688.000X7")},
      {"field width", replace(" 109763688.00007", "109763688.000007")},
      {"missing line", replace("\n                                G13", "\n")},
      {"no header end", replace("END OF HEADER", "COMMENT      ")},
  };
  RinexObservationFile file;
  std::string error;
  // The unedited text must pass, so each refusal below can only come from its single edit.
  ASSERT_TRUE(ReadRinexObservation(text, &file, &error)) << error;
  for (const auto& [name, broken] : cases) {
    EXPECT_FALSE(ReadRinexObservation(broken, &file, &error)) << name;
  }
}

}  // namespace
}  // namespace zodadoz::testing
