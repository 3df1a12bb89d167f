// Temporary files and captured standard streams for tests.
#pragma once

#include <string>
#include <vector>

namespace zodadoz::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::string ReadFile(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);

// Everything written to standard error (or output) between Start and Stop.
class CapturedStream {
 public:
  enum Which { kStdout, kStderr };
  explicit CapturedStream(Which which);
  ~CapturedStream();
  std::string Stop();

 private:
  Which which_;
  int saved_fd_ = -1;
  std::string path_;
  bool stopped_ = false;
};

}  // namespace zodadoz::testing
