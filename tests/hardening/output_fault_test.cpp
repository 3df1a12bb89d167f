// Output that cannot be written: files on a full device, a directory that
// cannot hold files, a log on a full device. The writers warn, a worker that
// could not write its output fails, a lost log line costs nothing, and the
// input files stay as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "hardening/conversion_session.h"
#include "support/survey_raw_file.h"
#include "support/test_files.h"

namespace zodadoz::testing {
namespace {

constexpr char kNoSpace[] = "No space left on device";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The raw file and the two lists, to compare after the workers ran.
struct Inputs {
  std::string raw, antenna, receiver;
  explicit Inputs(const ConversionSession& s)
      : raw(ReadFile(s.files().raw_file)),
        antenna(ReadFile(s.files().antenna_list)),
        receiver(ReadFile(s.files().receiver_list)) {}
  bool operator==(const Inputs& o) const {
    return raw == o.raw && antenna == o.antenna && receiver == o.receiver;
  }
};

class OutputFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session_.Decode(), 0) << session_.Log();
    // Later workers append to the log; start it afresh.
    WriteFile(session_.LogPath(), std::string());
  }

  // Points an output file of the conversion at the full device.
  void OnFullDevice(const std::string& name) {
    ASSERT_EQ(symlink("/dev/full", session_.OutputFile(name).c_str()), 0);
  }

  ConversionSession session_{BuildSurveyRawFile()};
  const Inputs before_{session_};
};

TEST_F(OutputFaultTest, RinexFilesOnAFullDevice) {
  OnFullDevice("survey.20o");
  OnFullDevice("survey.20n");
  EXPECT_EQ(session_.Convert(), -1);
  const std::string log = session_.Log();
  EXPECT_TRUE(Contains(log, std::string("Warning: vfprintf (RINEX OBS file): ") + kNoSpace)) << log;
  // The navigation file is small: its failure shows at the final flush.
  EXPECT_TRUE(Contains(log, std::string("(RINEX NAV file): ") + kNoSpace)) << log;
  EXPECT_TRUE(Inputs(session_) == before_);
}

TEST_F(OutputFaultTest, OnlyTheNavigationFileOnAFullDevice) {
  OnFullDevice("survey.20n");
  EXPECT_EQ(session_.Convert(), -1);
  const std::string log = session_.Log();
  EXPECT_FALSE(Contains(log, "(RINEX OBS file)")) << log;
  EXPECT_TRUE(Contains(log, std::string("(RINEX NAV file): ") + kNoSpace)) << log;
  EXPECT_GT(ReadFile(session_.OutputFile("survey.20o")).size(), 100000u);
}

TEST_F(OutputFaultTest, ReportOnAFullDevice) {
  OnFullDevice("survey.log");
  EXPECT_EQ(session_.Report(), -1);
  const std::string log = session_.Log();
  EXPECT_TRUE(Contains(log, std::string("Warning: vfprintf (SV REPORT file): ") + kNoSpace)) << log;
  EXPECT_TRUE(Inputs(session_) == before_);
}

// A path below a regular file cannot be created, even by root.
TEST_F(OutputFaultTest, OutputDirectoryThatCannotHoldFiles) {
  session_.files().output_prefix = session_.files().raw_file + "/sub/";
  const std::string prefix = session_.files().output_prefix + "survey.";
  EXPECT_EQ(session_.Convert(), -1);
  EXPECT_EQ(session_.Report(), -1);
  const std::string log = session_.Log();
  EXPECT_TRUE(Contains(log, "zodadoz: Warning: fopen (RINEX observation file: " + prefix +
                                "20o): Not a directory\n"))
      << log;
  EXPECT_TRUE(Contains(
      log, "zodadoz: Warning: fopen for SV Info file (" + prefix + "log): Not a directory\n"))
      << log;
  EXPECT_TRUE(Inputs(session_) == before_);
}

// Lost log lines are not the workers' failure: the outputs are complete.
TEST_F(OutputFaultTest, LogOnAFullDeviceIsIgnored) {
  session_.files().log_file = session_.OutputFile("full.log");
  ASSERT_EQ(symlink("/dev/full", session_.LogPath().c_str()), 0);
  session_.ResetStores();
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_EQ(session_.Decode(), 0);
  EXPECT_EQ(session_.Convert(), 0);
  EXPECT_EQ(session_.Report(), 0);
  EXPECT_EQ(err.Stop(), "");
  EXPECT_GT(ReadFile(session_.OutputFile("survey.20o")).size(), 100000u);
  EXPECT_TRUE(Inputs(session_) == before_);
}

}  // namespace
}  // namespace zodadoz::testing
