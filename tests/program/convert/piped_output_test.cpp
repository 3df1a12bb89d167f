#include "convert/piped_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "byte_sink.h"
#include "compression_error.h"
#include "support/test_files.h"

namespace zodadoz::cli {
namespace {

using testing::TempDir;

// A writer that opens the pipe like the library opens its files.
void WriteThrough(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  for (int i = 0; i < 1000; ++i) std::fputs(text.c_str(), file);
  std::fclose(file);
}

TEST(PipedOutputTest, PassesOnWhatTheWriterWrote) {
  TempDir dir;
  compression::StringSink sink;
  PipedOutput pipe(dir.File("site.26o"), &sink);
  ASSERT_TRUE(pipe.ok());
  WriteThrough(dir.File("site.26o"), "a line of RINEX text\n");
  std::string error;
  EXPECT_TRUE(pipe.Finish(&error)) << error;
  EXPECT_EQ(sink.text().size(), 21000u);
}

// A worker that fails before opening its file must not leave the reader
// waiting for ever.
TEST(PipedOutputTest, EndsWhenNoWriterCame) {
  TempDir dir;
  compression::StringSink sink;
  PipedOutput pipe(dir.File("site.26n"), &sink);
  std::string error;
  EXPECT_FALSE(pipe.Finish(&error));
  EXPECT_NE(error.find("nothing was written"), std::string::npos);
}

// A sink that fails keeps the writer going (the pipe is drained) and the
// failure is reported.
TEST(PipedOutputTest, ReportsAFailingSinkWithoutBlockingTheWriter) {
  class FullDisk : public compression::ByteSink {
   public:
    void Write(std::string_view) override { throw compression::CompressionError("disk full"); }
    void Finish() override {}
  } full;
  TempDir dir;
  PipedOutput pipe(dir.File("site.log"), &full);
  WriteThrough(dir.File("site.log"), std::string(4096, 'x'));
  std::string error;
  EXPECT_FALSE(pipe.Finish(&error));
  EXPECT_EQ(error, "disk full");
}

}  // namespace
}  // namespace zodadoz::cli
