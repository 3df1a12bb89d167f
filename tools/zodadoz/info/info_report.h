// What `zodadoz info` tells about a decoded raw data file, gathered from the
// records and stores the library filled, and its two printed forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zodadoz/zodadoz.h"

namespace zodadoz::cli {

struct SatelliteFacts {
  int prn = 0;
  int l1_code = 0;
  int l1_phase = 0;  // resolved phases
  int l1_slips = 0;
  int l2_code = 0;
  int l2_phase = 0;
  int l2_slips = 0;
  int health = 0;  // 0 no ephemeris found, 1 healthy, 2 unhealthy in some epoch
  int ephemerides = 0;
};

struct EpochFacts {
  std::int64_t week = 0;  // corrected past the 1024-week rollover
  double seconds = 0.0;
};

struct RawFileFacts {
  std::string file;
  std::uint64_t size = 0;
  EpochFacts first;
  EpochFacts last;
  double span = 0.0;  // s
  int epochs = 0;
  std::optional<double> interval;  // s
  int min_satellites = 0;
  int max_satellites = 0;
  std::vector<SatelliteFacts> satellites;
  std::vector<std::string> observation_types;
  std::optional<std::string> receiver_type, receiver_number, receiver_version;
  std::optional<std::string> antenna_type, antenna_number, antenna_measurement;
  std::optional<double> antenna_height;
  std::optional<std::string> marker_name, marker_number, observer, agency;
  std::string session;
  int elevation_mask = 0;
  std::optional<std::array<double, 3>> approx_position;    // ECEF, m
  std::optional<std::array<double, 3>> geodetic_position;  // deg, deg, m (ellipsoid)
  std::optional<int> leap_seconds;
  bool anti_spoofing = false;
  int ephemeris_total = 0;
};

RawFileFacts CollectFacts(const std::string& file, std::uint64_t size, const KTR_SITE_INFO& site,
                          const KTR_BESTPOS& bestpos, const KTR_OBS_INFO& obs_info,
                          const KTR_EPH& eph_store);

std::string FormatFactsText(const RawFileFacts& facts);
std::string FormatFactsJson(const RawFileFacts& facts);

}  // namespace zodadoz::cli
