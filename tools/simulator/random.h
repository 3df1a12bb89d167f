// The simulator's random numbers: a 64-bit Mersenne Twister, whose sequence
// the C++ standard fixes, with our own conversions to uniform and normal
// deviates so that a seed gives the same file with every compiler.
#pragma once

#include <cstdint>
#include <random>

namespace zodadoz::sim {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
  // Uniform whole number in [low, high].
  std::int64_t Integer(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(engine_() % span);
  }
  // Standard normal deviate (Box-Muller).
  double Normal();

 private:
  std::mt19937_64 engine_;
};

}  // namespace zodadoz::sim
