// The fixture of the end-to-end tests: a short survey simulated once by the
// program itself, and conversions of it into a fresh folder per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"
#include "simulator/raw_file.h"
#include "support/rinex_reader.h"
#include "support/test_files.h"

namespace zodadoz::testing {

// Six minutes of 1-s data across a two-hour mark, so that every satellite
// sends a second data set half way.
inline constexpr int kSurveyEpochs = 360;

class ProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The simulated raw data file (survey/site01.dat) and its list files.
  static std::string Sample();
  static std::string SurveyFile(const std::string& name);
  static const sim::SimulationSummary& Summary() { return *summary_; }

  // Runs "convert -o OUT --antenna-list ... --receiver-list ..." followed by
  // `arguments`, in the folder work().
  ProgramRun Convert(const std::vector<std::string>& arguments, const ProgramSetup& setup = {});
  // The whole command line Convert runs.
  std::vector<std::string> ConvertArguments(const std::vector<std::string>& arguments) const;
  // Runs the program with exactly `arguments`, in the folder work().
  ProgramRun Run(const std::vector<std::string>& arguments);

  // A RINEX observation file of out(), checked by the strict reader.
  RinexObservationFile StrictObservations(const std::string& name);

  const TempDir& out() const { return out_; }
  const TempDir& work() const { return work_; }

 private:
  static TempDir* folder_;
  static sim::SimulationSummary* summary_;
  TempDir out_;
  TempDir work_;
};

}  // namespace zodadoz::testing
