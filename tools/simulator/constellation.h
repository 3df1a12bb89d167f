// A GPS constellation of our own making: 31 satellites in six orbital planes
// 60 degrees apart, inclined about 55 degrees, half-sidereal-day orbits, each
// with its own clock and group delay. The seed varies the slot phases, the
// small orbit and clock terms, the PRN assignment and which PRN is missing.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/orbit.h"
#include "simulator/random.h"

namespace zodadoz::sim {

struct SimSatellite {
  std::uint8_t prn = 0;
  // The true orbit, referred to the start of the simulation.
  KeplerOrbit orbit;
  // The true clock: offset (s) at the start of the simulation and its drift.
  double clock_offset = 0.0;
  double clock_drift = 0.0;  // s/s
  double tgd = 0.0;          // s, L1-L2 group delay
  std::uint8_t sv_health = 0;
  std::uint8_t ura_index = 0;
  std::uint16_t iodc_offset = 0;  // issue-of-data counter of the satellite
};

// Satellites sorted by PRN. `start_seconds_of_week` is the seconds of week of
// the simulation start, the reference epoch of every true orbit.
std::vector<SimSatellite> MakeConstellation(Random* random, double start_seconds_of_week);

// `value` rounded to a whole number of `step`s, so that it passes through
// the broadcast scale factors unchanged.
double Quantize(double value, double step);
// An angle (rad) rounded to whole steps of the semicircle scale.
double QuantizeSemicircles(double radians, double step);

}  // namespace zodadoz::sim
