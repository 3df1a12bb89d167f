// A strict reader of RINEX 2.10 and 3.04 GPS observation files, written from
// the format definitions, for checking the files the program writes: it
// accepts only what the format allows, counts the observations of the body
// and keeps every epoch's time and field texts for comparing files.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zodadoz::testing {

// One epoch as the file wrote it.
struct RinexEpoch {
  // "yyyy mm dd hh mm ss.sssssss", the year in four digits in either version.
  std::string time;
  int flag = 0;
  // The clock offset text (F12.9 or F15.12); empty when none.
  std::string clock_offset;
  // Per satellite in file order: its PRN and one 16-character field per type
  // (blank when absent).
  std::vector<std::pair<int, std::vector<std::string>>> satellites;
};

struct RinexObservationFile {
  int major_version = 0;                             // 2 or 3
  std::vector<std::string> header_labels;            // in file order, right blanks removed
  std::map<std::string, std::string> header_values;  // columns 1-60 of a label's first line
  // "# / TYPES OF OBSERV" (two characters) or the GPS codes of
  // "SYS / # / OBS TYPES" (three characters).
  std::vector<std::string> obs_types;
  int satellite_count = -1;           // "# OF SATELLITES"; -1 when absent
  bool clock_offset_applied = false;  // "RCV CLOCK OFFS APPL"
  // "PRN / # OF OBS": per PRN, one count per observation type.
  std::map<int, std::vector<long>> header_counts;
  // The body: per PRN, the number of values present for each type.
  std::map<int, std::vector<long>> body_counts;
  int epoch_count = 0;
  int satellite_line_count = 0;
  std::vector<double> clock_offsets;  // of the epochs that carry one
  std::vector<RinexEpoch> epochs;
};

// Parses a whole file. False, with `error` naming the line number and the
// rule broken, at the first violation.
bool ReadRinexObservation(const std::string& text, RinexObservationFile* file, std::string* error);

}  // namespace zodadoz::testing
