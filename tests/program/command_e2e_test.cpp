// The program's commands and options as a surveyor uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "program_fixture.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;
using CommandTest = ProgramTest;

// Counts newline characters only, so a last line without a newline would not be counted.
int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(CommandTest, UsageErrorsExitWithTwoAndOneLine) {
  // Each case is rejected before any work: no command, an unknown command, convert without a file,
  // an unknown option, zero jobs, info without a file, and a simulate call the program refuses.
  const std::vector<std::vector<std::string>> usage_errors = {
      {},
      {"frobnicate"},
      {"convert"},
      {"convert", Sample(), "--bogus"},
      {"convert", Sample(), "--jobs", "0"},
      {"info"},
      {"simulate", "--hours", "2"},
  };
  for (const auto& arguments : usage_errors) {
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(arguments);
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
    // rfind from position 0 can match only at the start, so this checks that the single line
    // begins with the prefix.
    EXPECT_EQ(run.err.rfind("zodadoz: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CommandTest, HelpDocumentsEveryOption) {
  const ProgramRun run = Run({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  // Each option only needs to appear somewhere in the general help. The "-o," and "-j," entries
  // check that the short spellings are listed, followed by a comma.
  for (const char* option : {"convert",
                             "info",
                             "simulate",
                             "--output-dir",
                             "-o,",
                             "--name raw|rinex|NAME",
                             "--run-by",
                             "--doppler",
                             "--apply-clock-offset",
                             "--antenna-list",
                             "--receiver-list",
                             "--log",
                             "--no-rinex",
                             "--no-report",
                             "--quiet",
                             "-q,",
                             "--jobs",
                             "-j,",
                             "--help",
                             "--version",
                             "--marker-name",
                             "--marker-number",
                             "--observer",
                             "--agency",
                             "--antenna-height",
                             "--from",
                             "--to",
                             "--decimate",
                             "--exclude",
                             "--skip-corrupt",
                             "--json",
                             "--hours",
                             "--interval",
                             "--seed",
                             "--start",
                             "Exit status"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  std::istringstream lines(run.out);
  // Every line of the general help must fit in 80 columns, not just the option lines.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  const ProgramRun convert_help = Run({"convert", "--help"});
  EXPECT_EQ(convert_help.exit_code, 0);
  // The convert command's own help is checked for its section headings rather than for each
  // option.
  for (const char* heading :
       {"Output:", "Header corrections", "Pre-filter", "Files and messages:", "Exit status"}) {
    EXPECT_NE(convert_help.out.find(heading), std::string::npos) << heading;
  }
  const ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // The version line is matched exactly, newline included.
  EXPECT_EQ(version.out, "zodadoz 1.06 (library 1.06)\n");
}

TEST_F(CommandTest, MissingRawFileFailsWithTheLibrarysMessage) {
  const ProgramRun run = Convert({"missing.dat"});
  // Exit status 1 marks a failed run, as opposed to 2 for usage errors. The text comes from the
  // library's fopen warning.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("zodadoz: Warning: fopen for raw data (missing.dat): No such file"),
            std::string::npos)
      << run.err;
}

// A folder of raw files converts with two processes at a time; one bad file
// fails the run but not the others.
TEST_F(CommandTest, DirectoryConvertsInParallelJobs) {
  const std::string folder = work().File("field");
  fs::create_directory(folder);
  // The upper-case extension in b.DAT still counts as raw data. notes.txt is expected to produce
  // no outputs.
  for (const char* name : {"a.dat", "b.DAT", "c.dat"}) fs::copy_file(Sample(), folder + "/" + name);
  WriteFile(folder + "/notes.txt", std::string("not raw data"));
  ProgramRun run = Convert({"-j", "2", folder});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (const char* name : {"a", "b", "c"}) {
    for (const char* extension : {".26o", ".26n", ".log"}) {
      EXPECT_TRUE(fs::exists(out().File(std::string(name) + extension))) << name << extension;
    }
    // Each observation file must parse strictly and hold every epoch of the sample.
    EXPECT_EQ(StrictObservations(std::string(name) + ".26o").epoch_count, kSurveyEpochs);
  }
  EXPECT_FALSE(fs::exists(out().File("notes.26o")));

  // 500 identical bytes that are not valid raw data, so this file alone fails.
  WriteFile(folder + "/bad.dat", std::string(500, '\x55'));
  fs::remove(out().File("c.26o"));
  // c.26o was removed before this second run, so finding it again shows that the bad file did not
  // stop the other conversions.
  run = Convert({"--jobs=2", "--force", folder});
  // One failed file makes the whole run exit 1, even though the others were converted.
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("bad.dat: not converted"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(out().File("c.26o")));
}

TEST_F(CommandTest, NamesAndHeaderCorrectionsReachTheFiles) {
  ProgramRun run = Convert({"--name", "rinex", "--marker-name", "PILLAR 7", "--observer",
                            "A. SURVEYOR", "--agency", "CITY OFFICE", "--run-by", "FIELD TEAM",
                            "--antenna-height", "2.0", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The station-day name: the first four letters or digits of the marker
  // name given, day 60, first session.
  const RinexObservationFile obs = StrictObservations("PILL0600.26o");
  EXPECT_EQ(obs.header_values.at("MARKER NAME").substr(0, 8), "PILLAR 7");
  EXPECT_EQ(obs.header_values.at("OBSERVER / AGENCY").substr(0, 31),
            "A. SURVEYOR         CITY OFFICE");
  // Offset 20 skips the first 20-column field of the header line and reads the run-by field.
  EXPECT_EQ(obs.header_values.at("PGM / RUN BY / DATE").substr(20, 20), "FIELD TEAM          ");
  // A slant height of 2 m on the sample antenna: sqrt(4 - 0.165^2) - 0.042.
  EXPECT_EQ(obs.header_values.at("ANTENNA: DELTA H/E/N").substr(0, 14), "        1.9512");
  EXPECT_TRUE(fs::exists(out().File("PILL0600.log")));

  // A name other than raw or rinex is used as the output stem as it stands. --no-report leaves out
  // the .log report.
  run = Convert({"--name", "PILLAR7", "--no-report", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::exists(out().File("PILLAR7.26o")));
  EXPECT_FALSE(fs::exists(out().File("PILLAR7.log")));

  // --no-rinex keeps only the report, still under the name site01.
  run = Convert({"--no-rinex", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::exists(out().File("site01.log")));
  EXPECT_FALSE(fs::exists(out().File("site01.26o")));
}

TEST_F(CommandTest, QuietAndLogKeepTheTerminalClear) {
  // -q must silence both standard streams while the files are still written.
  ProgramRun run = Convert({"-q", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(out().File("site01.26o")));

  const std::string log = work().File("convert.log");
  // With --log, the library's notices go to the given file, so standard output stays empty.
  run = Convert({"--force", "--log", log, Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(ReadFile(log).find("zodadoz: created RINEX observation file: "), std::string::npos);
}

TEST_F(CommandTest, OutputFolderIsCreatedOrRefused) {
  const std::string nested = out().File("a/b/c");
  // Three directory levels that do not exist yet must all be created for the output to land in the
  // innermost one.
  ProgramRun run = Run({"convert", "-o", nested, "--antenna-list", SurveyFile("antenna.lst"),
                        "--receiver-list", SurveyFile("receiver.lst"), Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::exists(nested + "/site01.26o"));

  WriteFile(out().File("plain"), std::string("a file"));
  // A regular file at the output path cannot become a directory, so the run fails with exit 1
  // before converting.
  run = Run({"convert", "-o", out().File("plain"), Sample()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot create the output directory"), std::string::npos) << run.err;
}

// The bundled list files know the simulated equipment: a conversion with
// the program's defaults names the receiver and antenna officially.
TEST_F(CommandTest, BundledListsAreTheDefault) {
  // Only -o is given, so the bundled antenna and receiver lists are used, and the run must not
  // print any warning.
  const ProgramRun run = Run({"convert", "-o", out().path(), Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const RinexObservationFile obs = StrictObservations("site01.26o");
  // Offset 20 skips the 20-column number field and reads the type field that follows it.
  EXPECT_EQ(obs.header_values.at("REC # / TYPE / VERS").substr(20, 14), "ZDR5100 SURVEY");
  EXPECT_EQ(obs.header_values.at("ANT # / TYPE").substr(20, 15), "ZDA220 GEODETIC");
}

TEST_F(CommandTest, InfoSummarisesTheFile) {
  ProgramRun run = Run({"info", "--antenna-list", SurveyFile("antenna.lst"), "--receiver-list",
                        SurveyFile("receiver.lst"), Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Each line is matched as a substring of the summary. 360 epochs at 1 s run from 7020 s to 7379
  // s of week 2408, which is 359 s, shown as the span 0:05:59.
  for (const char* line :
       {"First epoch         2026-03-01 01:57:00.000  (week 2408, 7020.000 s)",
        "Last epoch          2026-03-01 02:02:59.000  (week 2408, 7379.000 s)",
        "Span                0:05:59", "Epochs              360", "Interval            1.000 s",
        "Receiver            ZDR-5100  number ZD5100-004711  version 2.45",
        "Marker              ZD01 SAMPLE MONUMENT  number ZD01", "Leap seconds        18"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  // The same facts in JSON, this time without list files given.
  run = Run({"info", "--json", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\"epochs\": 360,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"week\": 2408, \"seconds\": 7020.000"), std::string::npos);
  // A missing raw file makes info exit 1, as it does for convert.
  EXPECT_EQ(Run({"info", "missing.dat"}).exit_code, 1);
}

}  // namespace
}  // namespace zodadoz::testing
