// Broadcast ephemerides of the simulated satellites: every two hours each
// satellite starts sending a new data set (new IODC and IODE) whose
// reference time is the end of its two-hour sending period, fit for four
// hours; every parameter is a whole number of broadcast steps.
#pragma once

#include <cstdint>

#include "codec/message_encoder.h"
#include "gps_calendar/gps_calendar.h"
#include "simulator/constellation.h"

namespace zodadoz::sim {

inline constexpr calendar::GpsMillis kDataSetMillis = 2 * 3600 * 1000;

// Reference time of the data set sent at `time`: the next two-hour mark.
calendar::GpsMillis DataSetReference(calendar::GpsMillis time);

// The data set of `satellite` whose reference time is `reference`; the
// satellite's true orbit and clock are referred to `start`.
codec::BroadcastEphemeris MakeBroadcastEphemeris(const SimSatellite& satellite,
                                                 calendar::GpsMillis start,
                                                 calendar::GpsMillis reference);

// Hand-over words of the subframes 1 to 3 that the receiver had collected
// when it logged them at `logged`: those of the last frame completed by then
// (subframe 3 ends 18 s into each 30-s frame).
std::array<codec::HandOverWord, 3> CollectedHandOverWords(calendar::GpsMillis logged,
                                                          std::uint8_t anti_spoof_flag);

}  // namespace zodadoz::sim
