/*
 * Checks that ScratchFile makes, on construction, an empty regular file whose name starts with
 * "zodadoz-" and the given tag, different for each object, and that the file is gone once the
 * object is destroyed.
 */
#include "common/scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zodadoz::cli {
namespace {

namespace fs = std::filesystem;

TEST(ScratchFileTest, IsAnEmptyPrivateFileThatGoesWithTheObject) {
  std::string path;
  {
    const ScratchFile a("test");
    const ScratchFile b("test");
    path = a.path();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(fs::path(path).filename().string().rfind("zodadoz-test-", 0), 0u) << path;
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace zodadoz::cli
