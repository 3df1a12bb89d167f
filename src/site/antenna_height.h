// Antenna measurement methods and the reduction of a measured antenna height
// to the RINEX north/east/height offsets.
#pragma once

#include <cstddef>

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
int ParseMeasurementItem(const char* value, AntennaMeasurement* measurement);
int GetMeasurementName(const char* antenna_list, const char* antenna_type, char code, char* result,
                       std::size_t result_size);
int ReduceAntennaHeight(const char* antenna_list, const char* antenna_type, const char* method_name,
                        double height, double* north, double* east, double* up);

// The antenna offsets both the RINEX header and the report print: zero without
// a height, the measured height without type or method, otherwise the
// reduction (falling back, with "Warning: could not convert antenna height to
// NEH\n", to the measured height). Stores them in bestpos->antenna_delta_*.
void ComputeAntennaOffsets(const KTR_SITE_INFO& site, const char* antenna_list,
                           KTR_BESTPOS* bestpos);

}  // namespace zodadoz
