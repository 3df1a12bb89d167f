/*
 * Runs the three output writers (SV report, RINEX observation and RINEX navigation) through one
 * table. Each entry names the writer's file and failure flag in the shared global context by
 * member pointer, so every test loops over all three writers with the same checks. Each pass
 * resets the context first. Files are closed through CleanupContext before they are read back or
 * before the next pass.
 */
#include "interface/output_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "interface/library_context.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

struct Writer {
  const char* name;
  // Member pointers let one loop set and test a different field of g_context for each writer.
  std::FILE* LibraryContext::*file;
  bool LibraryContext::*failed;
  void (*write_formatted)(const char*, ...);
  void (*write_text)(std::string_view);
  // The standard-error line expected for one failed write. The full-device test expects it twice,
  // once for each write call.
  const char* failure_message;
};

const Writer kWriters[] = {
    {"report", &LibraryContext::sv_report_file, &LibraryContext::sv_report_write_failed,
     WriteSvReport, WriteSvReportText,
     "zodadoz: Warning: vfprintf (SV REPORT file): No space left on device\n"},
    {"obs", &LibraryContext::rinex_obs_file, &LibraryContext::rinex_obs_write_failed, WriteRinexObs,
     WriteRinexObsText, "zodadoz: Warning: vfprintf (RINEX OBS file): No space left on device\n"},
    {"nav", &LibraryContext::rinex_nav_file, &LibraryContext::rinex_nav_write_failed, WriteRinexNav,
     WriteRinexNavText, "zodadoz: Warning: vfprintf (RINEX NAV file): No space left on device\n"},
};

TEST(OutputWritersTest, WritesFormattedAndPreformattedText) {
  testing::TempDir dir;
  for (const Writer& w : kWriters) {
    ResetContext();
    const std::string path = dir.File(w.name);
    g_context.*w.file = std::fopen(path.c_str(), "w");
    ASSERT_NE(g_context.*w.file, nullptr);
    w.write_formatted("%5.2f|%s\n", 1.5, "x");
    w.write_text("line two\n");
    // Cleanup comes before the read, so the text written through the writer is in the file.
    CleanupContext();
    EXPECT_EQ(testing::ReadFile(path), " 1.50|x\nline two\n") << w.name;
  }
}

// Before its file is opened, or after the opening failed, a writer is silent.
TEST(OutputWritersTest, NothingHappensWhileTheFileIsClosed) {
  for (const Writer& w : kWriters) {
    ResetContext();
    testing::CapturedStream err(testing::CapturedStream::kStderr);
    w.write_formatted("lost %d\n", 1);
    w.write_text("lost\n");
    EXPECT_EQ(err.Stop(), "") << w.name;
    EXPECT_FALSE(g_context.*w.failed) << w.name;
  }
}

// A full device: every write is warned about and the failure remembered so
// the worker can report it.
TEST(OutputWritersTest, FailedWriteIsWarnedAndRemembered) {
  for (const Writer& w : kWriters) {
    ResetContext();
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    // Unbuffered, so each write reaches the device at once and fails in its own call rather than
    // at a later flush. This gives one warning per call.
    std::setvbuf(full, nullptr, _IONBF, 0);
    g_context.*w.file = full;
    testing::CapturedStream err(testing::CapturedStream::kStderr);
    w.write_formatted("data %d\n", 1);
    w.write_text("more\n");
    EXPECT_EQ(err.Stop(), std::string(w.failure_message) + w.failure_message) << w.name;
    EXPECT_TRUE(g_context.*w.failed) << w.name;
    CleanupContext();
  }
}

}  // namespace
}  // namespace zodadoz
