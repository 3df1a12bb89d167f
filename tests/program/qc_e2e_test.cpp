// `zodadoz qc` as a surveyor runs it: the summary, the JSON, the page, the
// options and their mistakes.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"
#include "support/test_files.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;
using QcTest = ProgramTest;

TEST_F(QcTest, SummaryJsonAndPage) {
  const ProgramRun summary = Run({"qc", Sample()});
  ASSERT_EQ(summary.exit_code, 0) << summary.err;
  EXPECT_EQ(summary.err, "");
  EXPECT_NE(summary.out.find("site01.dat: session quality"), std::string::npos) << summary.out;
  EXPECT_LE(std::count(summary.out.begin(), summary.out.end(), '\n'), 24) << summary.out;

  const std::string page = work().File("site01.qc.html");
  const ProgramRun json = Run({"qc", "--json", "--mask", "15", "--html", page, Sample()});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  EXPECT_EQ(json.out.rfind("{\n  \"epochs\": {\"first\": \"", 0), 0u) << json.out;
  EXPECT_NE(json.out.find("\"mask_deg\": 15.0,"), std::string::npos);
  EXPECT_NE(json.out.find("\"count\": 360"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(page));
  EXPECT_FALSE(fs::exists(page + ".partial"));
  EXPECT_NE(ReadFile(page).find("<svg id=\"sky-plot\""), std::string::npos);

  // Several files: a JSON array, and pages in a folder (the first replaces
  // the page above, the second the first's).
  const ProgramRun two =
      Run({"qc", "--json", "--force", "--html", work().path(), Sample(), Sample()});
  ASSERT_EQ(two.exit_code, 0) << two.err;
  EXPECT_EQ(two.out.rfind("[\n{\n", 0), 0u) << two.out.substr(0, 40);
  const ProgramRun not_folder = Run({"qc", "--html", page, Sample(), Sample()});
  EXPECT_EQ(not_folder.exit_code, 1);
}

TEST_F(QcTest, BadValuesAreUsageErrorsAndBadFilesFail) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"qc"},
                                             {"qc", "--mask", "95", Sample()},
                                             {"qc", "--mask", "low", Sample()},
                                             {"qc", "--position", "1,2", Sample()},
                                             {"qc", "--position", "1,2,x", Sample()}}) {
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(arguments) << run.err;
  }
  // The log never replaces the raw file or the page.
  const std::string copy = work().File("copy.dat");
  WriteFile(copy, ReadFile(Sample()));
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"qc", "--log", copy, copy}, {"qc", "--log", "p.html", "--html", "p.html", copy}}) {
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exit_code, 1) << ::testing::PrintToString(arguments);
    EXPECT_NE(run.err.find("would replace"), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadFile(copy), ReadFile(Sample()));
  EXPECT_FALSE(fs::exists(work().File("p.html")));
  const ProgramRun missing = Run({"qc", work().File("missing.dat")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("missing.dat: cannot be decoded"), std::string::npos) << missing.err;
  // A position far from the antenna moves the offset, not the fix.
  const ProgramRun moved =
      Run({"qc", "--json", "--position", "-3961000,3309000,3733000", Sample()});
  ASSERT_EQ(moved.exit_code, 0) << moved.err;
  EXPECT_EQ(moved.out.find("\"offset_from_header_m\": null"), std::string::npos);
}

}  // namespace
}  // namespace zodadoz::testing
