#include "simulator/random.h"

#include <cmath>

namespace zodadoz::sim {

double Random::Normal() {
  const double u1 = 1.0 - Uniform();  // in (0, 1]: the logarithm stays finite
  const double u2 = Uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

}  // namespace zodadoz::sim
