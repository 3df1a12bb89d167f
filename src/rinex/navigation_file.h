// The RINEX 2.10 GPS navigation file: its header and one eight-line record
// per ephemeris.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// The header: version, program, the ionosphere and UTC parameters when the
// receiver sent them, and the leap seconds (warned about when unknown).
void WriteNavigationHeader(const KTR_SITE_INFO& site, const KTR_IONUTC& ionutc, OutputFile* file,
                           const LogSink& log);

// Every ephemeris of the store, PRN by PRN in arrival order.
void WriteNavigationRecords(const KTR_EPH* eph_store, OutputFile* file);

// User range accuracy in metres of a URA index.
double UraMetres(std::uint8_t ura_index);

}  // namespace zodadoz
