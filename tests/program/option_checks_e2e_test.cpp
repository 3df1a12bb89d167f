// Options are checked before any conversion: a wrong one is refused with
// status 2 and one line, and nothing is written; the log is never one of the
// run's inputs or outputs, and each raw file has its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "program_fixture.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;
using OptionChecksTest = ProgramTest;

bool IsEmptyFolder(const std::string& folder) { return fs::is_empty(folder); }

TEST_F(OptionChecksTest, WrongValuesAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // The sample's report would be site01.log in the output folder, so a log there collides with an
  // output.
  const std::string log_in_out = out().File("site01.log");
  // Refused values: unreadable lists, heights outside 0 to 100 m, header texts one character too
  // long or not printable ASCII, names that are not plain file names, options that leave nothing
  // to write, and logs that cannot be written or would overwrite an input or an output.
  const std::vector<Case> cases = {
      {{"--antenna-list", "nosuch.lst"}, "--antenna-list: cannot read nosuch.lst"},
      {{"--receiver-list", "."}, "--receiver-list: cannot read .: it is a folder"},
      {{"--antenna-height", "-1"}, "--antenna-height: expected a height from 0 to 100 m"},
      {{"--antenna-height", "1e6"}, "--antenna-height: expected a height from 0 to 100 m"},
      {{"--observer", std::string(21, 'O')}, "--observer: expected 1 to 20 printable ASCII"},
      {{"--agency", std::string(41, 'A')}, "--agency: expected 1 to 40 printable ASCII"},
      {{"--run-by", std::string(21, 'R')}, "--run-by: expected 1 to 20 printable ASCII"},
      {{"--marker-number", std::string(21, '1')}, "--marker-number: expected 1 to 20"},
      {{"--marker-name", std::string(61, 'M')}, "--marker-name: expected 1 to 60"},
      {{"--observer", "J\xc3\xbcrgen"}, "--observer: expected 1 to 20 printable ASCII"},
      {{"--marker-name", "TAB\tHERE"}, "--marker-name: expected 1 to 60 printable ASCII"},
      {{"--name", "."}, "--name: expected a plain file name"},
      {{"--name", ".hidden"}, "--name: expected a plain file name"},
      {{"--name", "a/b"}, "--name: a name, not a path"},
      {{"--no-rinex", "--no-report"}, "--no-rinex with --no-report leaves nothing to write"},
      {{"--log", "nosuch/x.log"}, "--log: cannot write nosuch/x.log"},
      {{"--log", Sample()}, "would replace the input"},
      {{"--log", SurveyFile("antenna.lst")}, "would replace the input"},
      {{"--log", log_in_out}, "would replace an output of"},
      {{"--log", out().File("site01.26o")}, "would replace an output of"},
      {{"--name", "mine", "--log", out().File("mine.log")}, "would replace an output of"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // The sample goes last, so only the refused option stops its conversion.
    arguments.push_back(Sample());
    const ProgramRun run = Convert(arguments);
    EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Standard error holds exactly one line: the refusal itself.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Neither folder may gain a file, not even a log.
    EXPECT_TRUE(IsEmptyFolder(out().path()));
    EXPECT_TRUE(IsEmptyFolder(work().path()));
  }
}

TEST_F(OptionChecksTest, EachRawFileHasItsOwnLog) {
  fs::create_directory(work().File("d2"));
  fs::copy_file(Sample(), work().File("d2/other.dat"));
  const std::string log = work().File("run.log");
  // With two raw files, the --log name becomes a pattern: run.log gives run.site01.log and
  // run.other.log, and run.log itself is never created.
  ProgramRun run = Convert({"--log", log, Sample(), work().File("d2/other.dat")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_FALSE(fs::exists(log));
  for (const char* name : {"site01", "other"}) {
    // Each file's log records the RINEX file created for that file alone.
    const std::string text = ReadFile(work().File(std::string("run.") + name + ".log"));
    EXPECT_NE(text.find(std::string("zodadoz: created RINEX observation file: ") + out().path() +
                        "/" + name + ".26o"),
              std::string::npos)
        << text;
  }

  // Two raw files of one name would share a log.
  fs::copy_file(Sample(), work().File("d2/site01.dat"));
  // Both raw files are named site01, so their logs would both be run.site01.log. The run is
  // refused with status 2 before any conversion.
  run = Convert({"--name", "rinex", "--log", log, Sample(), work().File("d2/site01.dat")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("would share the log"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zodadoz::testing
