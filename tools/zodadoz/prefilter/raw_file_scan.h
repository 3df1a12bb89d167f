// What a raw data file holds at its frame level, for messages a person can
// act on when the library cannot convert it or drops part of it: a file
// compressed by mistake, no observation frames, the first damaged frame, a
// last frame cut off by the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gps_calendar/gps_calendar.h"

namespace zodadoz::cli {

struct RawFileScan {
  std::size_t size = 0;
  // "gzip" or "zstd" when the file starts with their magic number.
  std::optional<std::string> compression;
  std::size_t corrupt_frames = 0;  // CRC or length faults
  std::optional<std::size_t> first_corrupt_offset;
  std::size_t stray_bytes = 0;  // outside any frame, after the leading block
  std::optional<std::size_t> first_stray_offset;
  std::size_t truncated_tail = 0;  // bytes of a frame cut off by the end
  std::size_t observation_frames = 0;
  std::optional<calendar::GpsMillis> first_epoch;
  std::optional<calendar::GpsMillis> last_epoch;
};

RawFileScan ScanRawData(const std::uint8_t* data, std::size_t size);

// False with `error` set when the file cannot be read.
bool ScanRawFile(const std::string& path, RawFileScan* scan, std::string* error);

// "corrupt frame at byte 1234 (3 in all); --skip-corrupt drops damaged
// frames", or empty for a file without damage.
std::string DescribeDamage(const RawFileScan& scan);

// "no observations: the file is empty" (or gzip-compressed, or without
// observation frames); empty when the frames do not explain it.
std::string DescribeMissingObservations(const RawFileScan& scan);

}  // namespace zodadoz::cli
