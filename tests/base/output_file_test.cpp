#include "base/output_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_files.h"

namespace zodadoz {
namespace {

constexpr OutputFileMessages kMessages{"Warning: vfprintf (RINEX OBS file): %s\n",
                                       "Warning: fflush (RINEX OBS file): %s\n"};

TEST(OutputFileTest, WritesTextAndClosesWhenItGoesAway) {
  testing::TempDir dir;
  const std::string path = dir.File("out.txt");
  {
    const LogSink log;
    OutputFile file(kMessages, log);
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Write(" 1.50|x\n");
    file.Write("");
    file.Write("line two\n");
    EXPECT_TRUE(file.Flush());
  }
  EXPECT_EQ(testing::ReadFile(path), " 1.50|x\nline two\n");
}

// Before its file is opened, or after the opening failed, a writer is silent.
TEST(OutputFileTest, NothingHappensWhileTheFileIsClosed) {
  testing::TempDir dir;
  const LogSink log;
  OutputFile file(kMessages, log);
  testing::CapturedStream err(testing::CapturedStream::kStderr);
  file.Write("lost\n");
  EXPECT_FALSE(file.Open(dir.File("missing/out.txt").c_str()));
  file.Write("lost\n");
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(err.Stop(), "");
  EXPECT_FALSE(file.WriteFailed());
}

// A full device: a write the stream hands on at once is warned about, and
// the failure remembered so the worker can report it; text the stream still
// buffers fails only when flushed.
TEST(OutputFileTest, FailedWritesAndFlushesAreWarnedAndRemembered) {
  const LogSink log;
  OutputFile file(kMessages, log);
  if (!file.Open("/dev/full")) GTEST_SKIP() << "no /dev/full";
  testing::CapturedStream err(testing::CapturedStream::kStderr);
  file.Write("short\n");
  EXPECT_FALSE(file.WriteFailed());
  EXPECT_FALSE(file.Flush());
  file.Write(std::string(64 * 1024, 'x'));
  EXPECT_EQ(err.Stop(),
            "zodadoz: Warning: fflush (RINEX OBS file): No space left on device\n"
            "zodadoz: Warning: vfprintf (RINEX OBS file): No space left on device\n");
  EXPECT_TRUE(file.WriteFailed());
}

}  // namespace
}  // namespace zodadoz
