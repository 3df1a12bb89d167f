// Compact RINEX reader: takes the lines of a Compact RINEX 1.0 or 3.0 file one
// at a time and passes the RINEX observation text it stands for to a sink,
// line by line. Every line comes back without trailing blanks, as the
// published decompressor gives them: the format keeps none in epoch and
// observation lines, so a restored file equals the original line for line
// once the original's trailing blanks are cut. Values are printed in the C
// form ("0.500", "-0.500"), a RINEX 2 clock offset in columns 69-80 of an
// epoch's first line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_sink.h"
#include "difference_arc.h"
#include "rinex_header_facts.h"
#include "satellite_table.h"

namespace zodadoz::compression {

class CompactRinexReader {
 public:
  // `out` must outlive the reader.
  explicit CompactRinexReader(ByteSink* out);

  // Throws CompressionError for a line that cannot stand where it does,
  // naming its line number, and for a sink that fails.
  void ReadLine(std::string_view line);
  // Throws CompressionError when the text stopped inside its header or an
  // epoch. The sink is not finished.
  void Finish();

 private:
  enum class Stage {
    kCrinexVersion,
    kCrinexProgram,
    kHeader,
    kEpoch,
    kClock,
    kObservations,
    kSpecialRecords
  };

  void ReadCrinexVersion(std::string_view line);
  void ReadHeaderLine(std::string_view line);
  void ReadEpochLine(std::string_view line);
  void ReadClockLine(std::string_view line);
  void ReadObservationLine(std::string_view line);
  void ReadSpecialRecord(std::string_view line);
  void WriteEventEpoch();
  void WriteEpochLines(bool has_clock, std::int64_t clock);
  void AppendObservation(const SatelliteTrack& track, std::size_t index);
  std::int64_t RestoreField(std::string_view field, DifferenceArc* arc, const char* what);
  std::string_view SatelliteId(int index) const;
  [[noreturn]] void Fail(const std::string& message) const;

  ByteSink* out_;
  Stage stage_ = Stage::kCrinexVersion;
  std::uint64_t line_number_ = 0;
  int crinex_major_ = 0;
  int major_version_ = 0;
  ObservationTypeCounts types_;
  SatelliteTable satellites_;
  DifferenceArc clock_arc_;
  bool must_start_over_ = true;
  // The epoch line as Compact RINEX keeps it: the record without its clock,
  // the satellites appended.
  std::string epoch_text_;

  // The epoch being read.
  int flag_ = 0;
  int count_ = 0;
  int satellites_done_ = 0;
  int special_records_ = 0;
  std::vector<std::int64_t> values_;
  std::vector<char> present_;
  std::string line_;
};

}  // namespace zodadoz::compression
