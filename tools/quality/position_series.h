// Single-point positions at every epoch of the session and what they say
// together: the mean, the 3D RMS scatter about it, the offset of the mean
// from a reference position, and the PDOP's mean and largest value.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "quality/earth_frame.h"
#include "quality/ephemeris_in_force.h"
#include "quality/point_position.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

// Fixes are made every 30 s of the session (at every epoch of slower data):
// thousands a day are plenty for the statistics, and a fix at every 1-s
// epoch would take longer than the whole conversion.
inline constexpr double kFixSeconds = 30.0;

// The fix of each epoch of the store (none where it cannot be computed or
// none is made).
std::vector<std::optional<PositionFix>> SolveEpochs(const KTR_OBS& obs_store,
                                                    const EphemerisInForce& ephemerides,
                                                    const KTR_IONUTC& ionutc, const Vec3& start,
                                                    double mask_deg);

// The first fix of the session, seen from nowhere in particular: where the
// satellites are looked at from when no position is known.
std::optional<PositionFix> FirstFix(const KTR_OBS& obs_store, const EphemerisInForce& ephemerides,
                                    const KTR_IONUTC& ionutc, double mask_deg);

struct PositionSummary {
  std::size_t fixes = 0;
  std::optional<Vec3> mean;
  std::optional<double> rms_3d;
  std::optional<double> offset;
  std::optional<double> pdop_mean;
  std::optional<double> pdop_max;
};

PositionSummary SummarisePositions(const std::vector<std::optional<PositionFix>>& fixes,
                                   const std::optional<Vec3>& reference);

}  // namespace zodadoz::quality
