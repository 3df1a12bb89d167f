// The program leaves every output complete or absent: an interrupt, a full
// disk or a failed conversion leaves nothing half written, an existing file
// is replaced only with --force, and two raw files never write one file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "program_fixture.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;

// Every name in `folder`, hidden ones too, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using Names = std::vector<std::string>;

class SafeOutputTest : public ProgramTest {
 protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    big_folder_ = new TempDir();
    // Three hours: long enough to be interrupted at leisure.
    const ProgramRun run = RunProgram({"simulate", "--hours", "3", "--interval", "1", "--seed", "5",
                                       "--start", "2026-03-01T01:00:00", "-o", "big.dat"},
                                      big_folder_->path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete big_folder_;
    big_folder_ = nullptr;
    ProgramTest::TearDownTestSuite();
  }
  static std::string Big() { return big_folder_->File("big.dat"); }

 private:
  static TempDir* big_folder_;
};

TempDir* SafeOutputTest::big_folder_ = nullptr;

// An interrupt leaves the files of every raw file finished before it and
// nothing of the one being converted; the exit status tells the signal.
TEST_F(SafeOutputTest, InterruptLeavesOnlyFinishedFiles) {
  struct Case {
    const char* what;
    int signal_number;
    std::vector<std::string> arguments;
    const char* wait_for;  // on standard output before the signal; null: at once
    Names left;
    const char* message = "big.dat: interrupted; no output written";
  };
  const std::vector<Case> cases = {
      {"at once", SIGINT, {Big()}, nullptr, {}},
      {"after the first file",
       SIGTERM,
       {Sample(), Big()},
       "created SV Info file",
       {"site01.26n", "site01.26o", "site01.log"}},
      // A job may be stopped before it has begun.
      {"in parallel jobs",
       SIGHUP,
       {"-j", "2", Big(), SurveyFile("late.dat")},
       nullptr,
       {},
       "interrupted"},
      {"report only",
       SIGINT,
       {"--no-rinex", Sample(), Big()},
       "created SV Info file",
       {"site01.log"}},
  };
  fs::copy_file(Big(), SurveyFile("late.dat"), fs::copy_options::overwrite_existing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out().path());
    fs::create_directory(out().path());
    RunningProgram program(ConvertArguments(c.arguments), work().path());
    if (c.wait_for != nullptr) {
      ASSERT_TRUE(program.WaitForOutput(c.wait_for, std::chrono::seconds(60)));
    } else {
      // The program has started when its output folder holds a staging folder.
      for (int i = 0; i < 5000 && Entries(out().path()).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    program.Signal(c.signal_number);
    const ProgramRun run = program.Wait();
    EXPECT_EQ(run.exit_code, 128 + c.signal_number) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Entries(out().path()), c.left);
  }
  fs::remove(SurveyFile("late.dat"));
}

// A write that fails leaves no output and names the file and the cause.
TEST_F(SafeOutputTest, FailedWriteLeavesNoOutput) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{Sample()}, "site01.dat: cannot write site01.26o: File too large; no output written"},
      {{"--no-rinex", Sample()},
       "site01.dat: cannot write site01.log: File too large; no output written"},
      {{"-j", "2", Sample(), Big()},
       "big.dat: cannot write big.26o: File too large; no output written"},
      {{"--qc", "--no-rinex", "--no-report", Sample()},
       "site01.dat: cannot write site01.qc.html: File too large; no output written"},
  };
  ProgramSetup small_files;
  small_files.file_size_limit = 64 * 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const ProgramRun run = Convert(c.arguments, small_files);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Entries(out().path()), Names{});
  }
}

// A full disk for real, where this machine lets the test mount a small one.
TEST_F(SafeOutputTest, FullDiskLeavesNoOutput) {
  const std::string disk = work().File("disk");
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=128k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount(path.c_str()); }
  } unmount{disk};
  const ProgramRun run =
      RunProgram({"convert", "-o", disk, "--antenna-list", SurveyFile("antenna.lst"),
                  "--receiver-list", SurveyFile("receiver.lst"), Sample()},
                 work().path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("site01.dat: disk full writing site01.26o; no output written"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Entries(disk), Names{});
}

