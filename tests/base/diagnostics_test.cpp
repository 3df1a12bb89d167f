#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/test_files.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;

struct Streams {
  std::string out;
  std::string err;
};

// Emits one warning with an argument, one without, and one notice.
Streams EmitMessages(const LogSink& log) {
  CapturedStream out(CapturedStream::kStdout);
  CapturedStream err(CapturedStream::kStderr);
  LogDiagnostic(log, "Warning: first (%d)\n", 7);
  LogDiagnostic(log, "Warning: could not find IONUTC\n");
  LogInformation(log, "created SV Info file: %s\n", "a%sb.log");
  Streams streams;
  streams.err = err.Stop();
  streams.out = out.Stop();
  return streams;
}

TEST(DiagnosticsTest, LogFileTakesEveryMessageInOrder) {
  testing::TempDir dir;
  const std::string log_name = dir.File("run.log");
  std::FILE* log_file = std::fopen(log_name.c_str(), "w");
  ASSERT_NE(log_file, nullptr);

  const Streams streams = EmitMessages(LogSink(1, log_file));
  // Flushed per message: the file is complete while still open.
  const std::string log = testing::ReadFile(log_name);
  std::fclose(log_file);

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
  testing::TempDir dir;
  std::FILE* unused_log = std::fopen(dir.File("unused.log").c_str(), "w");
  ASSERT_NE(unused_log, nullptr);
  for (const LogSink& log : {LogSink(), LogSink(1, nullptr), LogSink(0, unused_log)}) {
    const Streams streams = EmitMessages(log);
    EXPECT_EQ(streams.err,
              "zodadoz: Warning: first (7)\n"
              "zodadoz: Warning: could not find IONUTC\n");
    EXPECT_EQ(streams.out, "zodadoz: created SV Info file: a%sb.log\n");
  }
  std::fclose(unused_log);
  EXPECT_EQ(testing::ReadFile(dir.File("unused.log")), "");
}

TEST(ErrorTextTest, TheRuntimesTextOfTheCurrentOrAGivenErrorNumber) {
  errno = ENOENT;
  EXPECT_STREQ(ErrorText().c_str(), "No such file or directory");
  EXPECT_STREQ(ErrorText(ENOMEM).c_str(), std::strerror(ENOMEM));
  EXPECT_STREQ(ErrorText(12345).c_str(), std::strerror(12345));
}

}  // namespace
}  // namespace zodadoz
