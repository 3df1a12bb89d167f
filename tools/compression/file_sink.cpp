/*
 * Gathers writes in a 256 KiB buffer and hands them to the file descriptor in large pieces; Finish
 * flushes and closes, after which Write throws and the destructor does nothing.
 */
#include "file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compression_error.h"

namespace zodadoz::compression {
namespace {

constexpr std::size_t kBufferSize = 1 << 18;

CompressionError SystemError(const char* action, const std::string& path) {
  return CompressionError(std::string("cannot ") + action + " " + path + ": " +
                          std::strerror(errno));
}

}  // namespace

FileSink::FileSink(std::string path) : path_(std::move(path)) {
  descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor_ < 0) throw SystemError("create", path_);
  buffer_.reserve(kBufferSize);
}

FileSink::~FileSink() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void FileSink::Write(std::string_view bytes) {
  if (descriptor_ < 0) throw CompressionError("cannot write " + path_ + ": already finished");
  // A piece that would overflow the buffer flushes it first; a piece of a whole buffer or more
  // then goes straight to the file instead of being copied.
  if (buffer_.size() + bytes.size() > kBufferSize) {
    WriteThrough(buffer_);
    buffer_.clear();
    if (bytes.size() >= kBufferSize) {
      WriteThrough(bytes);
      return;
    }
  }
  buffer_.append(bytes);
}

void FileSink::Finish() {
  if (descriptor_ < 0) return;
  WriteThrough(buffer_);
  buffer_.clear();
  // The descriptor is marked closed before close runs, so neither the destructor nor a second
  // Finish closes it again after a failure.
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) throw SystemError("close", path_);
}

void FileSink::WriteThrough(std::string_view bytes) {
  // write may take only part of the bytes; the loop resumes after them and retries a call
  // interrupted by a signal.
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw SystemError("write", path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace zodadoz::compression
