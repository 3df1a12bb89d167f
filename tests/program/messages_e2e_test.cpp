// Messages a person can act on: why a file gave no observations, where it is
// damaged, at most ten of a kind, whose message it is, and how a batch went.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "program_fixture.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;
using MessagesTest = ProgramTest;

// Counts occurrences of part in text. Each search resumes one byte after the last hit, so
// overlapping occurrences are counted too.
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::string RandomBytes(std::size_t size) {
  // A fixed seed makes the noise, and so every count of messages, the same on each run.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

TEST_F(MessagesTest, ProblemsOfARawFileAreNamed) {
  const std::string sample = ReadFile(Sample());
  std::string bad_crc = sample;
  // Skipping the 128-byte leading block and a 28-byte frame header puts this flip at the sixth
  // body byte, so the frame's CRC no longer matches.
  bad_crc[128 + 28 + 5] ^= 0x01;  // inside the body of the first frame
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    int exit_code;
    std::string message;
  };
  // Each case gives the file's bytes, extra options, the expected status and a piece of the
  // expected message. Only the file cut inside its last frame still converts, with status 0 and a
  // warning.
  const std::vector<Case> cases = {
      {"empty", "", {}, 1, "case.dat: no observations: the file is empty"},
      {"gzip", "\x1f\x8b\x08" + sample, {}, 1, "the file is gzip-compressed; decompress it first"},
      {"zstd", "\x28\xb5\x2f\xfd" + sample, {}, 1, "the file is zstd-compressed"},
      {"no frames",
       sample.substr(0, 128),
       {},
       1,
       "not converted: no observations: the file holds no observation frames"},
      {"window",
       sample,
       {"--from", "2027-01-01T00:00:00"},
       1,
       "no observations: the --from/--to window lies outside the data (2026-03-01 01:57:00"},
      {"corrupt",
       bad_crc,
       {},
       1,
       "case.dat: not converted: corrupt frame at byte 128; --skip-corrupt drops damaged frames"},
      {"cut off",
       sample.substr(0, sample.size() - 30),
       {},
       0,
       "case.dat ends inside a frame: last "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(work().File("case.dat"), c.bytes);
    std::vector<std::string> arguments = c.options;
    // The raw file goes after the options, as the command line expects.
    arguments.push_back(work().File("case.dat"));
    const ProgramRun run = Convert(arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A refused file must leave nothing in the output folder. The folder is then emptied and
    // recreated, so the next case starts from an empty folder.
    if (c.exit_code != 0) {
      EXPECT_TRUE(fs::is_empty(out().path()));
    }
    fs::remove_all(out().path());
    fs::create_directory(out().path());
  }
}

// 200 KB of noise: ten messages of a kind, then one line for the rest; with
// --quiet only the errors.
TEST_F(MessagesTest, RepeatedMessagesAreCountedNotRepeated) {
  // 200 KB of random bytes hold no frames, so the run ends with status 1.
  WriteFile(work().File("noise.dat"), RandomBytes(200 * 1024));
  ProgramRun run = Convert({work().File("noise.dat")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(CountOf(run.err, "Warning: missing sync1"), 10u) << run.err;
  EXPECT_NE(run.err.find("more like this (all in the log with --log)"), std::string::npos);
  // Fewer than 30 lines overall shows that the surplus warnings were folded into the count line,
  // not printed.
  EXPECT_LT(CountOf(run.err, "\n"), 30u) << run.err;

  // -q suppresses every warning but still prints the error.
  run = Convert({"-q", work().File("noise.dat")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(CountOf(run.err, "Warning"), 0u) << run.err;
  EXPECT_NE(run.err.find("Error: Could not find any RANGECMP data"), std::string::npos);

  // The log has every message.
  const std::string log = work().File("noise.msg");
  run = Convert({"--log", log, work().File("noise.dat")});
  EXPECT_EQ(run.exit_code, 1);
  // Over a thousand missing-sync warnings reach the log, while standard error only points to it.
  EXPECT_GT(CountOf(ReadFile(log), "Warning: missing sync1"), 1000u);
  EXPECT_NE(run.err.find("see " + log), std::string::npos) << run.err;
}

TEST_F(MessagesTest, ABatchNamesItsFilesAndEndsWithASummary) {
  WriteFile(work().File("noise.dat"), RandomBytes(4096));
  // In a batch each message starts with its file's name, and the closing summary names the file
  // that failed.
  ProgramRun run = Convert({Sample(), work().File("noise.dat")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("zodadoz: " + work().File("noise.dat") + ": Warning: missing sync1"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("zodadoz: converted 1 of 2 files; failed: " + work().File("noise.dat")),
            std::string::npos)
      << run.err;
  // With --force and two jobs, the antenna list given as a raw file fails on its own, and the
  // summary counts it.
  run = Convert({"--force", "-j", "2", Sample(), SurveyFile("antenna.lst")});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("converted 1 of 2 files; failed: " + SurveyFile("antenna.lst")),
            std::string::npos)
      << run.err;
}

// A simulated day at 30 s: the library warns twenty times that a satellite
// has no ephemeris in force yet. info and qc show ten of them like convert,
// and none with --quiet.
TEST_F(MessagesTest, InfoAndQcCountRepeatedMessages) {
  // A day of 30-s data with a fixed seed repeats the same missing-ephemeris warnings on each run.
  const ProgramRun day = Run({"simulate", "--hours", "24", "--interval", "30", "--seed", "7", "-o",
                              work().File("day.dat")});
  ASSERT_EQ(day.exit_code, 0) << day.err;
  const std::string warning = "Warning: could not find the best NAV";
  struct Case {
    std::vector<std::string> arguments;
    std::size_t warnings;
    bool more;  // the "... and N more like this" line
  };
  // info, qc and convert share the same limit of ten. -q hides both the warnings and the count
  // line.
  const std::vector<Case> cases = {
      {{"info", work().File("day.dat")}, 10, true},
      {{"info", "-q", work().File("day.dat")}, 0, false},
      {{"qc", work().File("day.dat")}, 10, true},
      {{"qc", "-q", work().File("day.dat")}, 0, false},
      {{"convert", "-o", work().path(), "--no-rinex", work().File("day.dat")}, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(CountOf(run.err, warning), c.warnings) << run.err;
    EXPECT_EQ(CountOf(run.err, "more like this (all in the log with --log)"), c.more ? 1u : 0u)
        << run.err;
  }
  // The log has them all.
  const std::string log = work().File("day.msg");
  // With --log, the warnings go to the log only, none to standard error.
  const ProgramRun logged = Run({"qc", "--log", log, work().File("day.dat")});
  EXPECT_EQ(logged.exit_code, 0) << logged.err;
  EXPECT_EQ(CountOf(logged.err, warning), 0u) << logged.err;
  EXPECT_GT(CountOf(ReadFile(log), warning), 10u);
}

TEST_F(MessagesTest, OtherCommandsReportTheirFailures) {
  ProgramSetup full;
  // Every write to /dev/full fails, so info must notice its failed standard output and exit with
  // 1.
  full.stdout_path = "/dev/full";
  ProgramRun run = RunProgram({"info", Sample()}, work().path(), full);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;

  // info accepts --skip-corrupt like convert does.
  run = Run({"info", "--skip-corrupt", Sample()});
  EXPECT_EQ(run.exit_code, 0) << run.err;

  // simulate creates the missing folders of a relative output path inside the working folder.
  run = Run({"simulate", "--hours", "0.01", "-o", "new/folder/x.dat"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::exists(work().File("new/folder/x.dat")));
}

}  // namespace
}  // namespace zodadoz::testing
