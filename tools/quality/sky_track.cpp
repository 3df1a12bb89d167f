#include "quality/sky_track.h"

#include <cmath>
#include <limits>

#include "quality/broadcast_orbit.h"
#include "quality/satellite_series.h"

namespace zodadoz::quality {

namespace {

constexpr double kRadiansToDegrees = 180.0 / M_PI;
// A satellite's signal travels about this long to the ground; the look
// angles are those of where it was when it sent the epoch's signal.
constexpr double kTypicalTravelSeconds = 0.075;
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

SkyPosition Place(int prn, const KTR_OBS_EPOCH& epoch, const EphemerisInForce& ephemerides,
                  const LocalFrame& frame) {
  const KTR_EPH_PRN_REC* eph =
      ephemerides.Find(static_cast<std::uint8_t>(prn), epoch.gps_week, epoch.gps_seconds);
  if (eph == nullptr) return {kNone, kNone};
  const SatelliteState state =
      EvaluateBroadcast(*eph, epoch.gps_week, epoch.gps_seconds - kTypicalTravelSeconds);
  const LookAngles look = frame.Look(state.position);
  return {static_cast<float>(look.elevation * kRadiansToDegrees),
          static_cast<float>(look.azimuth * kRadiansToDegrees)};
}

// Azimuths interpolated the short way round.
float Between(float a, float b, double f, bool angle) {
  double d = static_cast<double>(b) - a;
  if (angle && d > 180.0) d -= 360.0;
  if (angle && d < -180.0) d += 360.0;
  double v = a + f * d;
  if (angle && v < 0.0) v += 360.0;
  if (angle && v >= 360.0) v -= 360.0;
  return static_cast<float>(v);
}

}  // namespace

std::vector<SkyEpoch> ComputeSkyTrack(const KTR_OBS& obs_store, const EphemerisInForce& ephemerides,
                                      const LocalFrame& frame) {
  const std::uint32_t n = obs_store.epoch_count;
  std::vector<SkyEpoch> sky(n);
  if (n == 0) return sky;
  std::vector<double> times(n);
  for (std::uint32_t i = 0; i < n; ++i) times[i] = EpochTime(obs_store.epochs[i]);
  // Knots: the first and last epochs and each epoch at least 30 s after the
  // previous knot or following a step back in time.
  std::vector<std::uint32_t> knots = {0};
  for (std::uint32_t i = 1; i < n; ++i) {
    const double since = times[i] - times[knots.back()];
    if (since >= kSkyKnotSeconds || since <= 0.0 || i + 1 == n || times[i] <= times[i - 1]) {
      knots.push_back(i);
    }
  }
  for (std::uint32_t k : knots) {
    for (int prn = 0; prn < codec::kPrnTableSize; ++prn) {
      sky[k][prn] = prn == 0 ? SkyPosition{kNone, kNone}
                             : Place(prn, obs_store.epochs[k], ephemerides, frame);
    }
  }
  for (std::size_t j = 0; j + 1 < knots.size(); ++j) {
    const std::uint32_t a = knots[j];
    const std::uint32_t b = knots[j + 1];
    const double span = times[b] - times[a];
    for (int prn = 0; prn < codec::kPrnTableSize; ++prn) {
      const SkyPosition& pa = sky[a][prn];
      const SkyPosition& pb = sky[b][prn];
      const bool both = !std::isnan(pa.elevation) && !std::isnan(pb.elevation) && span > 0.0;
      // No ephemeris at either knot: none between them either, as none is
      // in force for less than the knots' spacing.
      const bool neither = std::isnan(pa.elevation) && std::isnan(pb.elevation) && span > 0.0 &&
                           span <= kSkyKnotSeconds;
      for (std::uint32_t i = a + 1; i < b; ++i) {
        if (prn == 0 || neither) {
          sky[i][prn] = {kNone, kNone};
        } else if (both) {
          const double f = (times[i] - times[a]) / span;
          sky[i][prn] = {Between(pa.elevation, pb.elevation, f, false),
                         Between(pa.azimuth, pb.azimuth, f, true)};
        } else {
          sky[i][prn] = Place(prn, obs_store.epochs[i], ephemerides, frame);
        }
      }
    }
  }
  return sky;
}

}  // namespace zodadoz::quality
