/*
 * Sets up, once per suite, a simulated survey and the values behind it, then gives each test its
 * own output and working folders. SetUpTestSuite runs the program's simulate command into a shared
 * temporary folder, repeats the same scenario in this process to obtain the SimulationSummary, and
 * requires the program's file to match those bytes exactly. Convert and Run start the program in
 * the test's work folder; Convert prepends the convert command, the output folder and the survey
 * folder's list files. StrictObservations reads a result back from the output folder.
 */
#include "program_fixture.h"

#include <filesystem>

#include "gps_calendar/gps_calendar.h"

namespace zodadoz::testing {

// Shared by every test of the suite; created in SetUpTestSuite and freed in TearDownTestSuite.
TempDir* ProgramTest::folder_ = nullptr;
sim::SimulationSummary* ProgramTest::summary_ = nullptr;

void ProgramTest::SetUpTestSuite() {
  folder_ = new TempDir();
  std::filesystem::create_directory(folder_->File("survey"));
  // 0.1 hours is 6 minutes; at 1-s intervals that yields the 360 epochs of kSurveyEpochs.
  const ProgramRun run = RunProgram({"simulate", "--hours", "0.1", "--interval", "1", "--seed", "3",
                                     "--start", "2026-03-01T01:57:00", "-o", "survey/site01.dat"},
                                    folder_->path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The same scenario in this process gives what was simulated, and the
  // program must have written exactly its bytes.
  sim::SimulationOptions options;
  options.start = *calendar::ParseGpsTime("2026-03-01T01:57:00");
  // Six minutes in milliseconds, matching the program's "--hours 0.1".
  options.duration = 6 * 60 * 1000;
  options.seed = 3;
  codec::Bytes bytes;
  summary_ = new sim::SimulationSummary(sim::SimulateRawData(
      options, [&](const codec::Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }));
  // Byte-for-byte equality ties Summary() to the exact file every test converts.
  ASSERT_EQ(ReadFile(Sample()), std::string(bytes.begin(), bytes.end()));
}

void ProgramTest::TearDownTestSuite() {
  delete summary_;
  delete folder_;
  summary_ = nullptr;
  folder_ = nullptr;
}

std::string ProgramTest::Sample() { return SurveyFile("site01.dat"); }

std::string ProgramTest::SurveyFile(const std::string& name) {
  return folder_->File("survey/" + name);
}

ProgramRun ProgramTest::Convert(const std::vector<std::string>& arguments,
                                const ProgramSetup& setup) {
  // Running in work_ makes relative paths in the arguments resolve there, while results go to
  // out_.
  return RunProgram(ConvertArguments(arguments), work_.path(), setup);
}

std::vector<std::string> ProgramTest::ConvertArguments(
    const std::vector<std::string>& arguments) const {
  std::vector<std::string> all = {"convert",
                                  "-o",
                                  out_.path(),
                                  "--antenna-list",
                                  SurveyFile("antenna.lst"),
                                  "--receiver-list",
                                  SurveyFile("receiver.lst")};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

ProgramRun ProgramTest::Run(const std::vector<std::string>& arguments) {
  return RunProgram(arguments, work_.path());
}

RinexObservationFile ProgramTest::StrictObservations(const std::string& name) {
  RinexObservationFile file;
  std::string error;
  // EXPECT rather than ASSERT, so a failed read still returns the partly filled file and the test
  // goes on.
  EXPECT_TRUE(ReadRinexObservation(ReadFile(out_.File(name)), &file, &error)) << error;
  return file;
}

}  // namespace zodadoz::testing
