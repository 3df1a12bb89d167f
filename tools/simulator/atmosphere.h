// Signal delays through the atmosphere: the broadcast (Klobuchar) model of
// the ionosphere, used by the simulator as the true ionosphere so that its
// IONUTC message describes the data, and a simple troposphere.
#pragma once

#include <array>

#include "simulator/geodesy.h"

namespace zodadoz::sim {

struct IonosphereModel {
  std::array<double, 4> alpha{};  // s, s/semicircle, ...
  std::array<double, 4> beta{};   // s, s/semicircle, ...
};

// A mid-latitude ionosphere of moderate activity.
IonosphereModel TypicalIonosphere();

// L1 ionospheric delay in metres for a signal arriving at `site` from the
// given direction at `seconds_of_week`.
double IonosphereDelayL1(const IonosphereModel& model, const Geodetic& site, const LookAngles& look,
                         double seconds_of_week);

// Tropospheric delay in metres (the same on both frequencies).
double TroposphereDelay(const Geodetic& site, double elevation);

}  // namespace zodadoz::sim
