// An output file that is complete or absent: written under a temporary name
// in its own folder and renamed into place only once everything reached it.
// Every output of the exchange formats goes through here.
#pragma once

#include <string>

namespace zodadoz::cli {

class StagedFile {
 public:
  explicit StagedFile(std::string final_path);
  // Removes the temporary file unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& final_path() const { return final_path_; }
  const std::string& temporary_path() const { return temporary_path_; }
  // Renames the temporary file into place; false, with the system's text in
  // `error`, when it cannot.
  bool Commit(std::string* error);

 private:
  std::string final_path_;
  std::string temporary_path_;
  bool committed_ = false;
};

}  // namespace zodadoz::cli
