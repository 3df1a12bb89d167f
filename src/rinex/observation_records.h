// The records of the RINEX 2.10 observation file: an epoch line, then one
// line (or more) of observations per satellite.
#pragma once

#include "base/output_file.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Writes every epoch of the store with the types the header announced (the
// observation types of `bestpos`, D1 only when the site facts ask for it),
// the receiver clock offset removed when they ask for that.
void WriteObservationRecords(const KTR_OBS* obs_store, const KTR_SITE_INFO& site,
                             const KTR_BESTPOS& bestpos, OutputFile* file);

// RINEX signal strength digit 0..9 of a C/No in dB-Hz.
inline int SignalStrengthDigit(float cn0) {
  const double x = cn0;
  if (x == 0.0) return 0;
  if (x <= 30.0) return 1;
  // Here the value lies between 1 and 10, where truncation is the floor.
  if (x < 50.0) return static_cast<int>((x - 30.0) * 0.45 + 1.0);
  return 9;
}

}  // namespace zodadoz
