/*
 * Compresses RINEX observation text into Compact RINEX one line at a time, with stage_ following
 * the file's shape: the version line, the header lines, then for each epoch an epoch line (plus
 * RINEX 2 continuation lines), each satellite's observation record, or an event's special records.
 * An epoch's output waits for its last satellite: EncodeSatellite adds differenced lines to body_,
 * and EndEpoch then writes the epoch line (in full or as a text difference from previous_epoch_),
 * the clock line and body_. satellites_ and clock_arc_ carry each value's arc between epochs, and
 * start_over_ restarts them at the first epoch and after each event.
 */
#include "compact_rinex_writer.h"

#include <algorithm>
#include <charconv>

#include "compact_rinex_format.h"
#include "compression_error.h"
#include "fixed_point_text.h"
#include "text_columns.h"
#include "text_difference.h"

namespace zodadoz::compression {
namespace {

// Room for any 64-bit integer in decimal.
constexpr int kIntegerRoom = 20;

void AppendInteger(std::string* line, std::int64_t value) {
  char digits[kIntegerRoom];
  line->append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// An arc's first field: "3&value".
char* WriteArcStart(char* out, std::int64_t value) {
  out = std::to_chars(out, out + kIntegerRoom, kDifferenceOrder).ptr;
  *out++ = kArcStartMark;
  return std::to_chars(out, out + kIntegerRoom, value).ptr;
}

void AppendArcStart(std::string* line, std::int64_t value) {
  char text[2 * kIntegerRoom];
  line->append(text, WriteArcStart(text, value));
}

}  // namespace

CompactRinexWriter::CompactRinexWriter(ByteSink* out, std::string_view program,
                                       std::string_view date)
    : out_(out), program_(program), date_(date) {}

void CompactRinexWriter::WriteLine(std::string_view raw_line) {
  ++line_number_;
  const std::string_view line = WithoutLineEnd(raw_line);
  switch (stage_) {
    case Stage::kVersion:
      return ReadVersionLine(line);
    case Stage::kHeader:
      return ReadHeaderLine(line);
    case Stage::kEpoch:
      return ReadEpochLine(line);
    case Stage::kSatelliteList:
      return ReadSatelliteListLine(line);
    case Stage::kObservations:
      return ReadObservationLine(line);
    case Stage::kSpecialRecords:
      return ReadSpecialRecord(line);
  }
}

void CompactRinexWriter::Finish() {
  switch (stage_) {
    case Stage::kVersion:
      Fail("no RINEX text was given");
    case Stage::kHeader:
      Fail("the RINEX text ends inside its header");
    case Stage::kEpoch:
      return;
    default:
      Fail("the RINEX text ends inside an epoch");
  }
}

void CompactRinexWriter::ReadVersionLine(std::string_view line) {
  major_version_ = ObservationFileMajorVersion(line);
  if (major_version_ == 0) Fail("not the version line of a RINEX 2 or 3 observation file");
  types_ = ObservationTypeCounts(major_version_);
  line_.clear();
  // The CRINEX version and program lines go out ahead of the RINEX version line: RINEX 2 gets
  // Compact RINEX 1.0, and RINEX 3 gets 3.0.
  AppendField(&line_, major_version_ == 2 ? kCrinex1Version : kCrinex3Version, kHeaderFieldWidth);
  AppendField(&line_, kCrinexFormatName, kHeaderFieldWidth);
  AppendField(&line_, "", kHeaderFieldWidth);
  line_.append(kCrinexVersionLabel).push_back('\n');
  AppendField(&line_, program_, kProgramFieldWidth);
  AppendField(&line_, date_, kHeaderFieldWidth);
  line_.append(kCrinexProgramLabel).push_back('\n');
  line_.append(line).push_back('\n');
  out_->Write(line_);
  stage_ = Stage::kHeader;
}

void CompactRinexWriter::ReadHeaderLine(std::string_view line) {
  if (!types_.ReadHeaderLine(line)) Fail("cannot read the number of observation types");
  // Header lines pass unchanged with their blanks kept, after types_ has taken each system's count
  // of observation types from them.
  line_.assign(line).push_back('\n');
  out_->Write(line_);
  if (HeaderLabel(line) == kEndOfHeaderLabel) stage_ = Stage::kEpoch;
}

void CompactRinexWriter::ReadEpochLine(std::string_view line) {
  has_clock_ = false;
  satellites_listed_ = 0;
  if (major_version_ == 2) {
    if (line.empty() || line[0] != ' ') Fail("expected an epoch line");
    flag_ = ParseFlag(Columns(line, kRinex2FlagColumn, 1));
    count_ = ParseCount(Columns(line, kRinex2CountColumn, kCountWidth));
    if (flag_ < 0 || count_ < 0) Fail("cannot read the epoch flag or the satellite count");
    epoch_text_.clear();
    // Only the columns before the satellite list are kept, fitted by AppendField to
    // kRinex2ListColumn, so the identifiers appended after them sit at known offsets for
    // ReadObservationLine and for the reader. The leading blank checked above is where EndEpoch
    // later writes the start-over mark.
    AppendField(&epoch_text_, line, kRinex2ListColumn);
    // Observation and cycle-slip epochs list satellites on this same line, so it is read again as
    // a list line; other events must end at their count.
    if (flag_ <= kLastObservationFlag || flag_ == kCycleSlipFlag) {
      ReadSatelliteListLine(line);
      return;
    }
    if (!IsBlank(Columns(line, kRinex2ListColumn, line.npos))) {
      Fail("text after the event's count of records");
    }
  } else {
    if (line.empty() || line[0] != kRinex3EpochMark) Fail("expected an epoch line");
    flag_ = ParseFlag(Columns(line, kRinex3FlagColumn, 1));
    count_ = ParseCount(Columns(line, kRinex3CountColumn, kCountWidth));
    if (flag_ < 0 || count_ < 0) Fail("cannot read the epoch flag or the satellite count");
    epoch_text_.clear();
    // A RINEX 3 epoch line lists no satellites and holds the clock offset itself;
    // ReadObservationLine appends each identifier as its line arrives.
    AppendField(&epoch_text_, line, kRinex3ListColumn);
    TakeClock(line, kRinex3ClockColumn);
  }
  BeginRecords();
}

// The first line of a RINEX 2 epoch and its continuation lines: up to 12
// satellites each, and the clock offset on any one of them.
void CompactRinexWriter::ReadSatelliteListLine(std::string_view line) {
  if (satellites_listed_ > 0 && !IsBlank(Columns(line, 0, kRinex2ListColumn))) {
    Fail("expected a continuation of the satellite list");
  }
  // Each line holds the remaining satellites, up to 12. With count_ 14, the continuation line
  // takes 2, and its columns for the other 10 identifiers must be blank.
  const std::size_t on_line = std::min<std::size_t>(
      static_cast<std::size_t>(count_ - satellites_listed_), kRinex2SatellitesPerLine);
  const std::size_t list_width = kRinex2SatellitesPerLine * kSatelliteWidth;
  const std::size_t used = on_line * kSatelliteWidth;
  if (!IsBlank(Columns(line, kRinex2ListColumn + used, list_width - used))) {
    Fail("more satellites listed than the epoch counts");
  }
  const std::string_view list = Columns(line, kRinex2ListColumn, used);
  // Every identifier ends in a digit of its number; a blank one would come
  // back elsewhere.
  for (std::size_t end = kSatelliteWidth; end <= used; end += kSatelliteWidth) {
    if (end > list.size() || list[end - 1] == ' ') {
      Fail("fewer satellites listed than the epoch counts");
    }
  }
  epoch_text_.append(list);
  satellites_listed_ += static_cast<int>(on_line);
  // The clock offset may stand on any list line, so each one is tried, but only one line may hold
  // it.
  TakeClock(line, kRinex2ClockColumn);
  if (satellites_listed_ < count_) {
    stage_ = Stage::kSatelliteList;
    return;
  }
  BeginRecords();
}

void CompactRinexWriter::TakeClock(std::string_view line, std::size_t column) {
  const std::size_t width = major_version_ == 2 ? kRinex2ClockWidth : kRinex3ClockWidth;
  const std::string_view field = Columns(line, column, width);
  if (!IsBlank(Columns(line, column + width, line.npos))) {
    Fail("text after the receiver clock offset");
  }
  if (IsBlank(field)) return;
  if (has_clock_) Fail("a second receiver clock offset in one epoch");
  const int decimals = major_version_ == 2 ? kRinex2ClockDecimals : kRinex3ClockDecimals;
  if (field.size() < width || !ParseFixedPoint(field, decimals, &clock_)) {
    Fail("cannot read the receiver clock offset");
  }
  has_clock_ = true;
}

void CompactRinexWriter::BeginRecords() {
  if (flag_ > kLastObservationFlag) {
    WriteEventEpoch();
    return;
  }
  // Restarting every satellite's arcs and the clock's arc matches the full epoch line that
  // EndEpoch writes while start_over_ is set, which is where the reader restarts them too.
  if (start_over_) {
    satellites_.StartOver();
    clock_arc_.Stop();
  } else {
    satellites_.NextEpoch();
  }
  if (major_version_ == 2) {
    const int types = types_.CountFor(' ');
    if (types < 1) Fail("the header gives no observation types");
    lines_per_satellite_ = Rinex2LinesPerSatellite(types);
  }
  body_.clear();
  record_.clear();
  record_lines_ = 0;
  satellites_done_ = 0;
  if (count_ == 0) {
    EndEpoch();
  } else {
    stage_ = Stage::kObservations;
  }
}

void CompactRinexWriter::ReadObservationLine(std::string_view line) {
  if (major_version_ == 2) {
    const int types = types_.CountFor(' ');
    // These are the fields due on this line of the record: with 8 types, a first line of
    // kRinex2FieldsPerLine fields leaves 8 - kRinex2FieldsPerLine for the next line.
    const int fields = std::min(kRinex2FieldsPerLine, types - record_lines_ * kRinex2FieldsPerLine);
    const std::size_t at =
        kRinex2ListColumn + static_cast<std::size_t>(satellites_done_) * kSatelliteWidth;
    const std::string_view id = std::string_view(epoch_text_).substr(at, kSatelliteWidth);
    if (lines_per_satellite_ == 1) {
      // Observations on one line need no gathering.
      EncodeSatellite(id, line);
    } else {
      const std::size_t width = static_cast<std::size_t>(fields) * kFieldWidth;
      if (!IsBlank(Columns(line, width, line.npos))) {
        Fail("more observations than the header's types");
      }
      // Each line is fitted to its fields' width, so the gathered record_ has field i at i *
      // kFieldWidth, where EncodeSatellite reads it.
      AppendField(&record_, line, width);
      if (++record_lines_ < lines_per_satellite_) return;
      EncodeSatellite(id, record_);
      record_.clear();
      record_lines_ = 0;
    }
  } else {
    // A line opening with the epoch mark means the epoch ended before count_ satellites arrived.
    if (line.size() < kSatelliteWidth || line[0] == kRinex3EpochMark) {
      Fail("expected the observations of a satellite");
    }
    const std::string_view id = line.substr(0, kSatelliteWidth);
    // Compact RINEX 3 epoch lines carry the satellite list, so each identifier joins epoch_text_
    // in record order.
    epoch_text_.append(id);
    EncodeSatellite(id, line.substr(kSatelliteWidth));
  }
  if (++satellites_done_ == count_) EndEpoch();
}

void CompactRinexWriter::EncodeSatellite(std::string_view id, std::string_view record) {
  const int types = types_.CountFor(major_version_ == 2 ? ' ' : id[0]);
  if (types < 0) Fail("the header gives no observation types for satellite " + std::string(id));
  const auto count = static_cast<std::size_t>(types);
  if (!IsBlank(Columns(record, count * kFieldWidth, record.npos))) {
    Fail("more observations than the header's types");
  }
  SatelliteEntry entry;
  SatelliteTrack& track = satellites_.Enter(id, types, &entry);
  if (entry == SatelliteEntry::kRepeated) Fail("satellite " + std::string(id) + " listed twice");
  // kLimit is the largest integer the value field can print. Where Difference gives no difference
  // within it, a new arc starts with the value itself.
  constexpr std::int64_t kLimit = LargestFixedPointInteger(kValueWidth);
  flags_.assign(2 * count, ' ');
  // The fields go straight into the epoch's text: each a separator, "3&" and
  // an integer at most, then one more separator.
  constexpr std::size_t kLongestField = 1 + 2 + kIntegerRoom;
  const std::size_t start = body_.size();
  // body_ grows to the longest record these fields could make, so to_chars can write straight into
  // it, and is then cut back to what was written. The extra character is the separator after the
  // last field.
  body_.resize(start + count * kLongestField + 1);
  char* const line = body_.data() + start;
  char* out = line;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) *out++ = ' ';
    const std::string_view field = Columns(record, i * kFieldWidth, kFieldWidth);
    const std::string_view value_text = Columns(field, 0, kValueWidth);
    DifferenceArc& arc = track.arcs[i];
    flags_[2 * i] = field.size() > kValueWidth ? field[kValueWidth] : ' ';
    flags_[2 * i + 1] = field.size() > kValueWidth + 1 ? field[kValueWidth + 1] : ' ';
    std::int64_t value = 0;
    // Most fields hold a value; a blank one is told apart when reading fails.
    if (value_text.size() < kValueWidth || !ParseFixedPoint(value_text, kValueDecimals, &value)) {
      if (!IsBlank(value_text)) {
        body_.resize(start);
        Fail("cannot read the observation \"" + std::string(value_text) + "\"");
      }
      // The reader writes a blank RINEX 2 field with blank flags, so flags here could not come
      // back.
      if (major_version_ == 2 && !IsBlank(field)) {
        body_.resize(start);
        Fail("flags beside a blank observation, which Compact RINEX 1.0 cannot carry");
      }
      // A blank value stops its arc and leaves only its separator: values 100, blank and 102, each
      // starting a fresh arc, give "3&100  3&102 " before the flags.
      arc.Stop();
      continue;
    }
    std::int64_t difference = 0;
    if (arc.active() && arc.Difference(value, kLimit, &difference)) {
      out = std::to_chars(out, out + kIntegerRoom, difference).ptr;
    } else {
      arc.Start(kDifferenceOrder, value);
      out = WriteArcStart(out, value);
    }
  }
  *out++ = ' ';
  body_.resize(static_cast<std::size_t>(out - body_.data()));
  if (flags_.find(kBlankedMark) != flags_.npos) {
    body_.resize(start);
    Fail(std::string("a flag '") + kBlankedMark + "', which a text difference cannot carry");
  }
  // The flags go out as a text difference from the satellite's previous flags; the swap leaves
  // this epoch's flags in the track and lets flags_ reuse the old buffer.
  AppendTextDifference(track.flags, flags_, &body_);
  track.flags.swap(flags_);
  // Trailing blanks are cut because the reader reads a line that runs out as blank fields: with
  // three types, values 100, blank and blank, and no flags difference, end as "3&100".
  std::size_t end = body_.size();
  while (end > start && body_[end - 1] == ' ') --end;
  body_.resize(end);
  body_.push_back('\n');
}

