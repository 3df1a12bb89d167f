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

struct GzipSettings {
  // Deflate's level: 1 (fastest) to 9 (smallest); 6 is gzip's own default.
  int level = 6;
  // Look only for runs of one repeated byte (zlib's run-length strategy).
  bool runs_only = false;
};

// For Compact RINEX: its text (digits, blanks, short lines) holds few longer
// repeats, so runs alone pack it better than level 1 does, in less time than
// level 1 and a tenth of level 6's (the benchmark shows both).
inline constexpr GzipSettings kCompactRinexGzip{6, true};

class GzipWriter : public ByteSink {
 public:
  // Writes to `out`, which must outlive the writer.
  explicit GzipWriter(ByteSink* out, GzipSettings settings = GzipSettings());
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
