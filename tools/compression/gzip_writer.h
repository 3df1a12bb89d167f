// A gzip member (RFC 1952) deflated as the bytes arrive and passed on to
// another sink, so that a compressed file is written without its plain text
// ever reaching the disk. The header carries no name and no time, so the same
// input always gives the same bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "byte_sink.h"

namespace zodadoz::compression {

// Deflate's level 1 to 9; 6 is gzip's own default.
constexpr int kDefaultGzipLevel = 6;

class GzipWriter : public ByteSink {
 public:
  // Writes to `out`, which must outlive the writer.
  explicit GzipWriter(ByteSink* out, int level = kDefaultGzipLevel);
  ~GzipWriter() override;
  GzipWriter(const GzipWriter&) = delete;
  GzipWriter& operator=(const GzipWriter&) = delete;

  void Write(std::string_view bytes) override;
  // Ends the member (the deflate stream, CRC-32 and length) and passes it on;
  // `out` itself is left open.
  void Finish() override;

 private:
  void Deflate(std::string_view bytes, int flush);

  struct Stream;
  ByteSink* out_;
  std::unique_ptr<Stream> stream_;
  std::string input_;
  std::string output_;
  bool finished_ = false;
};

}  // namespace zodadoz::compression