void CompactRinexWriter::EndEpoch() {
  // The check comes before either branch, so such a line is refused even when it would go out in
  // full, since the next epoch would be differenced from it.
  if (epoch_text_.find(kBlankedMark) != epoch_text_.npos) {
    Fail(std::string("an epoch line with '") + kBlankedMark +
         "', which a text difference cannot carry");
  }
  line_.clear();
  if (start_over_) {
    if (major_version_ == 2) {
      // The RINEX 2 line's leading blank becomes the start-over mark; a RINEX 3 line already opens
      // with its epoch mark.
      line_.push_back(kStartOverMark);
      line_.append(epoch_text_, 1);
    } else {
      line_ = epoch_text_;
    }
    CutTrailingBlanks(&line_);
  } else {
    AppendTextDifference(previous_epoch_, epoch_text_, &line_);
  }
  // The clock line follows: a difference, a new arc start, or an empty line when the epoch has no
  // offset.
  line_.push_back('\n');
  if (has_clock_) {
    const int width = major_version_ == 2 ? kRinex2ClockWidth : kRinex3ClockWidth;
    std::int64_t difference = 0;
    if (clock_arc_.active() &&
        clock_arc_.Difference(clock_, LargestFixedPointInteger(width), &difference)) {
      AppendInteger(&line_, difference);
    } else {
      clock_arc_.Start(kDifferenceOrder, clock_);
      AppendArcStart(&line_, clock_);
    }
  } else {
    clock_arc_.Stop();
  }
  line_.push_back('\n');
  out_->Write(line_);
  // The epoch line, then the clock line, then the satellites' lines: this is the order in which
  // the reader takes them.
  out_->Write(body_);
  previous_epoch_.swap(epoch_text_);
  start_over_ = false;
  stage_ = Stage::kEpoch;
}

