// The RINEX station-day names a run has taken. RINEX 2 names a second
// session of one station on one day by its eighth character: "0" for the
// first, then "1" to "9". A run takes each name once, so two sessions never
// end up in the same files; conversions in child processes take names
// through files in a folder they share.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zodadoz::cli {

// The session characters in the order they are taken.
inline constexpr char kSessionCharacters[] = "0123456789";

class SessionClaims {
 public:
  // Empty `shared_folder`: the claims live in this process only.
  explicit SessionClaims(std::string shared_folder = "");

  // Takes `name` for this run; false when it was taken already.
  bool TryClaim(const std::string& name);

 private:
  std::string shared_folder_;
  std::set<std::string> claimed_;
};

// `seven` (station and day) with the first session character whose files
// (`name` followed by each of `suffixes`, in `directory`) do not exist, unless
// `overwrite`, and that the run has not taken; nothing when all ten are used.
std::optional<std::string> NextSessionName(const std::string& seven, const std::string& directory,
                                           const std::vector<std::string>& suffixes, bool overwrite,
                                           SessionClaims* claims);

// The four station characters of a RINEX name from a marker name: its first
// four letters or digits, "0" for those missing.
std::string StationCharacters(const std::string& marker_name);

}  // namespace zodadoz::cli
