#include "interface/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "interface/library_context.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;

struct Streams {
  std::string out;
  std::string err;
};

// Emits one warning with an argument, one without, and one notice.
Streams EmitMessages() {
  CapturedStream out(CapturedStream::kStdout);
  CapturedStream err(CapturedStream::kStderr);
  LogDiagnostic(kLogPrefix, "Warning: first (%d)\n", 7);
  LogDiagnostic(kLogPrefix, "Warning: could not find IONUTC\n");
  LogInformation(kLogPrefix, "created SV Info file: %s\n", "a%sb.log");
  Streams streams;
  streams.err = err.Stop();
  streams.out = out.Stop();
  return streams;
}

TEST(DiagnosticsTest, LogFileTakesEveryMessageInOrder) {
  testing::TempDir dir;
  const std::string log_name = dir.File("run.log");
  ResetContext();
  g_context.log_enabled = 1;
  g_context.log_file = std::fopen(log_name.c_str(), "w");
  ASSERT_NE(g_context.log_file, nullptr);

  const Streams streams = EmitMessages();
  // Flushed per message: the file is complete while still open.
  const std::string log = testing::ReadFile(log_name);
  CleanupContext();

  EXPECT_EQ(streams.out, "");
  EXPECT_EQ(streams.err, "");
  EXPECT_EQ(log,
            "zodadoz: Warning: first (7)\n"
            "zodadoz: Warning: could not find IONUTC\n"
            "zodadoz: created SV Info file: a%sb.log\n");
}

// Without an open log (logging off, or on but not yet opened) warnings go to
// standard error and notices to standard output.
TEST(DiagnosticsTest, StandardStreamsWithoutAnOpenLog) {
  for (std::uint8_t log_enabled : {0, 1}) {
    ResetContext();
    g_context.log_enabled = log_enabled;
    const Streams streams = EmitMessages();
    EXPECT_EQ(streams.err,
              "zodadoz: Warning: first (7)\n"
              "zodadoz: Warning: could not find IONUTC\n");
    EXPECT_EQ(streams.out, "zodadoz: created SV Info file: a%sb.log\n");
  }
}

}  // namespace
}  // namespace zodadoz
