// Where a stream's output goes: a file, a gzip member, or memory. Streams
// chain through it (RINEX lines -> Compact RINEX -> gzip -> file), so nothing
// uncompressed needs to reach the disk.
#pragma once

#include <string>
#include <string_view>

namespace zodadoz::compression {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes the bytes; throws CompressionError when they cannot be passed on.
  virtual void Write(std::string_view bytes) = 0;
  // Passes on everything held back and ends this sink's output; throws
  // CompressionError on failure. It does not finish the sink it writes to.
  virtual void Finish() = 0;
};

// Keeps everything in memory: for tests, benchmarks and small outputs.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text_.append(bytes); }
  void Finish() override {}
  const std::string& text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace zodadoz::compression
