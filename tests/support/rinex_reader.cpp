/*
 * Parses RINEX 2 and RINEX 3 GPS observation text strictly into a RinexObservationFile, rejecting
 * any column out of place. The Reader constructor splits the text into lines. Read then parses the
 * header, and after that parses epochs until no lines remain. The major version, set from the
 * first header line, decides which labels are accepted and which epoch layout is read.
 * pending_types_, prn_continuation_ and counts_prn_ carry a type, code or count list across its
 * continuation lines. Every problem is thrown as a Failure carrying a 1-based line number;
 * ReadRinexObservation turns it into error text and returns false.
 */
#include "support/rinex_reader.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

namespace zodadoz::testing {

namespace {

// The header must be exactly this wide: a 60-column value followed by a 20-column label.
constexpr std::size_t kHeaderLineWidth = 80;
constexpr std::size_t kMaxLineWidth = 80;
// 6 columns of count plus 9 slots of 6 columns fill the 60-column value.
constexpr int kTypesPerHeaderLine = 9;
// Satellite identifiers take 3 columns each in columns 33-68 of a RINEX 2 epoch line.
constexpr int kSatellitesPerEpochLine = 12;
// A RINEX 2 observation line holds 5 fields of 16 columns, 80 in all. A RINEX 3 satellite line
// holds every field on one line after its 3-column identifier.
constexpr int kFieldsPerDataLine = 5;
constexpr std::size_t kFieldWidth = 16;

// The RINEX 2 labels. With version 3 they stay valid except the two version-2-only labels below.
const std::set<std::string> kKnownLabels = {
    "RINEX VERSION / TYPE",
    "PGM / RUN BY / DATE",
    "COMMENT",
    "MARKER NAME",
    "MARKER NUMBER",
    "OBSERVER / AGENCY",
    "REC # / TYPE / VERS",
    "ANT # / TYPE",
    "APPROX POSITION XYZ",
    "ANTENNA: DELTA H/E/N",
    "WAVELENGTH FACT L1/2",
    "# / TYPES OF OBSERV",
    "INTERVAL",
    "TIME OF FIRST OBS",
    "TIME OF LAST OBS",
    "RCV CLOCK OFFS APPL",
    "LEAP SECONDS",
    "# OF SATELLITES",
    "PRN / # OF OBS",
    "END OF HEADER",
};

// Labels only RINEX 3 knows, and those it requires.
const std::set<std::string> kRinex3Labels = {
    "MARKER TYPE",
    "SYS / # / OBS TYPES",
    "SIGNAL STRENGTH UNIT",
    "SYS / PHASE SHIFT",
};
// Dropped from the accepted labels once the file declares version 3.
const std::set<std::string> kRinex2OnlyLabels = {"WAVELENGTH FACT L1/2", "# / TYPES OF OBSERV"};
const std::vector<std::string> kRinex3RequiredLabels = {
    "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "MARKER NAME",          "OBSERVER / AGENCY",
    "REC # / TYPE / VERS",  "ANT # / TYPE",        "ANTENNA: DELTA H/E/N", "SYS / # / OBS TYPES",
    "TIME OF FIRST OBS",    "SYS / PHASE SHIFT",   "END OF HEADER",
};
// 6 leading columns plus 13 codes of 4 columns each is 58 columns, within the 60-column value.
constexpr int kCodesPerHeaderLine = 13;

// The labels that must appear in a version 2 header.
const std::vector<std::string> kRequiredLabels = {
    "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "MARKER NAME",         "OBSERVER / AGENCY",
    "REC # / TYPE / VERS",  "ANT # / TYPE",        "APPROX POSITION XYZ", "ANTENNA: DELTA H/E/N",
    "WAVELENGTH FACT L1/2", "# / TYPES OF OBSERV", "TIME OF FIRST OBS",   "END OF HEADER",
};

// The two-character types a version 2 type list may name.
const std::set<std::string> kGpsTypes = {"L1", "L2", "C1", "C2", "P1", "P2",
                                         "D1", "D2", "S1", "S2", "T1", "T2"};

class Failure {
 public:
  Failure(std::size_t line, std::string what) : line_(line), what_(std::move(what)) {}
  std::string Text() const {
    std::ostringstream out;
    out << "line " << line_ << ": " << what_;
    return out.str();
  }

