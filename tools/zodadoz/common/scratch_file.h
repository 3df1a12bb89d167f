// A private temporary file of a command (the library's messages before they
// are passed on), removed with the object and when the command is
// interrupted.
#pragma once

#include <string>

namespace zodadoz::cli {

class ScratchFile {
 public:
  // An empty file in the system's temporary folder; its name starts with
  // "zodadoz-LABEL-". path() is empty when none could be created.
  explicit ScratchFile(const std::string& label);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int slot_ = -1;
};

}  // namespace zodadoz::cli
