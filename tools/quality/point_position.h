// The receiver's position at one epoch from its code ranges alone: the
// ionosphere-free combination where the satellite has L2 code, otherwise L1
// code less the broadcast ionosphere model; a standard troposphere either
// way. Least squares on the position and the receiver clock, unweighted, with
// the satellites above the mask.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "quality/earth_frame.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

struct CodeRange {
  const KTR_EPH_PRN_REC* ephemeris = nullptr;
  double p1 = 0.0;  // m
  double p2 = 0.0;  // m, NaN without L2 code
};

struct PositionFix {
  Vec3 position;
  double clock = 0.0;  // receiver clock offset, m
  double pdop = 0.0;
  int satellites = 0;
};

// None with fewer than four usable satellites or when the solution does not
// settle. `start`: where the iteration starts (the origin will do).
std::optional<PositionFix> SolvePosition(std::uint32_t week, double seconds,
                                         const std::vector<CodeRange>& ranges,
                                         const KTR_IONUTC& ionutc, const Vec3& start,
                                         double mask_deg);

}  // namespace zodadoz::quality
