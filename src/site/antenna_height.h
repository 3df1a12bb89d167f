// Antenna measurement methods and the reduction of a measured antenna height
// to the RINEX north/east/height offsets.
#pragma once

#include <cstddef>

#include "base/diagnostics.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

struct AntennaMeasurement {
  char* japanese_name;
  char* english_name;
  char code;
  double radius;
  double vertical;
};

void ClearMeasurement(AntennaMeasurement* measurement);
void FreeMeasurement(AntennaMeasurement* measurement);
// Parses an item value "japanese name,english name,code,radius,vertical"
// into `measurement` (whose names the caller frees with FreeMeasurement).
// False when it has fewer fields or a name cannot be copied (logged).
bool ParseMeasurementItem(const char* value, AntennaMeasurement* measurement, const LogSink& log);
// The English name of the antenna's measurement method with this code.
bool GetMeasurementName(const char* antenna_list, const char* antenna_type, char code, char* result,
                        std::size_t result_size, const LogSink& log);
// The RINEX offsets of an antenna measured to `height` by the named method.
// False when the method is not found or its dimensions do not fit the
// height (logged).
bool ReduceAntennaHeight(const char* antenna_list, const char* antenna_type,
                         const char* method_name, double height, double* north, double* east,
                         double* up, const LogSink& log);

// The antenna offsets both the RINEX header and the report print: zero without
// a height, the measured height without type or method, otherwise the
// reduction (falling back, with "Warning: could not convert antenna height to
// NEH\n", to the measured height). Stores them in bestpos->antenna_delta_*.
void ComputeAntennaOffsets(const KTR_SITE_INFO& site, const char* antenna_list,
                           KTR_BESTPOS* bestpos, const LogSink& log);

}  // namespace zodadoz
