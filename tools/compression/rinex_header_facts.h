// What the compression streams need from a RINEX observation header: the
// format version and the number of observation types of each satellite
// system. Event records that carry header lines may change the types, so the
// same reader serves them.
#pragma once

#include <array>
#include <string_view>

namespace zodadoz::compression {

// The header label of a line (columns 61-80 without trailing blanks).
std::string_view HeaderLabel(std::string_view line);

// The major version (2 or 3) of a "RINEX VERSION / TYPE" line of an
// observation file; 0 when the line is not one.
int ObservationFileMajorVersion(std::string_view line);

class ObservationTypeCounts {
 public:
  explicit ObservationTypeCounts(int major_version = 2) : major_version_(major_version) {}
  // Takes the types lines among header lines; ignores any other line. False
  // when a types line is malformed.
  bool ReadHeaderLine(std::string_view line);
  // The number of types of `system` (the first character of a satellite
  // identifier); -1 when the header gave none. RINEX 2 has one list for all.
  int CountFor(char system) const;

 private:
  int major_version_;
  std::array<int, 128> counts_ = Unknown();

  static std::array<int, 128> Unknown() {
    std::array<int, 128> counts{};
    counts.fill(-1);
    return counts;
  }
};

}  // namespace zodadoz::compression
