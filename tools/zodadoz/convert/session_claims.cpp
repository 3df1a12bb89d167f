/*
 * Hands out RINEX session names: NextSessionName tries each session character in turn and skips
 * one whose files are already there, and SessionClaims makes sure a run takes each name once. With
 * a shared folder, a claim is also an empty file created there, so processes sharing that folder
 * cannot both take a name.
 */
#include "convert/session_claims.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <utility>

namespace zodadoz::cli {

SessionClaims::SessionClaims(std::string shared_folder)
    : shared_folder_(std::move(shared_folder)) {}

bool SessionClaims::TryClaim(const std::string& name) {
  // The process's own set is checked first, so a name taken here is refused without touching the
  // folder.
  if (!claimed_.insert(name).second) return false;
  if (shared_folder_.empty()) return true;
  // O_CREAT | O_EXCL fails when the file exists, so only the first process to create it gets the
  // name.
  const int fd = open((shared_folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::optional<std::string> NextSessionName(const std::string& seven, const std::string& directory,
                                           const std::vector<std::string>& suffixes, bool overwrite,
                                           SessionClaims* claims) {
  for (const char* c = kSessionCharacters; *c != '\0'; ++c) {
    const std::string name = seven + *c;
    bool free = true;
    for (const std::string& suffix : suffixes) {
      struct stat info;
      // The directory is joined without a separator, so it must end with one or be empty.
      std::string path = directory;
      path += name;
      path += suffix;
      // lstat counts a symbolic link as present even when its target is missing.
      if (!overwrite && lstat(path.c_str(), &info) == 0) free = false;
    }
    if (free && claims->TryClaim(name)) return name;
  }
  return std::nullopt;
}

std::string StationCharacters(const std::string& marker_name) {
  std::string station;
  for (const char c : marker_name) {
    if (station.size() < 4 && std::isalnum(static_cast<unsigned char>(c))) station += c;
  }
  // Fewer than four letters or digits are padded with '0': "AB-1" gives "AB10".
  station.resize(4, '0');
  return station;
}

}  // namespace zodadoz::cli
