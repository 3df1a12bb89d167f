/*
 * Makes a unit's output files appear all or none. Open creates a hidden mkdtemp folder in the
 * output directory. Stage and Scratch hand out paths inside it, each registered for removal on
 * interrupt. CommitAll renames every staged file into place and undoes earlier renames on the
 * first failure. AbandonAll then deletes what is left, scratch files included, together with the
 * folder. Open, CommitAll and AbandonAll run with interrupts held while they change files and
 * registrations.
 */
#include "common/staged_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/interrupt.h"

namespace zodadoz::cli {

namespace {

std::string SystemText(int error_number) { return std::strerror(error_number); }

// Renames `from` to `to` unless `to` exists. Where the file system cannot
// rename that way, a hard link does the same: it fails on an existing name.
bool RenameNoReplace(const std::string& from, const std::string& to, int* error_number) {
#ifdef RENAME_NOREPLACE
  // EINVAL means the file system lacks the flag and ENOSYS means the kernel lacks the call. Any
  // other error, EEXIST included, is final.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    *error_number = errno;
    return false;
  }
#endif
  if (link(from.c_str(), to.c_str()) != 0) {
    *error_number = errno;
    return false;
  }
  // The file now has two names. Should this unlink fail, the temporary name stays inside the
  // hidden folder, which RemoveFolder deletes.
  unlink(from.c_str());
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  // lstat is used, so a dangling symbolic link at the final path also counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

StagedOutput::StagedOutput(std::string directory, std::string label, bool overwrite)
    : directory_(std::move(directory)), label_(std::move(label)), overwrite_(overwrite) {
  // "" becomes "./" and "out" becomes "out/", so paths are joined by plain concatenation.
  if (directory_.empty()) directory_ = ".";
  if (directory_.back() != '/') directory_ += '/';
}

StagedOutput::~StagedOutput() { AbandonAll(); }

bool StagedOutput::Open(std::string* error) {
  std::string pattern = directory_ + "." + label_ + ".zodadoz-XXXXXX";
  InterruptsHeld held;
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot create a temporary folder in " + directory_ + ": " + SystemText(errno);
    return false;
  }
  folder_ = pattern + "/";
  folder_slot_ = RegisterInterruptCleanup(pattern);
  return true;
}

std::string StagedOutput::Register(const std::string& path, int* slot) {
  *slot = RegisterInterruptCleanup(path);
  return path;
}

std::string StagedOutput::Stage(const std::string& final_path) {
  for (const Entry& entry : staged_) {
    // Staging a final path again returns its first temporary path, so Stage also serves to look a
    // path up.
    if (entry.final_path == final_path) return entry.temporary_path;
  }
  Entry entry;
  entry.final_path = final_path;
  entry.temporary_path = Register(folder_ + std::filesystem::path(final_path).filename().string(),
                                  &entry.cleanup_slot);
  staged_.push_back(entry);
  return entry.temporary_path;
}

std::string StagedOutput::Scratch(const std::string& name) {
  Entry entry;
  entry.temporary_path = Register(folder_ + name, &entry.cleanup_slot);
  scratch_.push_back(entry);
  return entry.temporary_path;
}

std::vector<std::string> StagedOutput::Existing() const {
  std::vector<std::string> existing;
  // With overwriting, the commit replaces existing files, so none is reported.
  if (overwrite_) return existing;
  for (const Entry& entry : staged_) {
    if (Exists(entry.final_path)) existing.push_back(entry.final_path);
  }
  return existing;
}

std::vector<std::string> StagedOutput::FinalPaths() const {
  std::vector<std::string> paths;
  for (const Entry& entry : staged_) paths.push_back(entry.final_path);
  return paths;
}

bool StagedOutput::CommitAll(std::string* error) {
  InterruptsHeld held;
  std::vector<std::string> renamed;
  bool ok = true;
  for (const Entry& entry : staged_) {
    int error_number = 0;
    const bool moved =
        overwrite_ ? (std::rename(entry.temporary_path.c_str(), entry.final_path.c_str()) == 0 ||
                      (error_number = errno, false))
                   : RenameNoReplace(entry.temporary_path, entry.final_path, &error_number);
    if (!moved) {
      *error = error_number == EEXIST
                   ? entry.final_path + " exists already (--force replaces it)"
                   : "cannot rename into " + entry.final_path + ": " + SystemText(error_number);
      ok = false;
      break;
    }
    renamed.push_back(entry.final_path);
  }
  if (!ok) {
    for (const std::string& path : renamed) unlink(path.c_str());
  }
  for (Entry& entry : staged_) {
    ReleaseInterruptCleanup(entry.cleanup_slot);
    // After a failure, the temporary files still in the folder are deleted; after success their
    // names no longer exist.
    if (!ok) unlink(entry.temporary_path.c_str());
  }
  // staged_ is cleared before AbandonAll so its slots are not released twice; AbandonAll then
  // removes scratch files and the folder.
  staged_.clear();
  AbandonAll();
  return ok;
}

void StagedOutput::AbandonAll() {
  InterruptsHeld held;
  for (std::vector<Entry>* entries : {&staged_, &scratch_}) {
    for (const Entry& entry : *entries) {
      unlink(entry.temporary_path.c_str());
      ReleaseInterruptCleanup(entry.cleanup_slot);
    }
    entries->clear();
  }
  RemoveFolder();
}

void StagedOutput::RemoveFolder() {
  // folder_ is empty when Open failed or the folder was already removed. A second call, such as
  // the destructor's after CommitAll, returns here.
  if (folder_.empty()) return;
  // Anything a writer left there beside the staged files goes too.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  ReleaseInterruptCleanup(folder_slot_);
  folder_slot_ = -1;
  folder_.clear();
}

}  // namespace zodadoz::cli
