/*
 * Restores RINEX observation text from Compact RINEX one line at a time, with stage_ following the
 * file's shape: the two CRINEX lines, the header, then for each epoch an epoch line, a clock line
 * and one line per listed satellite, or an event epoch's special records. epoch_text_ keeps the
 * restored epoch line with its satellite list, because the next epoch line may be only a text
 * difference from it. satellites_ and clock_arc_ keep the difference arcs that turn each field's
 * integer back into a value from one epoch to the next. Restored lines go to out_ through the
 * reused buffer line_, and Fail ends the read at any line that cannot stand where it is.
 */
#include "compact_rinex_reader.h"

#include <algorithm>
#include <charconv>

#include "compact_rinex_format.h"
#include "compression_error.h"
#include "fixed_point_text.h"
#include "text_columns.h"
#include "text_difference.h"

namespace zodadoz::compression {
namespace {

// True only when all of `text` is one decimal integer within 64 bits; an empty text, a number
// followed by other characters, or an overflowing number gives false.
bool ParseInteger(std::string_view text, std::int64_t* value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Appends `line` without its trailing blanks, and a line end.
void AppendLine(std::string* out, std::string_view line) {
  out->append(TrimTrailingBlanks(line)).push_back('\n');
}

}  // namespace

CompactRinexReader::CompactRinexReader(ByteSink* out) : out_(out) {}

void CompactRinexReader::ReadLine(std::string_view raw_line) {
  ++line_number_;
  const std::string_view line = WithoutLineEnd(raw_line);
  switch (stage_) {
    case Stage::kCrinexVersion:
      return ReadCrinexVersion(line);
    case Stage::kCrinexProgram:
      // The program line is checked by its label only and is not written, since RINEX has no such
      // line.
      if (HeaderLabel(line) != kCrinexProgramLabel) Fail("expected the CRINEX PROG / DATE line");
      stage_ = Stage::kHeader;
      return;
    case Stage::kHeader:
      return ReadHeaderLine(line);
    case Stage::kEpoch:
      return ReadEpochLine(line);
    case Stage::kClock:
      return ReadClockLine(line);
    case Stage::kObservations:
      return ReadObservationLine(line);
    case Stage::kSpecialRecords:
      return ReadSpecialRecord(line);
  }
}

// Only kEpoch accepts the end of input, because every other stage stands inside a header or an
// epoch; Fail never returns, so no case falls through.
void CompactRinexReader::Finish() {
  switch (stage_) {
    case Stage::kCrinexVersion:
      Fail("no Compact RINEX text was given");
    case Stage::kCrinexProgram:
    case Stage::kHeader:
      Fail("the text ends inside its header");
    case Stage::kEpoch:
      return;
    default:
      Fail("the text ends inside an epoch");
  }
}

void CompactRinexReader::ReadCrinexVersion(std::string_view line) {
  const std::string_view version = TrimTrailingBlanks(Columns(line, 0, kHeaderFieldWidth));
  if (HeaderLabel(line) != kCrinexVersionLabel ||
      (version != kCrinex1Version && version != kCrinex3Version)) {
    Fail("not a Compact RINEX 1.0 or 3.0 file");
  }
  crinex_major_ = version == kCrinex1Version ? 1 : 3;
  stage_ = Stage::kCrinexProgram;
}

void CompactRinexReader::ReadHeaderLine(std::string_view line) {
  // The first header line must be the RINEX version line that matches the CRINEX version: 2 for
  // 1.0 and 3 for 3.0. Until it is read, types_ has no version. Every later line goes to types_,
  // so it knows each system's observation types before the first epoch.
  if (major_version_ == 0) {
    major_version_ = ObservationFileMajorVersion(line);
    if (major_version_ != (crinex_major_ == 1 ? 2 : 3)) {
      Fail("expected the version line of a RINEX " + std::to_string(crinex_major_ == 1 ? 2 : 3) +
           " observation file");
    }
    types_ = ObservationTypeCounts(major_version_);
  } else if (!types_.ReadHeaderLine(line)) {
    Fail("cannot read the number of observation types");
  }
  line_.clear();
  AppendLine(&line_, line);
  out_->Write(line_);
  if (HeaderLabel(line) == kEndOfHeaderLabel) stage_ = Stage::kEpoch;
}

void CompactRinexReader::ReadEpochLine(std::string_view line) {
  const bool rinex2 = major_version_ == 2;
  // A line opening with the start-over mark (RINEX 2) or the epoch mark (RINEX 3) holds the full
  // epoch text. Any other line is a text difference from the previous epoch's text, which
  // must_start_over_ forbids before the first epoch and after each event. In RINEX 2 the mark
  // stands in column 0, which is a blank in RINEX.
  const bool in_full = !line.empty() && line[0] == (rinex2 ? kStartOverMark : kRinex3EpochMark);
  if (in_full) {
    epoch_text_.assign(line);
    if (rinex2) epoch_text_[0] = ' ';
  } else {
    if (must_start_over_) Fail("expected an epoch line written in full");
    ApplyTextDifference(line, &epoch_text_);
  }
  flag_ = ParseFlag(Columns(epoch_text_, rinex2 ? kRinex2FlagColumn : kRinex3FlagColumn, 1));
  count_ = ParseCount(
      Columns(epoch_text_, rinex2 ? kRinex2CountColumn : kRinex3CountColumn, kCountWidth));
  if (flag_ < 0 || count_ < 0) Fail("cannot read the epoch flag or the satellite count");
  const bool lists_satellites =
      flag_ <= kLastObservationFlag || (rinex2 && flag_ == kCycleSlipFlag);
  const std::size_t listed = lists_satellites ? static_cast<std::size_t>(count_) : 0;
  // Fixes the text at the list column plus exactly the listed identifiers: blanks the difference
  // left out come back, and text past the last identifier is dropped. With 14 RINEX 2 satellites
  // that is kRinex2ListColumn + 14 * kSatelliteWidth characters, a length WriteEpochLines and
  // SatelliteId rely on.
  epoch_text_.resize((rinex2 ? kRinex2ListColumn : kRinex3ListColumn) + listed * kSatelliteWidth,
                     ' ');
  if (flag_ > kLastObservationFlag) {
    WriteEventEpoch();
    return;
  }
  // A full epoch line restarts every satellite's arcs and the clock's arc, as the writer does when
  // it writes one; a differenced line carries them on.
  if (in_full) {
    satellites_.StartOver();
    clock_arc_.Stop();
  } else {
    satellites_.NextEpoch();
  }
  must_start_over_ = false;
  stage_ = Stage::kClock;
}

void CompactRinexReader::WriteEventEpoch() {
  WriteEpochLines(false, 0);
  special_records_ = count_;
  // A RINEX 2 cycle-slip event is followed by each listed satellite's observation lines, so count_
  // satellites stand for count_ times the lines per satellite.
  if (flag_ == kCycleSlipFlag && major_version_ == 2) {
    special_records_ *= Rinex2LinesPerSatellite(types_.CountFor(' '));
  }
  must_start_over_ = true;
  stage_ = special_records_ > 0 ? Stage::kSpecialRecords : Stage::kEpoch;
}

void CompactRinexReader::ReadClockLine(std::string_view line) {
  // An empty clock line means the epoch has no clock offset; stopping the arc makes the next
  // offset arrive as a new arc start.
  const bool has_clock = !line.empty();
  std::int64_t clock = 0;
  if (has_clock) {
    clock = RestoreField(line, &clock_arc_, "the receiver clock offset");
  } else {
    clock_arc_.Stop();
  }
  WriteEpochLines(has_clock, clock);
  satellites_done_ = 0;
  stage_ = count_ > 0 ? Stage::kObservations : Stage::kEpoch;
}

// The epoch record in RINEX: RINEX 2 wraps the satellites at 12 per line and
// puts the clock offset on the first line, RINEX 3 puts it after column 41.
void CompactRinexReader::WriteEpochLines(bool has_clock, std::int64_t clock) {
  line_.clear();
  const std::string_view text = epoch_text_;
  if (major_version_ == 2) {
    // With 30 satellites the first line takes 12, and continuation lines take 12 and 6.
    const std::size_t satellites = (text.size() - kRinex2ListColumn) / kSatelliteWidth;
    const std::size_t first = std::min(satellites, kRinex2SatellitesPerLine);
    line_.append(text.substr(0, kRinex2ListColumn + first * kSatelliteWidth));
    if (has_clock) {
      // Blanks carry the first line out to the clock column even when it holds fewer than 12
      // satellites; the second resize makes room for FormatFixedPoint to write into.
      line_.resize(kRinex2ClockColumn, ' ');
      line_.resize(kRinex2ClockColumn + kRinex2ClockWidth);
      if (!FormatFixedPoint(clock, kRinex2ClockDecimals, kRinex2ClockWidth,
                            line_.data() + kRinex2ClockColumn)) {
        Fail("the receiver clock offset does not fit its field");
      }
    }
    CutTrailingBlanks(&line_);
    line_.push_back('\n');
    for (std::size_t next = first; next < satellites; next += kRinex2SatellitesPerLine) {
      const std::size_t on_line = std::min(satellites - next, kRinex2SatellitesPerLine);
      line_.append(kRinex2ListColumn, ' ');
      AppendLine(&line_, text.substr(kRinex2ListColumn + next * kSatelliteWidth,
                                     on_line * kSatelliteWidth));
    }
  } else {
    line_.append(text.substr(0, kRinex3ListColumn));
    if (has_clock) {
      line_.resize(kRinex3ClockColumn + kRinex3ClockWidth);
      if (!FormatFixedPoint(clock, kRinex3ClockDecimals, kRinex3ClockWidth,
                            line_.data() + kRinex3ClockColumn)) {
        Fail("the receiver clock offset does not fit its field");
      }
    }
    CutTrailingBlanks(&line_);
    line_.push_back('\n');
  }
  out_->Write(line_);
}

std::string_view CompactRinexReader::SatelliteId(int index) const {
  const std::size_t list = major_version_ == 2 ? kRinex2ListColumn : kRinex3ListColumn;
  return std::string_view(epoch_text_)
      .substr(list + static_cast<std::size_t>(index) * kSatelliteWidth, kSatelliteWidth);
}

void CompactRinexReader::ReadObservationLine(std::string_view line) {
  const bool rinex2 = major_version_ == 2;
  const std::string_view id = SatelliteId(satellites_done_);
  // RINEX 2 has one list of observation types for all systems, kept under ' '. RINEX 3 keeps one
  // per system letter, taken from the identifier's first character, and may have zero types for a
  // system.
  const int types = types_.CountFor(rinex2 ? ' ' : id[0]);
  if (types < (rinex2 ? 1 : 0)) {
    Fail("the header gives no observation types for satellite " + std::string(id));
  }
  SatelliteEntry entry;
  SatelliteTrack& track = satellites_.Enter(id, types, &entry);
  if (entry == SatelliteEntry::kRepeated) Fail("satellite " + std::string(id) + " listed twice");

  // The fields, each ended by a blank; the flags' difference after the last.
  values_.resize(static_cast<std::size_t>(types));
  present_.assign(static_cast<std::size_t>(types), false);
  std::size_t at = 0;
  bool ended = false;
  // Fields are split at blanks. Once the line runs out, every later field is empty and its arc is
  // stopped, which is how the trailing blank fields the writer cut come back. With three types,
  // "3&120 5" gives an arc start of 120, a difference of 5 and an empty third field.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    std::string_view field;
    if (!ended) {
      const std::size_t blank = line.find(' ', at);
      ended = blank == line.npos;
      field = line.substr(at, ended ? line.npos : blank - at);
      at = ended ? line.size() : blank + 1;
    }
    DifferenceArc& arc = track.arcs[i];
    if (field.empty()) {
      arc.Stop();
      continue;
    }
    values_[i] = RestoreField(field, &arc, "an observation");
    present_[i] = true;
  }
  // Flags exist only when a blank follows the last field. They are a text difference from the
  // flags of the satellite's previous epoch, and can be no longer than those flags.
  const std::string_view flags = ended ? std::string_view() : line.substr(at);
  if (flags.size() > track.flags.size()) Fail("more flags than observations");
  ApplyTextDifference(flags, &track.flags);

