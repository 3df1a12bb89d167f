// Output files that appear complete or not at all. Every file of one unit of
// work (the files of one raw data file) is written under a temporary name in
// a hidden folder inside the output directory and renamed into place only
// when the whole unit has succeeded. A commit never replaces an existing
// file unless overwriting was asked for. What is not committed is removed,
// also when the process is interrupted by SIGINT, SIGTERM or SIGHUP.
//
//   StagedOutput staged("out", "day", /*overwrite=*/false);
//   if (!staged.Open(&error)) ...
//   const std::string tmp = staged.Stage("out/day.26o");  // write to tmp
//   ... write every file, then:
//   if (!staged.CommitAll(&error)) ...   // or staged.AbandonAll()
#pragma once

#include <string>
#include <vector>

namespace zodadoz::cli {

class StagedOutput {
 public:
  // Stages files for `directory`; `label` names the hidden folder
  // (".LABEL.zodadoz-XXXXXX") so that a person who finds one after a power
  // cut knows where it came from.
  StagedOutput(std::string directory, std::string label, bool overwrite);
  // Abandons whatever was not committed.
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Creates the hidden folder; false with `error` set (the system's text).
  bool Open(std::string* error);

  // The temporary path to write in place of `final_path`, a file directly in
  // the output directory. It has the final file's own name, so a writer that
  // takes a folder prefix may be given folder() instead.
  std::string Stage(const std::string& final_path);
  // A private file of the unit that is removed, never committed.
  std::string Scratch(const std::string& name);
  // The hidden folder with its trailing separator.
  const std::string& folder() const { return folder_; }

  // The final paths that exist already and would not be replaced.
  std::vector<std::string> Existing() const;

  // Renames every staged file into place, all or none: false with `error`
  // naming the file when one exists already (and overwriting was not asked
  // for) or cannot be renamed; the files renamed before it are then taken
  // back. The hidden folder is removed either way.
  bool CommitAll(std::string* error);
  // Removes every staged file and the hidden folder.
  void AbandonAll();

  // The final paths of the staged files, in the order they were staged.
  std::vector<std::string> FinalPaths() const;

 private:
  struct Entry {
    std::string final_path;
    std::string temporary_path;
    int cleanup_slot = -1;
  };
  std::string Register(const std::string& path, int* slot);
  void RemoveFolder();

  std::string directory_;
  std::string label_;
  bool overwrite_;
  std::string folder_;
  int folder_slot_ = -1;
  std::vector<Entry> staged_;
  std::vector<Entry> scratch_;
};

}  // namespace zodadoz::cli
