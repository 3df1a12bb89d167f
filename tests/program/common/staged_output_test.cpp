/*
 * Tests StagedOutput, which writes output into a staging folder inside the output directory and
 * moves the files into place only in CommitAll. The order is: construct with the folder, base name
 * and overwrite flag; call Open to create the staging folder; call Stage for the temporary path of
 * each final path; then call CommitAll. Scratch gives a file that is never moved. Existing lists
 * the final paths already taken, and an object destroyed without a commit leaves nothing behind.
 */
#include "common/staged_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

namespace zodadoz::cli {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Counts only the top-level entries, so the staging folder counts as one entry however many files
// it holds.
std::size_t EntryCount(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

TEST(StagedOutputTest, CommitPutsEveryFileInPlaceAndLeavesNothingElse) {
  TempDir out;
  StagedOutput staged(out.path(), "day", false);
  std::string error;
  ASSERT_TRUE(staged.Open(&error)) << error;
  const std::string temporary = staged.Stage(out.File("day.26o"));
  EXPECT_EQ(fs::path(temporary).filename(), "day.26o");
  // folder() ends with a slash, so one is appended to the parent path before comparing.
  EXPECT_EQ(fs::path(temporary).parent_path().string() + "/", staged.folder());
  WriteFile(temporary, std::string("obs"));
  WriteFile(staged.Stage(out.File("day.26n")), std::string("nav"));
  // A scratch file is written but not moved, so after the commit the folder holds only the two
  // staged files.
  WriteFile(staged.Scratch("messages"), std::string("private"));
  EXPECT_EQ(EntryCount(out.path()), 1u);  // only the hidden folder so far
  ASSERT_TRUE(staged.CommitAll(&error)) << error;
  EXPECT_EQ(ReadFile(out.File("day.26o")), "obs");
  EXPECT_EQ(ReadFile(out.File("day.26n")), "nav");
  EXPECT_EQ(EntryCount(out.path()), 2u);
}

// One existing file stops the whole commit: what was renamed before it is
// taken back and the existing file keeps its contents.
TEST(StagedOutputTest, CommitIsAllOrNoneAndKeepsExistingFiles) {
  TempDir out;
  WriteFile(out.File("day.log"), std::string("earlier"));
  // The non-overwrite pass runs first, so the overwrite pass still finds "earlier" in day.log.
  for (const bool overwrite : {false, true}) {
    StagedOutput staged(out.path(), "day", overwrite);
    std::string error;
    ASSERT_TRUE(staged.Open(&error)) << error;
    WriteFile(staged.Stage(out.File("day.26o")), std::string("obs"));
    WriteFile(staged.Stage(out.File("day.log")), std::string("report"));
    EXPECT_EQ(staged.Existing().size(), overwrite ? 0u : 1u);
    EXPECT_EQ(staged.CommitAll(&error), overwrite);
    if (!overwrite) {
      EXPECT_NE(error.find("day.log exists already"), std::string::npos) << error;
      EXPECT_EQ(ReadFile(out.File("day.log")), "earlier");
      // One entry means only the earlier day.log is left: day.26o was taken back and the staging
      // folder removed.
      EXPECT_EQ(EntryCount(out.path()), 1u);
    } else {
      EXPECT_EQ(ReadFile(out.File("day.log")), "report");
    }
  }
}

TEST(StagedOutputTest, AbandonedOrDroppedFilesLeaveNoTrace) {
  TempDir out;
  {
    StagedOutput staged(out.path(), "day", false);
    std::string error;
    ASSERT_TRUE(staged.Open(&error)) << error;
    WriteFile(staged.Stage(out.File("day.26o")), std::string("half"));
  }
  // Destroying the object without CommitAll removes the staging folder along with its half-written
  // file.
  EXPECT_EQ(EntryCount(out.path()), 0u);

  // Open fails when the output folder's parents do not exist.
  StagedOutput missing(out.File("no/such/folder"), "day", false);
  std::string error;
  EXPECT_FALSE(missing.Open(&error));
  EXPECT_NE(error.find("cannot create a temporary folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace zodadoz::cli