 private:
  std::size_t line_;
  std::string what_;
};

// Removes only trailing spaces, so a label's tabs or other characters are kept and then fail the
// label lookup.
std::string RightTrimmed(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// first is a 1-based column. A line that ends early yields blanks, and a short tail is padded:
// Columns("abc", 2, 4) gives "bc  ". This lets short lines read as blank fields.
std::string Columns(const std::string& line, std::size_t first, std::size_t count) {
  if (first - 1 >= line.size()) return std::string(count, ' ');
  std::string part = line.substr(first - 1, count);
  part.resize(count, ' ');
  return part;
}

// An empty string counts as blank.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A Fortran In field: blanks, then an optional minus and digits, right-justified.
bool ParseInt(const std::string& field, long* value, bool blank_is_zero = false) {
  // A field that is entirely blank sets 0 and is accepted only when blank_is_zero is true; an
  // empty field takes this path too.
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) {
    *value = 0;
    return blank_is_zero;
  }
  std::size_t start = i;
  if (field[i] == '-') ++i;
  // A lone minus sign is rejected.
  if (i == field.size()) return false;
  // Everything after the sign must be a digit, so trailing blanks, embedded blanks and a plus sign
  // all fail: "  -12" gives -12, while "12  " is rejected.
  for (std::size_t j = i; j < field.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(field[j]))) return false;
  }
  *value = std::strtol(field.c_str() + start, nullptr, 10);
  return true;
}

