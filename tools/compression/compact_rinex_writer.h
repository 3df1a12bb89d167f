// Compact RINEX writer: takes the lines of a RINEX observation file one at a
// time, as a RINEX writer produces them, and passes the Compact RINEX lines
// to a sink (RINEX 2.10/2.11 -> Compact RINEX 1.0, RINEX 3.0x -> 3.0; the
// version line decides). It holds only what the format differences against:
// each satellite's arcs and flags, the clock's arc, the previous epoch line,
// and the epoch being read.
//
// Observations are differenced to the third order; an arc starts again where
// a difference would not fit the value's field. Lines are taken with or
// without their line end and written with "\n". Header lines and the special
// records of event epochs pass unchanged. What the format cannot carry comes
// back from a reader in its one form: lines without trailing blanks, "-0.000"
// as "0.000", a RINEX 2 clock offset on the epoch's first line (taken here
// from whichever line holds it). Text that would come back otherwise is
// refused: values not in C's fixed form, flags beside a blank RINEX 2
// observation.
//
// A compressed file is a chain of sinks, finished in order:
//   FileSink file(path);
//   GzipWriter gzip(&file, kCompactRinexGzip);
//   CompactRinexWriter writer(&gzip, program, date);
//   ... writer.WriteLine(line) for every RINEX line ...
//   writer.Finish(); gzip.Finish(); file.Finish();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "byte_sink.h"
#include "difference_arc.h"
#include "rinex_header_facts.h"
#include "satellite_table.h"

namespace zodadoz::compression {

class CompactRinexWriter {
 public:
  // `program` and `date` fill the "CRINEX PROG / DATE" line (cut to 40 and
  // 20 characters); the caller gives the date so that outputs can be
  // reproduced. `out` must outlive the writer.
  CompactRinexWriter(ByteSink* out, std::string_view program, std::string_view date);

  // Throws CompressionError for a line that does not belong where it stands,
  // naming its line number, and for a sink that fails.
  void WriteLine(std::string_view line);
  // Throws CompressionError when the RINEX text stopped inside its header or
  // inside an epoch. The sink is not finished.
  void Finish();

 private:
  enum class Stage { kVersion, kHeader, kEpoch, kSatelliteList, kObservations, kSpecialRecords };

  void ReadVersionLine(std::string_view line);
  void ReadHeaderLine(std::string_view line);
  void ReadEpochLine(std::string_view line);
  void ReadSatelliteListLine(std::string_view line);
  void ReadObservationLine(std::string_view line);
  void ReadSpecialRecord(std::string_view line);
  // The clock offset field of `line` at `column`, if not blank.
  void TakeClock(std::string_view line, std::size_t column);
  void BeginRecords();
  void EncodeSatellite(std::string_view id, std::string_view record);
  void EndEpoch();
  void WriteEventEpoch();
  [[noreturn]] void Fail(const std::string& message) const;

  ByteSink* out_;
  std::string program_;
  std::string date_;
  Stage stage_ = Stage::kVersion;
  std::uint64_t line_number_ = 0;
  int major_version_ = 0;
  ObservationTypeCounts types_;
  SatelliteTable satellites_;
  DifferenceArc clock_arc_;
  bool start_over_ = true;
  std::string previous_epoch_;

  // The epoch being read.
  int flag_ = 0;
  int count_ = 0;
  bool has_clock_ = false;
  std::int64_t clock_ = 0;
  std::string epoch_text_;
  int satellites_listed_ = 0;
  int satellites_done_ = 0;
  int lines_per_satellite_ = 1;
  int record_lines_ = 0;
  int special_records_ = 0;
  std::string record_;
  std::string body_;
  std::string flags_;
  std::string line_;
};

}  // namespace zodadoz::compression
