// The RINEX 3.04 GPS navigation file: a header with the ionosphere and UTC
// parameters of IONUTC and the leap seconds, then one eight-line record per
// ephemeris with the values of the RINEX 2.10 file.
#pragma once

#include <cstdint>

#include "byte_sink.h"
#include "rinex3_source.h"

namespace zodadoz::rinex3 {

void WriteNavigationHeader(const Rinex3Source& source, compression::ByteSink* out);

// The ephemerides of the store, PRN by PRN in arrival order; with
// `serial_end`, only those that arrived before it (their serial is lower).
void WriteNavigationRecords(const KTR_EPH& eph_store, std::uint32_t serial_end,
                            compression::ByteSink* out);

void WriteNavigationFile(const Rinex3Source& source, compression::ByteSink* out);

}  // namespace zodadoz::rinex3
