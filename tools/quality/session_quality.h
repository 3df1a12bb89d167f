// The quality check of one decoded session: every figure, per satellite and
// for the session, and the per-epoch and per-observation values the page
// plots. A figure that cannot be computed is empty, never made up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quality/earth_frame.h"
#include "quality/epoch_statistics.h"
#include "quality/signal_strength.h"
#include "quality/visibility.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

inline constexpr double kDefaultMaskDeg = 10.0;

struct QualityOptions {
  double mask_deg = kDefaultMaskDeg;
  // Where the satellites are seen from; none: the first single-point fix.
  std::optional<Vec3> position;
};

struct SatelliteQuality {
  int prn = 0;
  std::size_t epochs = 0;  // epochs with an observation of the satellite
  Visibility visibility;
  std::optional<double> mp1_rms;
  std::optional<double> mp2_rms;
  std::size_t slips_reported = 0;
  std::size_t slips_detected = 0;
  std::optional<double> l1_snr_mean;
  std::optional<double> l2_snr_mean;
  std::optional<double> max_elevation;  // degrees, over the session
};

// One observation as the page draws it; NaN where a value is missing.
struct ObservationPoint {
  std::uint32_t epoch = 0;
  std::uint8_t prn = 0;
  bool slip_reported = false;
  bool slip_detected = false;
  float elevation = 0.0f;  // degrees
  float azimuth = 0.0f;    // degrees
  float cn0_l1 = 0.0f;     // dB-Hz
  float cn0_l2 = 0.0f;
  float mp1 = 0.0f;  // m
  float mp2 = 0.0f;
};

struct EpochPoint {
  double time = 0.0;  // seconds since the start of GPS week 0
  int satellites = 0;
  float pdop = 0.0f;  // NaN without a fix
};

struct SessionQuality {
  EpochStatistics epochs;
  double mask_deg = kDefaultMaskDeg;
  std::optional<Vec3> reference;      // the position the satellites were seen from
  Visibility observations;            // above the mask, all satellites
  std::size_t observation_count = 0;  // every observation of every satellite
  std::optional<int> satellites_min;
  std::optional<double> satellites_mean;
  std::optional<int> satellites_max;
  std::optional<double> mp1_rms;
  std::optional<double> mp2_rms;
  std::size_t slips_reported = 0;
  std::size_t slips_detected = 0;
  std::size_t slips = 0;  // observations with a slip reported, found or both
  std::optional<double> observations_per_slip;
  SignalStrength snr;
  std::size_t position_fixes = 0;
  std::optional<Vec3> position_mean;
  std::optional<double> position_rms_3d;
  std::optional<double> position_offset;  // from `reference`
  std::optional<double> pdop_mean;
  std::optional<double> pdop_max;
  std::vector<SatelliteQuality> satellites;  // ascending PRN, observed satellites only
  std::vector<EpochPoint> epoch_points;
  std::vector<ObservationPoint> points;  // epoch order
};

SessionQuality CheckSession(const KTR_OBS& obs_store, const KTR_EPH& eph_store,
                            const KTR_IONUTC& ionutc, const QualityOptions& options);

}  // namespace zodadoz::quality
