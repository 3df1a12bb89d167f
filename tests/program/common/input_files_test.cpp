/*
 * Checks cli::LogFileFor, which keeps the --log path for a single raw file and, for several, adds
 * the raw file's stem before the log's extension or at its end.
 */
#include "common/input_files.h"

#include <gtest/gtest.h>

namespace zodadoz::testing {
namespace {

TEST(InputFilesTest, EachRawFileOfManyGetsItsOwnLog) {
  EXPECT_EQ(cli::LogFileFor("logs/run.log", "data/site01.dat", 1), "logs/run.log");
  EXPECT_EQ(cli::LogFileFor("logs/run.log", "data/site01.dat", 2), "logs/run.site01.log");
  EXPECT_EQ(cli::LogFileFor("run", "site02.DAT", 3), "run.site02");
}

}  // namespace
}  // namespace zodadoz::testing
