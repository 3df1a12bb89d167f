// Reads the values of the RINEX files the program wrote, for the end-to-end
// tests: the observations of every epoch and the navigation records. (The
// strict format check is support/rinex_reader.h; this only takes numbers.)
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zodadoz::testing {

struct ObservationEpoch {
  double seconds_of_day = 0.0;
  // Per PRN, one value per observation type (absent where the field is blank).
  std::map<int, std::vector<std::optional<double>>> values;
};

struct ObservationValues {
  std::vector<std::string> types;
  std::vector<ObservationEpoch> epochs;
};

ObservationValues ReadObservationValues(const std::string& text);

struct NavigationRecord {
  int prn = 0;
  std::string epoch;  // the 19 characters of year to seconds
  // af0, af1, af2, then the seven broadcast orbit lines in order (29 values).
  std::vector<double> values;
};

std::vector<NavigationRecord> ReadNavigationRecords(const std::string& text);

}  // namespace zodadoz::testing
