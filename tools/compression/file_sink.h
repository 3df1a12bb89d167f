// A file written through a buffer. Every failed write (a full disk, a lost
// device) and a failed close raise CompressionError with the file's name and
// the system's text.
#pragma once

#include <string>
#include <string_view>

#include "byte_sink.h"

namespace zodadoz::compression {

class FileSink : public ByteSink {
 public:
  // Creates or truncates the file; throws CompressionError when it cannot.
  explicit FileSink(std::string path);
  // Closes the file without reporting; call Finish to know it was written.
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(std::string_view bytes) override;
  // Writes what is buffered and closes the file.
  void Finish() override;

 private:
  void WriteThrough(std::string_view bytes);

  std::string path_;
  int descriptor_ = -1;
  std::string buffer_;
};

}  // namespace zodadoz::compression
