// The header of a RINEX 3.04 GPS observation file: every line the format
// requires of a GPS-only file, describing the epochs of one file only (first
// and last epoch, satellites, counts per code).
#pragma once

#include "byte_sink.h"
#include "observation_codes.h"
#include "observation_records.h"
#include "rinex3_source.h"

namespace zodadoz::rinex3 {

void WriteObservationHeader(const Rinex3Source& source, const ObservationCodes& codes,
                            EpochSpan span, const SpanCounts& counts, compression::ByteSink* out);

// The header and the records of `span`.
void WriteObservationFile(const Rinex3Source& source, EpochSpan span, compression::ByteSink* out);

}  // namespace zodadoz::rinex3
