// An output text file of one worker call (a RINEX file or the SV report): it
// owns the open file, writes nothing while the file is not open, and warns
// about and remembers every failed write so the worker can report failure.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "base/diagnostics.h"

namespace zodadoz {

// Every file name the library opens has always had to fit a buffer of 1024
// characters.
inline constexpr std::size_t kFileNameBufferSize = 1024;

// The warnings of one kind of output file, each with "%s" for the system's
// error text, such as "Warning: vfprintf (RINEX OBS file): %s\n".
struct OutputFileMessages {
  const char* write_failed;
  const char* flush_failed;
};

// Writers gather whole records into blocks of about this size and write each
// block at once. On a full disk a failed block write gives one warning, as a
// failed line write did; how many warnings a full disk gives was never fixed.
inline constexpr std::size_t kOutputBlockSize = 64 * 1024;

class OutputFile {
 public:
  OutputFile(const OutputFileMessages& messages, const LogSink& log)
      : messages_(messages), log_(log) {}
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or empties the file for writing text. False, with errno set, when
  // it cannot be opened.
  bool Open(const char* name);
  bool IsOpen() const { return file_ != nullptr; }

  // Writes the text as one block; nothing when the file is not open.
  void Write(std::string_view text);

  // Hands what the stream still buffers to the system: a full disk may show
  // only there. Then true unless any write or this flush failed.
  bool Flush();

  bool WriteFailed() const { return write_failed_; }
  void Close();

 private:
  void Fail(const char* message);

  OutputFileMessages messages_;
  const LogSink& log_;
  std::FILE* file_ = nullptr;
  bool write_failed_ = false;
};

}  // namespace zodadoz
