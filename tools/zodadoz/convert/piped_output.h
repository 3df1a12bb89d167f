// A named pipe put where the library will write an output file, and a thread
// that passes what arrives through it on to a sink: the library writes its
// RINEX 2 files and report to a path, and this lets the program compress
// them as they are written, so the plain text never reaches the disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "byte_sink.h"

namespace zodadoz::cli {

class PipedOutput {
 public:
  // Makes the pipe at `path` (whose folder must exist) and starts reading;
  // what arrives goes to `sink`, which must outlive the object. Check ok()
  // before handing the path on.
  PipedOutput(std::string path, compression::ByteSink* sink);
  // Waits for the reader and removes the pipe.
  ~PipedOutput();
  PipedOutput(const PipedOutput&) = delete;
  PipedOutput& operator=(const PipedOutput&) = delete;

  bool ok() const { return error_.empty(); }
  // Once the library's worker has returned: ends the reading (also when the
  // worker never opened the pipe). True when text arrived and the sink took
  // all of it; otherwise `error` says why.
  bool Finish(std::string* error);

 private:
  void Read();

  std::string path_;
  compression::ByteSink* sink_;
  std::thread reader_;
  std::atomic<std::uint64_t> bytes_{0};
  std::atomic<bool> done_{false};
  std::string error_;       // making the pipe
  std::string sink_error_;  // set by the reader only
  bool finished_ = false;
};

}  // namespace zodadoz::cli