// An event epoch is written in full with its special records after it, and
// the next epoch starts over. Its clock offset, if any, has no place.
void CompactRinexWriter::WriteEventEpoch() {
  // The reader writes an event's epoch line with no clock line after it, so an offset would have
  // nowhere to go.
  if (has_clock_) Fail("an event epoch with a receiver clock offset");
  line_.clear();
  if (major_version_ == 2) line_.push_back(kStartOverMark);
  line_.append(epoch_text_, major_version_ == 2 ? 1 : 0);
  CutTrailingBlanks(&line_);
  line_.push_back('\n');
  out_->Write(line_);
  special_records_ = count_;
  // A RINEX 2 cycle-slip event is followed by each listed satellite's observation lines, so count_
  // becomes count_ times the lines per satellite.
  if (flag_ == kCycleSlipFlag && major_version_ == 2) {
    special_records_ *= Rinex2LinesPerSatellite(types_.CountFor(' '));
  }
  start_over_ = true;
  stage_ = special_records_ > 0 ? Stage::kSpecialRecords : Stage::kEpoch;
}

void CompactRinexWriter::ReadSpecialRecord(std::string_view line) {
  // Records of events other than cycle slips are header lines that may change the observation
  // types for later epochs; cycle-slip records are observation lines and pass as they stand.
  if (flag_ != kCycleSlipFlag && !types_.ReadHeaderLine(line)) {
    Fail("cannot read the number of observation types");
  }
  line_.assign(line).push_back('\n');
  out_->Write(line_);
  if (--special_records_ == 0) stage_ = Stage::kEpoch;
}

void CompactRinexWriter::Fail(const std::string& message) const {
  throw CompressionError("RINEX line " + std::to_string(line_number_) + ": " + message);
}

}  // namespace zodadoz::compression
