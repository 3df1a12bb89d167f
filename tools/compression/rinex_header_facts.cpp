#include "rinex_header_facts.h"

#include "compact_rinex_format.h"
#include "text_columns.h"

namespace zodadoz::compression {
namespace {

// RINEX 2 types lines: the count in columns 1-6. RINEX 3: the system in
// column 1, the count in columns 4-6. Continuation lines leave them blank.
constexpr std::size_t kRinex2TypeCountWidth = 6;
constexpr std::size_t kRinex3TypeCountColumn = 3;
// RINEX 2 and 3 store the version as F9.2 in columns 1-9, the file type in
// column 21.
constexpr std::size_t kVersionWidth = 9;
constexpr std::size_t kFileTypeColumn = 20;

}  // namespace

std::string_view HeaderLabel(std::string_view line) {
  return TrimTrailingBlanks(Columns(line, kLabelColumn, kHeaderFieldWidth));
}

int ObservationFileMajorVersion(std::string_view line) {
  if (HeaderLabel(line) != kVersionLabel) return 0;
  if (Columns(line, kFileTypeColumn, 1) != "O") return 0;
  const std::string_view version = Columns(line, 0, kVersionWidth);
  const std::size_t first = version.find_first_not_of(' ');
  if (first == version.npos) return 0;
  const char major = version[first];
  if (first + 1 < version.size() && version[first + 1] != '.' && version[first + 1] != ' ') {
    return 0;
  }
  return major == '2' ? 2 : major == '3' ? 3 : 0;
}

bool ObservationTypeCounts::ReadHeaderLine(std::string_view line) {
  const std::string_view label = HeaderLabel(line);
  if (major_version_ == 2) {
    if (label != kRinex2TypesLabel) return true;
    const std::string_view field = Columns(line, 0, kRinex2TypeCountWidth);
    if (IsBlank(field)) return true;  // a continuation line
    const int count = ParseCount(field);
    if (count < 0) return false;
    counts_.fill(count);
    return true;
  }
  if (label != kRinex3TypesLabel) return true;
  const std::string_view system = Columns(line, 0, 1);
  if (system.empty() || system[0] == ' ') return true;  // a continuation line
  const int count = ParseCount(Columns(line, kRinex3TypeCountColumn, kCountWidth));
  if (count < 0 || static_cast<unsigned char>(system[0]) >= counts_.size()) return false;
  counts_[static_cast<unsigned char>(system[0])] = count;
  return true;
}

int ObservationTypeCounts::CountFor(char system) const {
  const auto index = static_cast<unsigned char>(system);
  return index < counts_.size() ? counts_[index] : -1;
}

}  // namespace zodadoz::compression
