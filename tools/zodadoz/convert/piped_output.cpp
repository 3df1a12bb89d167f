#include "convert/piped_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "compression_error.h"

namespace zodadoz::cli {

PipedOutput::PipedOutput(std::string path, compression::ByteSink* sink)
    : path_(std::move(path)), sink_(sink) {
  if (mkfifo(path_.c_str(), 0600) != 0) {
    error_ = "cannot make the pipe " + path_ + ": " + std::strerror(errno);
    return;
  }
  reader_ = std::thread([this] { Read(); });
}

PipedOutput::~PipedOutput() {
  std::string ignored;
  if (!finished_) Finish(&ignored);
  if (error_.empty()) unlink(path_.c_str());
}

void PipedOutput::Read() {
  // Blocks until a writer opens the pipe (or Finish wakes it).
  const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    sink_error_ = "cannot read the pipe " + path_ + ": " + std::strerror(errno);
    done_ = true;
    return;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes_ += static_cast<std::uint64_t>(got);
    // After a failure keep draining, so that the writer is never blocked.
    if (!sink_error_.empty()) continue;
    try {
      sink_->Write(std::string_view(buffer, static_cast<std::size_t>(got)));
    } catch (const compression::CompressionError& e) {
      sink_error_ = e.what();
    }
  }
  close(descriptor);
  done_ = true;
}

bool PipedOutput::Finish(std::string* error) {
  if (!error_.empty()) {
    *error = error_;
    return false;
  }
  if (finished_) return sink_error_.empty() && bytes_ > 0;
  finished_ = true;
  // A reader still waiting for a writer is released by opening the pipe
  // without blocking (which fails until the reader has it open); one that
  // already read to the end is not affected.
  while (!done_) {
    const int waker = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (waker >= 0) {
      close(waker);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  reader_.join();
  if (!sink_error_.empty()) {
    *error = sink_error_;
    return false;
  }
  if (bytes_ == 0) {
    *error = "nothing was written to " + path_;
    return false;
  }
  return true;
}

}  // namespace zodadoz::cli