TEST_F(SafeOutputTest, ExistingFilesAreKeptUnlessForced) {
  WriteFile(out().File("site01.log"), std::string("precious"));
  ProgramRun run = Convert({Sample()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("site01.log exists already (--force replaces it)"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(out().File("site01.log")), "precious");
  EXPECT_EQ(Entries(out().path()), Names{"site01.log"});

  run = Convert({"--force", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(ReadFile(out().File("site01.log")), "precious");
  EXPECT_EQ(Entries(out().path()), (Names{"site01.26n", "site01.26o", "site01.log"}));
}

// Raw files that would write the same files are refused before anything is
// written, naming both.
TEST_F(SafeOutputTest, ClashingInputsAreRefused) {
  fs::create_directory(work().File("d2"));
  fs::copy_file(Sample(), work().File("d2/site01.dat"));
  const std::vector<std::vector<std::string>> cases = {
      {Sample(), work().File("d2/site01.dat")},
      {"-j", "2", Sample(), work().File("d2/site01.dat")},
      {"--log", work().File("run.log"), Sample(), work().File("d2/site01.dat"), "--name", "rinex"},
  };
  for (const auto& arguments : cases) {
    const ProgramRun run = Convert(arguments);
    EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(run.err.find(Sample() + " and " + work().File("d2/site01.dat")), std::string::npos)
        << run.err;
    EXPECT_EQ(Entries(out().path()), Names{});
  }
}

// Sessions of one station and day take the next session character, within
// a run and against the files of the folder.
TEST_F(SafeOutputTest, RinexNamesTakeTheNextSession) {
  fs::create_directory(work().File("d2"));
  fs::copy_file(Sample(), work().File("d2/site01.dat"));
  ProgramRun run =
      Convert({"--name", "rinex", "--no-report", Sample(), work().File("d2/site01.dat")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Convert(
      {"--name", "rinex", "--no-report", "-j", "2", Sample(), work().File("d2/site01.dat")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Entries(out().path()),
            (Names{"ZD010600.26n", "ZD010600.26o", "ZD010601.26n", "ZD010601.26o", "ZD010602.26n",
                   "ZD010602.26o", "ZD010603.26n", "ZD010603.26o"}));
  // --force starts again at the first session.
  run = Convert({"--name", "rinex", "--no-report", "--force", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("ZD010600.26o"), std::string::npos) << run.out;
}

// convert --qc writes the quality check's page and figures with the other
// files, complete or absent with them; the figures are qc's own.
TEST_F(SafeOutputTest, QualityFilesGoWithTheOtherOutputs) {
  const Names all = {"site01.26n", "site01.26o", "site01.log", "site01.qc.html", "site01.qc.json"};
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* existing;  // a file in the output folder before the run; null: none
    int exit_code;
    const char* message;  // on standard error, or on standard output when the run succeeds
    Names left;
  };
  const std::vector<Case> cases = {
      {"with the others", {"--qc", Sample()}, nullptr, 0, "created quality check page: ", all},
      {"alone",
       {"--qc", "--no-rinex", "--no-report", Sample()},
       nullptr,
       0,
       "created quality check figures: ",
       {"site01.qc.html", "site01.qc.json"}},
      {"kept",
       {"--qc", Sample()},
       "site01.qc.json",
       1,
       "site01.qc.json exists already (--force replaces it); no output written",
       {"site01.qc.json"}},
      {"replaced",
       {"--qc", "--force", Sample()},
       "site01.qc.json",
       0,
       "created quality check figures: ",
       all},
      {"the log would be one",
       {"--qc", "--log", out().File("site01.qc.html"), Sample()},
       nullptr,
       2,
       "would replace an output",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out().path());
    fs::create_directory(out().path());
    if (c.existing != nullptr) WriteFile(out().File(c.existing), std::string("precious"));
    const ProgramRun run = Convert(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_NE((c.exit_code == 0 ? run.out : run.err).find(c.message), std::string::npos)
        << run.out << run.err;
    EXPECT_EQ(Entries(out().path()), c.left);
    if (c.existing != nullptr && c.exit_code != 0) {
      EXPECT_EQ(ReadFile(out().File(c.existing)), "precious");
    }
  }
  // The figures are those qc prints.
  Convert({"--qc", "--force", Sample()});
  const ProgramRun qc = Run({"qc", "--json", "--antenna-list", SurveyFile("antenna.lst"),
                             "--receiver-list", SurveyFile("receiver.lst"), Sample()});
  ASSERT_EQ(qc.exit_code, 0) << qc.err;
  EXPECT_EQ(ReadFile(out().File("site01.qc.json")), qc.out);
}

// qc's page is complete or absent too, and an existing one is kept unless
// --force is given.
TEST_F(SafeOutputTest, QcPageIsCompleteOrAbsent) {
  const std::string page = out().File("day.qc.html");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    bool existing;  // a page "precious" before the run
    std::optional<std::uint64_t> file_size_limit;
    int exit_code;
    std::string message;  // on standard error
    Names left;
  };
  const std::vector<Case> cases = {
      {"kept",
       {Sample()},
       true,
       std::nullopt,
       1,
       "day.qc.html exists already (--force replaces it)",
       {"day.qc.html"}},
      {"replaced", {"--force", Sample()}, true, std::nullopt, 0, "", {"day.qc.html"}},
      {"a failed write",
       {Sample()},
       false,
       16 * 1024,
       1,
       "site01.dat: cannot write " + page + ": File too large",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out().path());
    fs::create_directory(out().path());
    if (c.existing) WriteFile(page, std::string("precious"));
    std::vector<std::string> arguments = {"qc", "--html", page};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProgramSetup setup;
    setup.file_size_limit = c.file_size_limit;
    const ProgramRun run = RunProgram(arguments, work().path(), setup);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Entries(out().path()), c.left);
    if (c.existing) {
      EXPECT_EQ(ReadFile(page) == "precious", c.exit_code != 0);
    }
  }

  // Interrupted while the long survey is decoded: no page, no temporary
  // folder.
  fs::remove_all(out().path());
  fs::create_directory(out().path());
  RunningProgram program({"qc", "--html", page, Big()}, work().path());
  for (int i = 0; i < 5000 && Entries(out().path()).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  program.Signal(SIGINT);
  const ProgramRun run = program.Wait();
  EXPECT_EQ(run.exit_code, 128 + SIGINT) << run.err;
  EXPECT_NE(run.err.find("big.dat: interrupted; no page written"), std::string::npos) << run.err;
  EXPECT_EQ(Entries(out().path()), Names{});
}

}  // namespace
}  // namespace zodadoz::testing