// A Fortran Fw.d field as a writer produces it: right-justified, exactly d
// decimals.
bool ParseFixed(const std::string& field, int decimals, double* value) {
  std::size_t i = field.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  std::size_t start = i;
  if (field[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i, ++digits;
  // At least one digit must come before the point, so ".5" fails.
  if (digits == 0 || i == field.size() || field[i] != '.') return false;
  ++i;
  // The decimals must run exactly to the end of the field: "  2.10" passes with 2 decimals, while
  // "2.1" or "2.10 " fails.
  if (field.size() - i != static_cast<std::size_t>(decimals)) return false;
  for (; i < field.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) return false;
  }
  *value = std::strtod(field.c_str() + start, nullptr);
  return true;
}

void RequireInt(const std::string& field, long* value, std::size_t line, const char* what) {
  if (!ParseInt(field, value))
    throw Failure(line, std::string("bad integer ") + what + ": '" + field + "'");
}

void RequireFixed(const std::string& field, int decimals, double* value, std::size_t line,
                  const char* what) {
  if (!ParseFixed(field, decimals, value)) {
    throw Failure(line, std::string("bad number ") + what + ": '" + field + "'");
  }
}

class Reader {
 public:
  // Every line, including the last, must end with '\n'. Otherwise the failure names the line that
  // would come next. Empty text yields no lines.
  Reader(const std::string& text, RinexObservationFile* file) : file_(file) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      if (end == std::string::npos) throw Failure(lines_.size() + 1, "last line without line end");
      lines_.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }

  void Read() {
    ReadHeader();
    while (next_ < lines_.size()) ReadEpoch();
  }

 private:
  const std::string& Take(const char* what) {
    // Running out of lines names the line after the last one.
    if (next_ >= lines_.size()) throw Failure(next_ + 1, std::string("file ends before ") + what);
    // next_ is advanced here, so afterwards it equals the 1-based number of the line just taken.
    const std::string& line = lines_[next_++];
    // Lines are split on '\n' only, so a CRLF file fails here rather than leaving a stray '\r' in
    // a field.
    if (line.find('\r') != std::string::npos) throw Failure(next_, "carriage return in line");
    return line;
  }

  // Valid only after Take: it is the number of the line most recently taken.
  std::size_t LineNumber() const { return next_; }

  void ReadHeader() {
    std::set<std::string> seen;
    bool end = false;
    while (!end) {
      const std::string& line = Take("END OF HEADER");
      if (line.size() != kHeaderLineWidth) {
        throw Failure(LineNumber(), "header line of " + std::to_string(line.size()) + " columns");
      }
      const std::string label = RightTrimmed(line.substr(60));
      const std::string value = line.substr(0, 60);
      // Before the version line has been parsed, major_version is 0 and any label passes here; the
      // next check then demands that the first line be RINEX VERSION / TYPE.
      const bool known =
          file_->major_version == 3
              ? (kKnownLabels.count(label) != 0 && kRinex2OnlyLabels.count(label) == 0) ||
                    kRinex3Labels.count(label) != 0
              : kKnownLabels.count(label) != 0 || file_->major_version == 0;
      if (!known) throw Failure(LineNumber(), "unknown label '" + label + "'");
      if (file_->header_labels.empty() && label != "RINEX VERSION / TYPE") {
        throw Failure(LineNumber(), "first line is not RINEX VERSION / TYPE");
      }
      file_->header_labels.push_back(label);
      // Only the first value is kept for a repeated label such as COMMENT, while header_labels
      // records every occurrence in order.
      if (file_->header_values.count(label) == 0) file_->header_values[label] = value;
      seen.insert(label);
      HeaderLine(label, value);
      end = label == "END OF HEADER";
    }
    const std::vector<std::string>& required =
        file_->major_version == 3 ? kRinex3RequiredLabels : kRequiredLabels;
    for (const std::string& label : required) {
      if (seen.count(label) == 0) throw Failure(LineNumber(), "header lacks " + label);
    }
    // A list whose count promised more entries than its lines supplied leaves pending_types_ above
    // 0.
    if (pending_types_ != 0) throw Failure(LineNumber(), "type list incomplete");
    if (prn_continuation_ != 0) throw Failure(LineNumber(), "PRN / # OF OBS incomplete");
    // A counts line may come before the type list is complete, so each PRN's counts are checked
    // against the final number of types here.
    for (const auto& [prn, counts] : file_->header_counts) {
      if (counts.size() != file_->obs_types.size()) {
        throw Failure(LineNumber(), "PRN " + std::to_string(prn) + " has a wrong number of counts");
      }
    }
  }

  void HeaderLine(const std::string& label, const std::string& value) {
    if (label == "RINEX VERSION / TYPE") {
      double version = 0;
      // The version is F9.2 in columns 1-9. The range [2.095, 2.115) maps to major version 2, and
      // [3.035, 3.045) to major version 3.
      RequireFixed(value.substr(0, 9), 2, &version, LineNumber(), "version");
      if (version >= 2.095 && version < 2.115) {
        file_->major_version = 2;
      } else if (version >= 3.035 && version < 3.045) {
        file_->major_version = 3;
      } else {
        throw Failure(LineNumber(), "neither version 2.10 nor 3.04");
      }
      if (!IsBlank(value.substr(9, 11))) throw Failure(LineNumber(), "columns 10-20 not blank");
      // Column 21 holds the file type and column 41 the satellite system, which may be left blank.
      if (value[20] != 'O') throw Failure(LineNumber(), "not an observation file");
      if (value[40] != 'G' && value[40] != ' ') throw Failure(LineNumber(), "not a GPS file");
    } else if (label == "# / TYPES OF OBSERV") {
      TypesLine(value);
    } else if (label == "SYS / # / OBS TYPES") {
      CodesLine(value);
    } else if (label == "SYS / PHASE SHIFT") {
      // Only the first column of each phase shift line is checked.
      if (value[0] != 'G') throw Failure(LineNumber(), "phase shift of another system");
    } else if (label == "PRN / # OF OBS") {
      CountsLine(value);
    } else if (label == "# OF SATELLITES") {
      long count = 0;
      RequireInt(value.substr(0, 6), &count, LineNumber(), "satellite count");
      file_->satellite_count = static_cast<int>(count);
    } else if (label == "RCV CLOCK OFFS APPL") {
      long applied = 0;
      RequireInt(value.substr(0, 6), &applied, LineNumber(), "clock offset flag");
      if (applied != 0 && applied != 1) throw Failure(LineNumber(), "clock offset flag not 0/1");
      file_->clock_offset_applied = applied == 1;
    } else if (label == "TIME OF FIRST OBS" || label == "TIME OF LAST OBS") {
      TimeLine(value);
    } else if (label == "INTERVAL") {
      double interval = 0;
      // These fields are only checked for format; the parsed values are not stored.
      RequireFixed(value.substr(0, 10), 3, &interval, LineNumber(), "interval");
    } else if (label == "APPROX POSITION XYZ" || label == "ANTENNA: DELTA H/E/N") {
      double v = 0;
      // Three F14.4 fields, in columns 1-14, 15-28 and 29-42.
      for (int i = 0; i < 3; ++i)
        RequireFixed(value.substr(14 * i, 14), 4, &v, LineNumber(), "coordinate");
    } else if (label == "WAVELENGTH FACT L1/2") {
      long factor = 0;
      RequireInt(value.substr(0, 6), &factor, LineNumber(), "L1 wavelength factor");
    }
  }

  void TypesLine(const std::string& value) {
    int on_line = 0;
    // The first line carries the count in columns 1-6; continuation lines must leave them blank. A
    // count of 11 puts 9 types on the first line and 2 on the next.
    if (pending_types_ == 0) {
      if (!file_->obs_types.empty()) throw Failure(LineNumber(), "second type list");
      long count = 0;
      RequireInt(value.substr(0, 6), &count, LineNumber(), "type count");
      if (count < 1) throw Failure(LineNumber(), "no observation types");
      pending_types_ = static_cast<int>(count);
    } else if (!IsBlank(value.substr(0, 6))) {
      throw Failure(LineNumber(), "type continuation line with a count");
    }
    // Stops at 9 slots or when the promised count is used up, leaving pending_types_ above 0 if
    // another line must follow.
    for (; on_line < kTypesPerHeaderLine && pending_types_ > 0; ++on_line, --pending_types_) {
      const std::string slot = value.substr(6 + 6 * on_line, 6);
      // Each 6-column slot is 4 blanks and then the 2-character type.
      const std::string type = slot.substr(4, 2);
      if (!IsBlank(slot.substr(0, 4)) || kGpsTypes.count(type) == 0) {
        throw Failure(LineNumber(), "bad observation type '" + slot + "'");
      }
      file_->obs_types.push_back(type);
    }
    // Columns after the last used slot must be blank, so a line cannot list more types than its
    // count.
    if (!IsBlank(value.substr(6 + 6 * on_line)))
      throw Failure(LineNumber(), "text after the types");
  }

  // RINEX 3: "G", 2 blanks, the count (I3), 13 codes of " XXX" a line;
  // continuation lines begin with 6 blanks.
  void CodesLine(const std::string& value) {
    int on_line = 0;
    if (pending_types_ == 0) {
      // Shares pending_types_ and obs_types with TypesLine, so a file may hold only one list in
      // either form.
      if (!file_->obs_types.empty()) throw Failure(LineNumber(), "second code list");
      if (value.substr(0, 3) != "G  ") throw Failure(LineNumber(), "code list not for GPS");
      long count = 0;
      RequireInt(value.substr(3, 3), &count, LineNumber(), "code count");
      if (count < 1) throw Failure(LineNumber(), "no observation codes");
      pending_types_ = static_cast<int>(count);
    } else if (!IsBlank(value.substr(0, 6))) {
      throw Failure(LineNumber(), "code continuation line with a count");
    }
    for (; on_line < kCodesPerHeaderLine && pending_types_ > 0; ++on_line, --pending_types_) {
      // Each 4-column slot is a blank and then a 3-character code. The code is made of a letter
      // from C, L, D or S, a band of 1, 2 or 5, and a letter from the allowed list.
      const std::string slot = value.substr(6 + 4 * on_line, 4);
      const std::string code = slot.substr(1);
      if (slot[0] != ' ' || std::string("CLDS").find(code[0]) == std::string::npos ||
          (code[1] != '1' && code[1] != '2' && code[1] != '5') ||
          std::string("CPWYMSLXDIQN").find(code[2]) == std::string::npos) {
        throw Failure(LineNumber(), "bad observation code '" + slot + "'");
      }
      file_->obs_types.push_back(code);
    }
    if (!IsBlank(value.substr(6 + 4 * on_line)))
      throw Failure(LineNumber(), "text after the codes");
  }

  void CountsLine(const std::string& value) {
    if (file_->obs_types.empty()) throw Failure(LineNumber(), "counts before the type list");
    const std::size_t types = file_->obs_types.size();
    if (prn_continuation_ == 0) {
      // A new PRN line starts with "   G" and a 2-digit PRN in columns 5-6.
      if (value.substr(0, 4) != "   G") throw Failure(LineNumber(), "bad satellite in counts");
      long prn = 0;
      RequireInt(value.substr(4, 2), &prn, LineNumber(), "PRN");
      if (prn < 1 || prn > 32 || file_->header_counts.count(prn) != 0) {
        throw Failure(LineNumber(), "bad or repeated PRN in counts");
      }
      counts_prn_ = static_cast<int>(prn);
      // Creating the empty entry now lets a later line with the same PRN be caught as a repeat.
      file_->header_counts[counts_prn_];
    } else if (!IsBlank(value.substr(0, 6))) {
      throw Failure(LineNumber(), "counts continuation line with a satellite");
    }
    std::vector<long>& counts = file_->header_counts[counts_prn_];
    int on_line = 0;
    // Counts may not be blank, and each line holds at most 9 of them; any further counts go on
    // continuation lines.
    for (; on_line < kTypesPerHeaderLine && counts.size() < types; ++on_line) {
      long count = 0;
      RequireInt(value.substr(6 + 6 * on_line, 6), &count, LineNumber(), "count");
      counts.push_back(count);
    }
    if (!IsBlank(value.substr(6 + 6 * on_line)))
      throw Failure(LineNumber(), "text after the counts");
    // Stays 1 while counts_prn_ still owes counts, which makes the next counts line a
    // continuation.
    prn_continuation_ = counts.size() < types ? 1 : 0;
  }

  void TimeLine(const std::string& value) {
    long fields[5] = {};
    const char* names[5] = {"year", "month", "day", "hour", "minute"};
    // Year, month, day, hour and minute are I6 fields in columns 1-30, followed by F13.7 seconds
    // in columns 31-43.
    for (int i = 0; i < 5; ++i)
      RequireInt(value.substr(6 * i, 6), &fields[i], LineNumber(), names[i]);
    double seconds = 0;
    RequireFixed(value.substr(30, 13), 7, &seconds, LineNumber(), "seconds");
    if (fields[0] < 1980 || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31 ||
        fields[3] < 0 || fields[3] > 23 || fields[4] < 0 || fields[4] > 59 || seconds < 0 ||
        seconds > 60.0) {
      throw Failure(LineNumber(), "date out of range");
    }
    // Columns 44-48 must be blank, and the time system in columns 49-51 is GPS or blank. The
    // parsed time is checked but not stored.
    const std::string system = value.substr(48, 3);
    if (!IsBlank(value.substr(43, 5)) || (system != "GPS" && system != "   ")) {
      throw Failure(LineNumber(), "bad time system");
    }
    if (!IsBlank(value.substr(51))) throw Failure(LineNumber(), "text after the time system");
  }

  void ReadEpoch() {
    if (file_->major_version == 3) {
      ReadRinex3Epoch();
      return;
    }
    const std::string line = Take("epoch");
    // At least 32 columns are needed to reach the satellite count in columns 30-32, and no more
    // than 80 are allowed.
    if (line.size() > kMaxLineWidth || line.size() < 32)
      throw Failure(LineNumber(), "bad epoch line length");
    // Column 1 must be blank, as must columns 4, 7, 10, 13 and 16 before each field, and the 2
    // columns between the seconds and the flag.
    if (line[0] != ' ' || line[3] != ' ' || line[6] != ' ' || line[9] != ' ' || line[12] != ' ' ||
        line[15] != ' ' || !IsBlank(line.substr(26, 2))) {
      throw Failure(LineNumber(), "bad epoch line layout");
    }
    if (!std::isdigit(static_cast<unsigned char>(line[1])) ||
        !std::isdigit(static_cast<unsigned char>(line[2]))) {
      throw Failure(LineNumber(), "year not two digits");
    }
    long month = 0, day = 0, hour = 0, minute = 0, flag = 0, count = 0;
    RequireInt(line.substr(4, 2), &month, LineNumber(), "month");
    RequireInt(line.substr(7, 2), &day, LineNumber(), "day");
    RequireInt(line.substr(10, 2), &hour, LineNumber(), "hour");
    RequireInt(line.substr(13, 2), &minute, LineNumber(), "minute");
    double seconds = 0;
    RequireFixed(line.substr(15, 11), 7, &seconds, LineNumber(), "seconds");
    RequireInt(line.substr(28, 1), &flag, LineNumber(), "epoch flag");
    RequireInt(line.substr(29, 3), &count, LineNumber(), "satellite count");
    // The range check looks only at upper bounds for hour and minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || seconds < 0 ||
        seconds > 60.0 || flag < 0 || flag > 6 || count < 0) {
      throw Failure(LineNumber(), "epoch out of range");
    }
    ++file_->epoch_count;
    RinexEpoch epoch;
    // A two-digit year below 80 falls in the 2000s, otherwise in the 1900s: 09 gives 2009 and 98
    // gives 1998.
    const int year = std::atoi(line.substr(1, 2).c_str());
    epoch.time = std::to_string(year < 80 ? 2000 + year : 1900 + year) + " " + TwoDigits(month) +
                 " " + TwoDigits(day) + " " + TwoDigits(hour) + " " + TwoDigits(minute) + " " +
                 Seconds(line.substr(15, 11));
    epoch.flag = static_cast<int>(flag);
    // Event flags 2-5 use the count as the number of following lines to skip. The epoch is still
    // recorded and counted, but it has no satellites.
    if (flag >= 2 && flag <= 5) {
      if (!IsBlank(line.substr(32))) throw Failure(LineNumber(), "event with satellites");
      for (long i = 0; i < count; ++i) Take("event record");
      file_->epochs.push_back(epoch);
      return;
    }
    // Comparing sizes shows whether this epoch's line added an offset, so last_offset_text_ from
    // an earlier epoch is not copied onto this one.
    const std::size_t offsets = file_->clock_offsets.size();
    std::vector<int> prns = SatelliteList(line, static_cast<int>(count));
    if (file_->clock_offsets.size() > offsets) epoch.clock_offset = last_offset_text_;
    // Each satellite's observation lines follow in the same order as the satellite list.
    for (int prn : prns) epoch.satellites.emplace_back(prn, SatelliteLines(prn));
    file_->epochs.push_back(std::move(epoch));
  }

  static std::string TwoDigits(long value) {
    // Pads a single digit: 5 gives "05".
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
  }
  // The seconds field without its leading blanks, with two digits before
  // the point.
  static std::string Seconds(const std::string& field) {
    // Called only after RequireFixed has accepted the field, so a non-blank character and a point
    // are both present. The pad turns " 0.0000000" into "00.0000000".
    std::string text = field.substr(field.find_first_not_of(' '));
    while (text.find('.') < 2) text.insert(0, "0");
    return text;
  }

  // RINEX 3: "> yyyy mm dd hh mm" then F11.7 seconds, 2 blanks, the flag,
  // the count (I3), and optionally 6 blanks and the clock offset (F15.12);
  // one line per satellite beginning with its identifier.
  void ReadRinex3Epoch() {
    const std::string line = Take("epoch");
    // Between 35 columns (through the count) and 56 (with a clock offset). '>' comes first, and
    // blanks separate the date fields.
    if (line.size() < 35 || line.size() > 56 || line[0] != '>' || line[1] != ' ' ||
        line[6] != ' ' || line[9] != ' ' || line[12] != ' ' || line[15] != ' ' ||
        !IsBlank(line.substr(29, 2))) {
      throw Failure(LineNumber(), "bad RINEX 3 epoch line");
    }
    // Every date digit must be present, so "2009  3" fails where "2009 03" passes.
    for (std::size_t i : {2u, 3u, 4u, 5u, 7u, 8u, 10u, 11u, 13u, 14u, 16u, 17u}) {
      if (!std::isdigit(static_cast<unsigned char>(line[i])))
        throw Failure(LineNumber(), "date fields not zero-padded");
    }
    long month = 0, day = 0, hour = 0, minute = 0, flag = 0, count = 0;
    RequireInt(line.substr(7, 2), &month, LineNumber(), "month");
    RequireInt(line.substr(10, 2), &day, LineNumber(), "day");
    RequireInt(line.substr(13, 2), &hour, LineNumber(), "hour");
    RequireInt(line.substr(16, 2), &minute, LineNumber(), "minute");
    double seconds = 0;
    RequireFixed(line.substr(18, 11), 7, &seconds, LineNumber(), "seconds");
    RequireInt(line.substr(31, 1), &flag, LineNumber(), "epoch flag");
    RequireInt(line.substr(32, 3), &count, LineNumber(), "satellite count");
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        seconds > 60.0 || flag > 6 || count < 0) {
      throw Failure(LineNumber(), "epoch out of range");
    }
    ++file_->epoch_count;
    RinexEpoch epoch;
    // The zero-padded date is copied as written, so the time reads like "2009 03 05 00 00
    // 00.0000000", matching the RINEX 2 form.
    epoch.time = line.substr(2, 16) + " " + Seconds(line.substr(18, 11));
    epoch.flag = static_cast<int>(flag);
    // An offset needs 6 blank columns and then F15.12 in columns 42-56, so a line with an offset
    // is exactly 56 columns long.
    if (line.size() > 35) {
      if (!IsBlank(line.substr(35, 6)) || line.size() != 56)
        throw Failure(LineNumber(), "bad clock offset field");
      double offset = 0;
      RequireFixed(line.substr(41, 15), 12, &offset, LineNumber(), "clock offset");
      file_->clock_offsets.push_back(offset);
      epoch.clock_offset = line.substr(41, 15);
    } else if (file_->clock_offset_applied) {
      throw Failure(LineNumber(), "clock offset missing");
    }
    for (long k = 0; k < count; ++k) {
      const std::string sat = Take("satellite line");
      const std::size_t types = file_->obs_types.size();
      // The identifier takes 3 columns and each type adds up to 16. Trailing fields may be cut
      // off, and Columns reads them as blank.
      if (sat.size() < 3 || sat.size() > 3 + kFieldWidth * types)
        throw Failure(LineNumber(), "bad satellite line length");
      long prn = 0;
      // The digit test on column 2 forces a zero-padded PRN, since ParseInt alone would accept "G
      // 5".
      if (sat[0] != 'G' || !std::isdigit(static_cast<unsigned char>(sat[1])) ||
          !ParseInt(sat.substr(1, 2), &prn) || prn < 1 || prn > 32) {
        throw Failure(LineNumber(), "bad satellite '" + sat.substr(0, 3) + "'");
      }
      // Counts grow per PRN and per type, one for each non-blank field, and can be compared with
      // the header's PRN / # OF OBS counts.
      std::vector<long>& counts = file_->body_counts[prn];
      counts.resize(types, 0);
      ++file_->satellite_line_count;
      std::vector<std::string> fields;
      for (std::size_t t = 0; t < types; ++t) {
        const std::string field = Columns(sat, 4 + kFieldWidth * t, kFieldWidth);
        fields.push_back(field);
        // Blank fields are kept as blank strings, so fields always line up with obs_types, but
        // they are not counted.
        if (IsBlank(field)) continue;
        CheckField(field);
        ++counts[t];
      }
      epoch.satellites.emplace_back(static_cast<int>(prn), std::move(fields));
    }
    file_->epochs.push_back(std::move(epoch));
  }

  void CheckField(const std::string& field) {
    double value = 0;
    // F14.3 for the value, then one column each for loss of lock and signal strength, each blank
    // or a digit.
    RequireFixed(field.substr(0, 14), 3, &value, LineNumber(), "observation");
    for (char c : field.substr(14, 2)) {
      if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c))) {
        throw Failure(LineNumber(), "bad loss-of-lock or signal strength '" + field + "'");
      }
    }
  }

  // The satellites of the epoch line and its continuation lines; the clock
  // offset may follow the last one in columns 69-80.
  std::vector<int> SatelliteList(const std::string& first, int count) {
    std::vector<int> prns;
    std::string line = first;
    for (int k = 0; k < count; ++k) {
      // After every 12 identifiers the current line must have nothing after its satellites, except
      // a possible offset. Only then is the continuation line, with columns 1-32 blank, taken.
      if (k > 0 && k % kSatellitesPerEpochLine == 0) {
        CheckEpochTail(line, kSatellitesPerEpochLine, false);
        line = Take("satellite continuation line");
        if (line.size() > kMaxLineWidth || !IsBlank(line.substr(0, 32))) {
          throw Failure(LineNumber(), "bad satellite continuation line");
        }
      }
      const std::string id = Columns(line, 33 + 3 * (k % kSatellitesPerEpochLine), 3);
      long prn = 0;
      // The system column may be G or blank, and the PRN must be 1-32.
      if ((id[0] != 'G' && id[0] != ' ') || !ParseInt(id.substr(1), &prn) || prn < 1 || prn > 32) {
        throw Failure(LineNumber(), "bad satellite '" + id + "'");
      }
      prns.push_back(static_cast<int>(prn));
    }
    // The number of identifiers on the final line: 14 satellites leave 2, 12 leave 12, and 0
    // leaves 0.
    const int on_last = count == 0 ? 0 : (count - 1) % kSatellitesPerEpochLine + 1;
    CheckEpochTail(line, on_last, file_->clock_offset_applied);
    return prns;
  }

  void CheckEpochTail(const std::string& line, int satellites, bool offset_expected) {
    // Nothing after the satellites means there is no offset, which is an error only when the
    // header requires one.
    const std::string between = line.size() > static_cast<std::size_t>(32 + 3 * satellites)
                                    ? line.substr(32 + 3 * satellites)
                                    : std::string();
    if (between.empty()) {
      if (offset_expected) throw Failure(LineNumber(), "clock offset missing");
      return;
    }
    // Columns after the last identifier up to column 68 must be blank, and the offset is F12.9 in
    // columns 69-80.
    const std::string padding = Columns(line, 33 + 3 * satellites, 68 - 32 - 3 * satellites);
    const std::string offset = Columns(line, 69, 12);
    if (!IsBlank(padding)) throw Failure(LineNumber(), "text between satellites and clock offset");
    if (IsBlank(offset)) {
      if (offset_expected) throw Failure(LineNumber(), "clock offset missing");
      return;
    }
    double value = 0;
    RequireFixed(offset, 9, &value, LineNumber(), "clock offset");
    file_->clock_offsets.push_back(value);
    // Kept so that ReadEpoch can copy the text of this epoch's offset exactly as it was written.
    last_offset_text_ = offset;
  }

  std::vector<std::string> SatelliteLines(int prn) {
    const std::size_t types = file_->obs_types.size();
    std::vector<long>& counts = file_->body_counts[prn];
    counts.resize(types, 0);
    ++file_->satellite_line_count;
    std::string line;
    std::vector<std::string> fields;
    for (std::size_t t = 0; t < types; ++t) {
      // Each line holds 5 fields, so 7 types take two lines.
      if (t % kFieldsPerDataLine == 0) {
        line = Take("observation line");
        if (line.size() > kFieldWidth * kFieldsPerDataLine)
          throw Failure(LineNumber(), "observation line too long");
        const std::size_t on_line = std::min<std::size_t>(kFieldsPerDataLine, types - t);
        // A line may stop early but may not run past the fields still owed: with 7 types the
        // second line can be at most 32 columns long.
        if (line.size() > kFieldWidth * on_line)
          throw Failure(LineNumber(), "more fields than types");
      }
      const std::string field =
          Columns(line, 1 + kFieldWidth * (t % kFieldsPerDataLine), kFieldWidth);
      fields.push_back(field);
      if (IsBlank(field)) continue;
      CheckField(field);
      ++counts[t];
    }
    return fields;
  }

  // lines_ holds the file without line ends, and next_ is both the index of the next line to take
  // and the count of lines consumed so far.
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  RinexObservationFile* file_;
  // The number of types or codes still owed by the list being read, carried across its
  // continuation lines.
  int pending_types_ = 0;
  // 1 while the PRN in counts_prn_ still owes counts on a continuation line.
  int prn_continuation_ = 0;
  int counts_prn_ = 0;
  // The text of the last offset parsed from a RINEX 2 epoch line.
  std::string last_offset_text_;
};

}  // namespace

bool ReadRinexObservation(const std::string& text, RinexObservationFile* file, std::string* error) {
  *file = RinexObservationFile{};
  try {
    Reader reader(text, file);
    reader.Read();
  } catch (const Failure& failure) {
    if (error != nullptr) *error = failure.Text();
    return false;
  }
  // error may be null, and on success it is cleared so no earlier message remains.
  if (error != nullptr) error->clear();
  return true;
}

}  // namespace zodadoz::testing
