// The RINEX 2.10 GPS navigation file: its header and one eight-line record
// per ephemeris.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "format/line_buffer.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// The header: version, program, the ionosphere and UTC parameters when the
// receiver sent them, and the leap seconds (warned about when unknown).
void WriteNavigationHeader(const KTR_SITE_INFO& site, const KTR_IONUTC& ionutc, OutputFile* file,
                           const LogSink& log);

// Every ephemeris of the store, PRN by PRN in arrival order.
void WriteNavigationRecords(const KTR_EPH* eph_store, OutputFile* file);

// The UTC reference time as a whole number of seconds; a value outside the
// range of the field is clamped rather than left undefined.
long long UtcReferenceSeconds(double seconds);

// The UTC reference week as written: a week of 0 means the receiver sent
// none and stays 0; others are widened like every week.
std::int64_t UtcReferenceWeek(std::uint16_t utc_week);

// Blanks before the four values of a broadcast orbit line in RINEX 2.
inline constexpr int kRinex2OrbitIndent = 3;

// The seven broadcast orbit lines of an ephemeris, each value D19.12 after
// `indent` blanks.
void AppendBroadcastOrbitLines(LineBuffer& line, const KTR_EPH_PRN_REC& rec, int indent);

// User range accuracy in metres of a URA index.
double UraMetres(std::uint8_t ura_index);

}  // namespace zodadoz
