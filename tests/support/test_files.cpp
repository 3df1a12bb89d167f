/*
 * Gives tests a self-removing temporary directory, whole-file reads and writes, and capture of
 * stdout or stderr by pointing the stream's descriptor at a temporary file whose contents Stop
 * returns.
 */
#include "support/test_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zodadoz::testing {

TempDir::TempDir() {
  // mkdtemp fills in the trailing XXXXXX in place, so after the call the pattern's buffer holds
  // the created path.
  std::string pattern = (std::filesystem::temp_directory_path() / "zodadoz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields an empty string.
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  // getline drops each '\n'; a last line without a newline is still kept, and a trailing newline
  // adds no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

CapturedStream::CapturedStream(Which which) : which_(which) {
  std::FILE* stream = which_ == kStdout ? stdout : stderr;
  // Flushing first sends output buffered before the capture to the real stream rather than into
  // the file.
  std::fflush(stream);
  char pattern[] = "/tmp/zodadoz-capture-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  path_ = pattern;
  // The original descriptor is saved by dup and then replaced by the temp file through dup2; fd
  // can be closed because the dup2 copy keeps the file open.
  saved_fd_ = dup(fileno(stream));
  dup2(fd, fileno(stream));
  close(fd);
}

CapturedStream::~CapturedStream() {
  if (!stopped_) Stop();
}

std::string CapturedStream::Stop() {
  // A second Stop returns empty, and the destructor stops only if the caller did not, discarding
  // the text.
  if (stopped_) return {};
  stopped_ = true;
  std::FILE* stream = which_ == kStdout ? stdout : stderr;
  // Flushing before restoring puts output still buffered from the capture into the file.
  std::fflush(stream);
  dup2(saved_fd_, fileno(stream));
  close(saved_fd_);
  std::string text = ReadFile(path_);
  std::remove(path_.c_str());
  return text;
}

}  // namespace zodadoz::testing
