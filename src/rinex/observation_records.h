#pragma once

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Writes every epoch of the store; always 0.
int WriteObservationRecords(const KTR_OBS* obs_store);

// RINEX signal strength digit 0..9 of a C/No in dB-Hz.
int SignalStrengthDigit(float cn0);

}  // namespace zodadoz
