/*
 * Pulls numbers out of RINEX 2 observation and navigation text by fixed columns, without checking
 * the format. Both readers split the text into lines, start just past END OF HEADER and step
 * through the body in fixed-size blocks: an epoch line followed by one block per listed satellite,
 * or eight lines per navigation record.
 */
#include "rinex_values.h"

#include <cstdlib>
#include <sstream>

namespace zodadoz::testing {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Without an END OF HEADER line this returns lines.size() + 1, so both body loops read nothing.
std::size_t EndOfHeader(const std::vector<std::string>& lines) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("END OF HEADER") == std::string::npos) ++i;
  return i + 1;
}

// A start past the line's end gives an empty field, so trailing blanks cut from a line still read
// as blank.
std::string Field(const std::string& line, std::size_t start, std::size_t width) {
  return start < line.size() ? line.substr(start, width) : "";
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// 1.5D-03 becomes 1.5E-03 for strtod; text it cannot parse gives 0.
double Number(std::string text) {
  for (char& c : text) {
    if (c == 'D') c = 'E';
  }
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

ObservationValues ReadObservationValues(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  ObservationValues out;
  for (const std::string& line : lines) {
    if (line.find("# / TYPES OF OBSERV") == std::string::npos) continue;
    std::istringstream in(line.substr(6, 54));
    for (std::string type; in >> type;) out.types.push_back(type);
  }
  // Five values per line, rounded up: 5 types take one line per satellite, 6 take two.
  const std::size_t lines_per_satellite = (out.types.size() + 4) / 5;
  for (std::size_t i = EndOfHeader(lines); i < lines.size();) {
    const std::string& head = lines[i];
    ObservationEpoch epoch;
    epoch.seconds_of_day = std::atoi(Field(head, 9, 3).c_str()) * 3600.0 +
                           std::atoi(Field(head, 12, 3).c_str()) * 60.0 +
                           std::strtod(Field(head, 15, 11).c_str(), nullptr);
    const int count = std::atoi(Field(head, 29, 3).c_str());
    std::vector<int> prns;
    for (int k = 0; k < count; ++k) prns.push_back(std::atoi(Field(head, 33 + 3 * k, 2).c_str()));
    ++i;
    for (int prn : prns) {
      std::vector<std::optional<double>> values;
      for (std::size_t t = 0; t < out.types.size(); ++t) {
        // Type t sits on line t / 5 of the satellite's block at column 16 * (t % 5); e.g. t = 6 is
        // on the second line at column 16.
        const std::string field = Field(lines[i + t / 5], 16 * (t % 5), 14);
        values.push_back(Blank(field) ? std::nullopt : std::optional<double>(Number(field)));
      }
      epoch.values[prn] = values;
      i += lines_per_satellite;
    }
    out.epochs.push_back(epoch);
  }
  return out;
}

std::vector<NavigationRecord> ReadNavigationRecords(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<NavigationRecord> records;
  for (std::size_t i = EndOfHeader(lines); i + 8 <= lines.size(); i += 8) {
    NavigationRecord r;
    r.prn = std::atoi(Field(lines[i], 0, 2).c_str());
    r.epoch = Field(lines[i], 3, 19);
    for (int k = 0; k < 3; ++k) r.values.push_back(Number(Field(lines[i], 22 + 19 * k, 19)));
    for (int line = 1; line <= 7; ++line) {
      for (int k = 0; k < (line == 7 ? 2 : 4); ++k) {
        r.values.push_back(Number(Field(lines[i + line], 3 + 19 * k, 19)));
      }
    }
    records.push_back(r);
  }
  return records;
}

}  // namespace zodadoz::testing
