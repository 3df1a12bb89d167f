// Progress of a long decode on a terminal, without any help from the
// library: a watcher thread finds the descriptor on which the library has
// the raw data file open and reads its file position from /proc. The line is
// drawn on standard error only after half a second and removed at the end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zodadoz::cli {

// The position of descriptor `fd` of this process, from /proc/self/fdinfo.
std::optional<std::uint64_t> DescriptorPosition(int fd);

// A descriptor of this process open on the file with this device and inode.
std::optional<int> FindDescriptor(std::uint64_t device, std::uint64_t inode);

// "zodadoz: decoding NAME  42% (12.3 of 29.0 MB)"
std::string ProgressLine(const std::string& name, std::uint64_t position, std::uint64_t size);

class DecodeProgress {
 public:
  // Watches `path` while the object lives; does nothing unless `enabled`.
  DecodeProgress(const std::string& path, const std::string& name, bool enabled);
  ~DecodeProgress();
  DecodeProgress(const DecodeProgress&) = delete;
  DecodeProgress& operator=(const DecodeProgress&) = delete;

 private:
  void Watch(std::uint64_t device, std::uint64_t inode, std::uint64_t size);
  void Draw(const std::string& line);

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool drawn_ = false;
  std::thread watcher_;
};

}  // namespace zodadoz::cli
