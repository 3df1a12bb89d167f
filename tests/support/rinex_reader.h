// A strict reader of RINEX 2.10 GPS observation files, written from the
// format definition, for checking the files the library writes: it accepts
// only what the format allows and counts the observations of the body.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zodadoz::testing {

struct RinexObservationFile {
  std::vector<std::string> header_labels;            // in file order, right blanks removed
  std::map<std::string, std::string> header_values;  // columns 1-60 of a label's first line
  std::vector<std::string> obs_types;                // "# / TYPES OF OBSERV"
  int satellite_count = -1;                          // "# OF SATELLITES"; -1 when absent
  bool clock_offset_applied = false;                 // "RCV CLOCK OFFS APPL"
  // "PRN / # OF OBS": per PRN, one count per observation type.
  std::map<int, std::vector<long>> header_counts;
  // The body: per PRN, the number of values present for each type.
  std::map<int, std::vector<long>> body_counts;
  int epoch_count = 0;
  int satellite_line_count = 0;
  std::vector<double> clock_offsets;  // of the epochs that carry one
};

// Parses a whole file. False, with `error` naming the line number and the
// rule broken, at the first violation.
bool ReadRinexObservation(const std::string& text, RinexObservationFile* file, std::string* error);

}  // namespace zodadoz::testing