  line_.clear();
  if (rinex2) {
    for (std::size_t first = 0; first < values_.size(); first += kRinex2FieldsPerLine) {
      const std::size_t start = line_.size();
      const std::size_t last = std::min(values_.size(), first + kRinex2FieldsPerLine);
      for (std::size_t i = first; i < last; ++i) AppendObservation(track, i);
      line_.resize(start + TrimTrailingBlanks(std::string_view(line_).substr(start)).size());
      line_.push_back('\n');
    }
  } else {
    line_.append(id);
    for (std::size_t i = 0; i < values_.size(); ++i) AppendObservation(track, i);
    CutTrailingBlanks(&line_);
    line_.push_back('\n');
  }
  out_->Write(line_);
  if (++satellites_done_ == count_) stage_ = Stage::kEpoch;
}

void CompactRinexReader::AppendObservation(const SatelliteTrack& track, std::size_t i) {
  const std::size_t start = line_.size();
  line_.resize(start + kFieldWidth, ' ');
  // A RINEX 2 field without a value stays all blank, flags included, because the writer refuses
  // flags there; a blank RINEX 3 value still gets its two flag characters after kValueWidth
  // blanks.
  if (!present_[i]) {
    // Compact RINEX 1.0 has no flags for a blank observation.
    if (major_version_ == 2) return;
  } else if (!FormatFixedPoint(values_[i], kValueDecimals, kValueWidth, line_.data() + start)) {
    Fail("an observation does not fit its field");
  }
  line_[start + kValueWidth] = track.flags[2 * i];
  line_[start + kValueWidth + 1] = track.flags[2 * i + 1];
}

std::int64_t CompactRinexReader::RestoreField(std::string_view field, DifferenceArc* arc,
                                              const char* what) {
  std::int64_t value = 0;
  // A field holding kArcStartMark starts a new arc. The digits before the mark give its order,
  // from 1 to kLargestDifferenceOrder, and the digits after it give the value itself, which is
  // returned unchanged.
  const std::size_t mark = field.find(kArcStartMark);
  if (mark != field.npos) {
    std::int64_t order = 0;
    if (!ParseInteger(field.substr(0, mark), &order) || order < 1 ||
        order > kLargestDifferenceOrder || !ParseInteger(field.substr(mark + 1), &value)) {
      Fail(std::string("cannot read the start of the arc of ") + what);
    }
    arc->Start(static_cast<int>(order), value);
    return value;
  }
  // Any other field is a difference that the active arc turns back into a value; outside an arc,
  // or beyond 64 bits, it is refused.
  std::int64_t difference = 0;
  if (!ParseInteger(field, &difference)) Fail(std::string("cannot read ") + what);
  if (!arc->active()) Fail(std::string("a difference of ") + what + " outside an arc");
  if (!arc->Restore(difference, &value)) Fail(std::string(what) + " beyond 64 bits");
  return value;
}

void CompactRinexReader::ReadSpecialRecord(std::string_view line) {
  // Records of events other than cycle slips are read by types_ as header lines, so a changed list
  // of observation types holds for later epochs. Cycle-slip records are observation lines and are
  // written without that step.
  if (flag_ != kCycleSlipFlag && !types_.ReadHeaderLine(line)) {
    Fail("cannot read the number of observation types");
  }
  line_.clear();
  AppendLine(&line_, line);
  out_->Write(line_);
  if (--special_records_ == 0) stage_ = Stage::kEpoch;
}

void CompactRinexReader::Fail(const std::string& message) const {
  throw CompressionError("Compact RINEX line " + std::to_string(line_number_) + ": " + message);
}

}  // namespace zodadoz::compression
