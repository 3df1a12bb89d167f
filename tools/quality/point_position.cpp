/*
 * Locates each satellite that has an ephemeris and L1 code at its transmit time, then iterates a
 * linearised least-squares solve for position and receiver clock from the given start. Each round
 * rebuilds the local frame, models every range with earth rotation, adds the mask and atmosphere
 * once the estimate is near the ground, and solves the 4×4 normal equations by Gauss-Jordan
 * inversion.
 */
#include "quality/point_position.h"

#include <array>
#include <cmath>

#include "codec/gps_signal.h"
#include "quality/broadcast_ionosphere.h"
#include "quality/broadcast_orbit.h"
#include "quality/look_angles.h"
#include "quality/troposphere.h"

namespace zodadoz::quality {

namespace {

constexpr double kC = codec::kSpeedOfLight;
constexpr double kGamma =
    (codec::kL1Frequency / codec::kL2Frequency) * (codec::kL1Frequency / codec::kL2Frequency);
constexpr int kMaxIterations = 20;
constexpr double kSettled = 1e-4;  // m
// Below this distance from the earth's centre the estimate is no position on
// the ground yet: no elevation mask nor atmosphere applies.
constexpr double kNearGround = 6.0e6;  // m

using Matrix4 = std::array<std::array<double, 4>, 4>;

// Inverse by Gauss-Jordan with partial pivoting; false when singular.
bool Invert(Matrix4 a, Matrix4* inverse) {
  // Works on a copy of a, so the caller's normal matrix is untouched. Every row swap and scaling
  // is also applied to b, which turns b from the identity into the inverse.
  Matrix4& b = *inverse;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) b[i][j] = i == j ? 1.0 : 0.0;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-12) return false;
    std::swap(a[pivot], a[col]);
    std::swap(b[pivot], b[col]);
    const double d = a[col][col];
    for (int j = 0; j < 4; ++j) {
      a[col][j] /= d;
      b[col][j] /= d;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      for (int j = 0; j < 4; ++j) {
        a[r][j] -= f * a[col][j];
        b[r][j] -= f * b[col][j];
      }
    }
  }
  return true;
}

struct Satellite {
  SatelliteState state;
  double range = 0.0;  // corrected for the satellite clock (and the group delay for L1 alone)
  bool ionosphere_free = false;
};

// The satellite at the time it sent the signal received at `seconds`.
Satellite Locate(const CodeRange& r, std::uint32_t week, double seconds) {
  const KTR_EPH_PRN_REC& eph = *r.ephemeris;
  // The signal left p1/c seconds before reception. The satellite clock offset, evaluated at that
  // first guess, refines the transmit time before the state is evaluated again.
  double transmit = seconds - r.p1 / kC;
  transmit -= EvaluateBroadcast(eph, week, transmit).clock;
  Satellite s;
  s.state = EvaluateBroadcast(eph, week, transmit);
  s.ionosphere_free = !std::isnan(r.p2);
  if (s.ionosphere_free) {
    // (γP1 − P2)/(γ − 1) cancels the first-order ionosphere, and adding c times the satellite
    // clock removes its offset. With L1 alone, the broadcast group delay tgd is taken off that
    // clock.
    s.range = (kGamma * r.p1 - r.p2) / (kGamma - 1.0) + kC * s.state.clock;
  } else {
    s.range = r.p1 + kC * (s.state.clock - eph.tgd);
  }
  return s;
}

// The satellite's position turned with the earth while the signal flew.
Vec3 EarthTurned(const Vec3& p, double flight) {
  // Rotates about the z axis by the angle the earth turns during the flight time.
  const double angle = codec::kEarthRotationRate * flight;
  return {std::cos(angle) * p.x + std::sin(angle) * p.y,
          -std::sin(angle) * p.x + std::cos(angle) * p.y, p.z};
}

}  // namespace

std::optional<PositionFix> SolvePosition(std::uint32_t week, double seconds,
                                         const std::vector<CodeRange>& ranges,
                                         const KTR_IONUTC& ionutc, const Vec3& start,
                                         double mask_deg) {
  std::vector<Satellite> satellites;
  satellites.reserve(ranges.size());
  for (const CodeRange& r : ranges) {
    if (r.ephemeris != nullptr && !std::isnan(r.p1)) {
      satellites.push_back(Locate(r, week, seconds));
    }
  }
  Vec3 x = start;
  double clock = 0.0;
  const double mask = mask_deg * M_PI / 180.0;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    const bool grounded = Norm(x) > kNearGround;
    const LocalFrame frame(x);
    const double zenith_delay = grounded ? TroposphereZenithDelay(frame.geodetic()) : 0.0;
    Matrix4 normal{};
    std::array<double, 4> right{};
    int used = 0;
    for (const Satellite& s : satellites) {
      // The flight time comes from the distance to the current estimate.
      Vec3 p = EarthTurned(s.state.position, Norm(s.state.position - x) / kC);
      const double geometric = Norm(p - x);
      double modelled = geometric + clock;
      if (grounded) {
        const LookAngles look = frame.Look(p);
        if (look.elevation < mask) continue;
        modelled += zenith_delay * TroposphereMapping(look.elevation);
        if (!s.ionosphere_free && ionutc.ionutc_valid != 0) {
          modelled += BroadcastIonosphereDelay(ionutc, frame.geodetic(), look, seconds);
        }
      }
      // h is the unit vector from the satellite to the receiver, which is the derivative of the
      // range by the receiver coordinates; the 1 is the clock term, in metres.
      const std::array<double, 4> h = {(x.x - p.x) / geometric, (x.y - p.y) / geometric,
                                       (x.z - p.z) / geometric, 1.0};
      const double residual = s.range - modelled;
      // Accumulates HᵀH and Hᵀ·residual directly, so no design matrix is stored.
      for (int i = 0; i < 4; ++i) {
        right[i] += h[i] * residual;
        for (int j = 0; j < 4; ++j) normal[i][j] += h[i] * h[j];
      }
      ++used;
    }
    // The mask can drop satellites, so the solve can fail even when four or more were located.
    if (used < 4) return std::nullopt;
    Matrix4 covariance;
    if (!Invert(normal, &covariance)) return std::nullopt;
    std::array<double, 4> dx{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) dx[i] += covariance[i][j] * right[j];
    x = x + Vec3{dx[0], dx[1], dx[2]};
    clock += dx[3];
    // A settled step counts only while the estimate is grounded, so an estimate still near the
    // origin never returns as a fix.
    if (std::sqrt(dx[0] * dx[0] + dx[1] * dx[1] + dx[2] * dx[2]) < kSettled && grounded) {
      PositionFix fix;
      fix.position = x;
      fix.clock = clock;
      // PDOP is the root of the trace of the position block of (HᵀH)⁻¹ from this last round.
      fix.pdop = std::sqrt(covariance[0][0] + covariance[1][1] + covariance[2][2]);
      fix.satellites = used;
      return fix;
    }
  }
  return std::nullopt;
}

}  // namespace zodadoz::quality
