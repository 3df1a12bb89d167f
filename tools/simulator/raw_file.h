// Assembles the simulated receiver's raw data file: the leading block, the
// survey definition messages, then in time order the observation epochs
// (RANGECMP), ephemerides (RAWEPHEM every 30 s per tracked satellite),
// positions and times (BESTPOS, TIME every minute) and ionosphere and UTC
// parameters (IONUTC every hour). The same options and seed always give the
// same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "codec/byte_writers.h"
#include "codec/message_encoder.h"
#include "gps_calendar/gps_calendar.h"
#include "simulator/equipment.h"
#include "simulator/truth.h"

namespace zodadoz::sim {

struct SimulationOptions {
  calendar::GpsMillis start = 0;
  calendar::GpsMillis duration = 2 * 3600 * 1000;
  calendar::GpsMillis interval = 1000;
  std::uint64_t seed = 1;
  // Spans in which the receiver logs no observation epoch (it keeps
  // tracking); none by default.
  std::vector<LoggingGap> gaps;
};

// 2026-03-01 00:00:00 GPS time.
calendar::GpsMillis DefaultSimulationStart();

// One broadcast data set as the file first carries it.
struct SentEphemeris {
  std::uint8_t prn = 0;
  std::uint32_t ref_week = 0;
  std::uint32_t ref_seconds = 0;
  calendar::GpsMillis first_logged = 0;
  codec::BroadcastEphemeris ephemeris;
};

struct SimulationSummary {
  SurveyFacts survey;
  std::size_t epochs = 0;
  std::size_t frames = 0;
  std::size_t observations = 0;                  // channels over all epochs
  std::vector<calendar::GpsMillis> slip_epochs;  // epochs at which a satellite slipped
  std::vector<SentEphemeris> ephemerides;        // in the order first sent
  SimulationTruth truth;
};

using ByteSink = std::function<void(const codec::Bytes&)>;

// Writes the file through `sink`, piece by piece.
SimulationSummary SimulateRawData(const SimulationOptions& options, const ByteSink& sink);

}  // namespace zodadoz::sim
