// One output file as a chain of byte sinks: the text a writer produces, then
// Compact RINEX when asked (observation files only), then gzip when asked,
// then the file itself. Nothing uncompressed reaches the disk.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "byte_sink.h"
#include "compact_rinex_writer.h"
#include "file_sink.h"
#include "gzip_writer.h"

namespace zodadoz::cli {

struct OutputCompression {
  bool hatanaka = false;
  bool gzip = false;
};

// Takes text in pieces of any size and hands a Compact RINEX writer whole
// lines.
class LineSplitter : public compression::ByteSink {
 public:
  explicit LineSplitter(compression::CompactRinexWriter* writer) : writer_(writer) {}
  void Write(std::string_view bytes) override;
  // Passes on a last line without its line end.
  void Finish() override;

 private:
  compression::CompactRinexWriter* writer_;
  std::string partial_;
};

class CompressedOutput {
 public:
  // Creates `path`; throws CompressionError when it cannot.
  CompressedOutput(const std::string& path, OutputCompression compression);
  ~CompressedOutput();
  CompressedOutput(const CompressedOutput&) = delete;
  CompressedOutput& operator=(const CompressedOutput&) = delete;

  // Where the plain text goes.
  compression::ByteSink* input() { return input_; }
  // Finishes every link in order; throws CompressionError on failure.
  void Finish();

 private:
  compression::FileSink file_;
  std::unique_ptr<compression::GzipWriter> gzip_;
  std::unique_ptr<compression::CompactRinexWriter> crinex_;
  std::unique_ptr<LineSplitter> lines_;
  compression::ByteSink* input_;
};

// The date of the "CRINEX PROG / DATE" line: now, in UTC.
std::string CompactRinexDate();

}  // namespace zodadoz::cli
