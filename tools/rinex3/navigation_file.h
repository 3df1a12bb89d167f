// The RINEX 3.04 GPS navigation file: a header with the ionosphere and UTC
// parameters of IONUTC and the leap seconds, then one eight-line record per
// ephemeris with the values of the RINEX 2.10 file.
#pragma once

#include <cstdint>
#include <functional>

#include "byte_sink.h"
#include "rinex3_source.h"

namespace zodadoz::rinex3 {

void WriteNavigationHeader(const Rinex3Source& source, compression::ByteSink* out);

// Which ephemerides a file carries.
using EphemerisFilter = std::function<bool(const KTR_EPH_PRN_REC&)>;

// The ephemerides of the store that `keep` accepts (every one without it),
// PRN by PRN in arrival order.
void WriteNavigationRecords(const KTR_EPH& eph_store, const EphemerisFilter& keep,
                            compression::ByteSink* out);

void WriteNavigationFile(const Rinex3Source& source, const EphemerisFilter& keep,
                         compression::ByteSink* out);

// Accepts the ephemerides whose curve fit interval, centred on their
// reference time, overlaps the GPS times [start, end) (seconds since the GPS
// epoch, weeks widened).
EphemerisFilter ApplyingBetween(double start, double end);

}  // namespace zodadoz::rinex3
