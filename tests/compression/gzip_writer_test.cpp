/*
 * Checks the gzip stage of the output chain against the system's gzip command. A conversion nests
 * its writers: CompactRinexWriter writes into GzipWriter, which writes into a FileSink or
 * StringSink, and each is finished from the innermost outward. The fixture gives every test its
 * own folder under /tmp, and Run reads a command's output through a pipe.
 */
#include "gzip_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "compact_rinex_writer.h"
#include "compression_error.h"
#include "file_sink.h"
#include "simulated_rinex.h"
#include "stream_helpers.h"

namespace zodadoz::compression {
namespace {

class GzipWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern array becomes the folder's name.
    char pattern[] = "/tmp/zodadoz-gzip-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  // Removes the folder and everything the test wrote into it.
  void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }

  // What a command prints, and its exit status.
  static std::string Run(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    *status = pclose(pipe);
    return output;
  }

  std::string folder_;
};

// RINEX lines -> Compact RINEX -> gzip -> file, the way a conversion streams
// them: gzip itself accepts the member and restores the Compact RINEX.
TEST_F(GzipWriterTest, GzipAcceptsAndRestoresTheChain) {
  testing::SimulatedRinexOptions options;
  options.epochs = 2000;
  const std::string rinex = testing::SimulatedRinex(options);
  const std::string path = folder_ + "/site.26d.gz";
  {
    FileSink file(path);
    GzipWriter gzip(&file, kCompactRinexGzip);
    CompactRinexWriter writer(&gzip, testing::kProgram, testing::kDate);
    std::istringstream lines(rinex);
    for (std::string line; std::getline(lines, line);) writer.WriteLine(line);
    // Finished in the order they nest, so each flushes what it holds into the next before that one
    // is finished.
    writer.Finish();
    gzip.Finish();
    file.Finish();
  }
  int status = -1;
  // gzip -t only tests the member's integrity; its output is not needed.
  Run("gzip -t " + path, &status);
  EXPECT_EQ(status, 0);
  // Streaming through the chain must give the same Compact RINEX as the in-memory helper on the
  // same lines.
  EXPECT_TRUE(Run("gzip -dc " + path, &status) == testing::Compress(rinex));
  EXPECT_EQ(status, 0);
}

TEST_F(GzipWriterTest, EveryLevelAndAnEmptyStreamRestore) {
  const std::string text = testing::SimulatedRinex({});
  for (const GzipSettings settings :
       {GzipSettings{1, false}, GzipSettings{9, false}, kCompactRinexGzip}) {
    for (const std::string& input : {text, std::string()}) {
      // Each round rewrites the same path, so each check reads only what that round wrote.
      const std::string path = folder_ + "/out.gz";
      FileSink file(path);
      GzipWriter gzip(&file, settings);
      // Pieces of every size, larger than the writer's block too.
      std::size_t at = 0;
      // Piece sizes 1, 4, 13, 40, 121, and so on; substr clamps the last piece at the end of the
      // input. An empty input writes nothing, and Finish alone must still give a member that
      // restores to nothing.
      for (std::size_t piece = 1; at < input.size(); piece = piece * 3 + 1) {
        gzip.Write(std::string_view(input).substr(at, piece));
        at += piece;
      }
      gzip.Finish();
      file.Finish();
      int status = -1;
      EXPECT_TRUE(Run("gzip -dc " + path, &status) == input) << "level " << settings.level;
      EXPECT_EQ(status, 0);
    }
  }
}

// The same input gives the same bytes: no time or name in the header.
TEST_F(GzipWriterTest, OutputIsReproducible) {
  std::string outputs[2];
  for (std::string& output : outputs) {
    StringSink sink;
    GzipWriter gzip(&sink);
    gzip.Write("the same text\n");
    gzip.Finish();
    output = sink.text();
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  // Bytes 4 to 7 of a gzip header hold the modification time; zero means none is recorded.
  EXPECT_EQ(outputs[0].substr(4, 4), std::string(4, '\0'));  // no modification time
}

TEST_F(GzipWriterTest, AFullDiskIsReported) {
  // Writes to /dev/full fail with "No space left on device", which makes a full disk easy to
  // reproduce.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  FileSink file("/dev/full");
  GzipWriter gzip(&file);
  const std::string text = testing::SimulatedRinex({});
  // The failure may come out of Write or either Finish call, so all three sit inside the try.
  try {
    gzip.Write(text);
    gzip.Finish();
    file.Finish();
    FAIL() << "a full disk went unnoticed";
  } catch (const CompressionError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot write /dev/full: No space left on device"),
              std::string::npos)
        << error.what();
  }
}

TEST_F(GzipWriterTest, AFileThatCannotBeCreatedIsReported) {
  // The constructor alone must throw when the folder of the path does not exist.
  EXPECT_THROW(FileSink(folder_ + "/no/such/folder/out.gz"), CompressionError);
}

}  // namespace
}  // namespace zodadoz::compression
