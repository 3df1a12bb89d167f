/*
 * Draws a decode progress line on standard error without the decoder's help. DecodeProgress starts
 * a watcher thread that waits half a second and then, every quarter second, does three things: it
 * finds this process's descriptor open on the raw file by device and inode, reads that
 * descriptor's offset from /proc/self/fdinfo, and draws ProgressLine. The destructor sets stop_
 * under mutex_, wakes and joins the thread, and clears the line if one was drawn. Because stop_
 * and the timed waits share mutex_, a stop set before a wait begins ends that wait at once.
 */
#include "common/progress.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "common/interrupt.h"

namespace zodadoz::cli {

namespace {

constexpr auto kFirstDraw = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(250);

void WriteToTerminal(const std::string& text) {
  // Straight to the descriptor: the library writes to the same stream through
  // its own FILE, which keeps nothing buffered for standard error.
  std::size_t done = 0;
  // write is repeated until every byte is out, since one call may take only part. An error or a
  // zero-byte write gives up silently.
  while (done < text.size()) {
    const ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<std::uint64_t> DescriptorPosition(int fd) {
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
  for (std::string line; std::getline(info, line);) {
    // The fdinfo line reads like "pos:\t1048576"; strtoull skips the tab and gives 1048576. No
    // such line, or no fdinfo file, gives nothing.
    if (line.rfind("pos:", 0) == 0) return std::strtoull(line.c_str() + 4, nullptr, 10);
  }
  return std::nullopt;
}

std::optional<int> FindDescriptor(std::uint64_t device, std::uint64_t inode) {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return std::nullopt;
  std::optional<int> found;
  while (const dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    // Names that do not start with a digit ("." and "..") are skipped, since atoi would map them
    // to 0. The descriptor opendir itself holds is skipped too.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == dirfd(dir)) continue;
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_dev == device && info.st_ino == inode) {
      found = fd;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::string ProgressLine(const std::string& name, std::uint64_t position, std::uint64_t size) {
  char text[512];
  const double mb = 1024.0 * 1024.0;
  // An empty file counts as done, and a position past the size taken at the start is clamped to
  // 100%. Example: 5242880 of 10485760 bytes prints " 50% (5.0 of 10.0 MB)".
  const double percent = size == 0 ? 100.0 : 100.0 * static_cast<double>(position) / size;
  std::snprintf(text, sizeof text, "zodadoz: decoding %s %3.0f%% (%.1f of %.1f MB)", name.c_str(),
                percent > 100.0 ? 100.0 : percent, static_cast<double>(position) / mb,
                static_cast<double>(size) / mb);
  return text;
}

DecodeProgress::DecodeProgress(const std::string& path, const std::string& name, bool enabled)
    : name_(name) {
  struct stat info;
  if (!enabled || stat(path.c_str(), &info) != 0) return;
  // The watcher leaves SIGINT and the like to the main thread.
  InterruptsHeld held;
  watcher_ = std::thread(&DecodeProgress::Watch, this, static_cast<std::uint64_t>(info.st_dev),
                         static_cast<std::uint64_t>(info.st_ino),
                         static_cast<std::uint64_t>(info.st_size));
}

DecodeProgress::~DecodeProgress() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  // drawn_ is written by the watcher; reading it after join sees that write.
  if (drawn_) WriteToTerminal("\r\033[2K");
}

void DecodeProgress::Watch(std::uint64_t device, std::uint64_t inode, std::uint64_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The wait releases mutex_ and returns true once stop_ is set, so a decode shorter than half a
  // second draws nothing.
  if (wake_.wait_for(lock, kFirstDraw, [this] { return stop_; })) return;
  std::optional<int> fd;
  do {
    // The descriptor is looked for again each round until the library has opened the file, and it
    // is kept once found.
    if (!fd) fd = FindDescriptor(device, inode);
    const std::optional<std::uint64_t> position = fd ? DescriptorPosition(*fd) : std::nullopt;
    if (position) Draw(ProgressLine(name_, *position, size));
  } while (!wake_.wait_for(lock, kRedraw, [this] { return stop_; }));
}

void DecodeProgress::Draw(const std::string& line) {
  // The line is cleared first and the cursor left at its start, so that a
  // message the library prints meanwhile overwrites it instead of joining it.
  WriteToTerminal("\r\033[2K" + line + "\r");
  drawn_ = true;
}

}  // namespace zodadoz::cli
