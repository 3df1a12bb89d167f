// The receiver of the simulation: which satellites it tracks from the site,
// on which channels, since when (lock times, cycle slips), and what each
// channel measures: pseudorange, carrier phase and Doppler on L1 C/A and
// L2 P(Y), computed from the geometry, the clocks and the atmosphere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/message_encoder.h"
#include "gps_calendar/gps_calendar.h"
#include "simulator/atmosphere.h"
#include "simulator/constellation.h"
#include "simulator/truth.h"

namespace zodadoz::sim {

struct ReceiverSetup {
  Geodetic site;
  double elevation_mask_deg = 10.0;
  std::size_t max_satellites = 16;  // two channels each, within a message's 33
  double clock_offset = 0.0;        // s, at the start of the simulation
  double clock_drift = 0.0;         // s/s
};

// The path of one signal: range from the satellite at transmission to the
// receiver at reception (the earth's rotation during the flight included),
// the satellite clock offset at transmission (relativistic term included) and
// the direction the signal came from.
struct SignalPath {
  double range = 0.0;            // m
  double satellite_clock = 0.0;  // s
  LookAngles look;
};

SignalPath TraceSignal(const SimSatellite& satellite, const Geodetic& site, const Vec3& site_ecef,
                       double reception_time);

struct SlipEvent {
  calendar::GpsMillis time = 0;
  double selector = 0.0;  // which of the tracked satellites, as a fraction
  bool l2_only = false;
  int l1_jump = 0;  // cycles
  int l2_jump = 0;
};

class ReceiverSimulator {
 public:
  ReceiverSimulator(const std::vector<SimSatellite>& satellites, const ReceiverSetup& setup,
                    const IonosphereModel& ionosphere, calendar::GpsMillis start,
                    calendar::GpsMillis end, Random* random);

  // The channels of the epoch at `time`, in channel order. Epochs come in
  // increasing time.
  std::vector<codec::RangeCmpObservation> Observe(calendar::GpsMillis time);

  // Satellites (indexes into the constellation) whose subframes 1 to 3 the
  // receiver has collected by `time`: tracked on L1 for a whole 30-s frame.
  std::vector<std::size_t> SatellitesWithNavigationData(calendar::GpsMillis time) const;

  // The epochs at which a satellite slipped.
  const std::vector<calendar::GpsMillis>& slip_epochs() const { return slip_epochs_; }
  // The slips as the truth records them.
  const std::vector<InjectedSlip>& slips() const { return injected_; }
  // The code noise of the epoch last observed.
  const NoiseSquares& epoch_noise() const { return epoch_noise_; }

 private:
  struct Channel {
    bool tracked = false;
    std::size_t slot = 0;
    calendar::GpsMillis l1_lock_start = 0;
    calendar::GpsMillis l2_lock_start = 0;
    bool ambiguities_set = false;
    double l1_ambiguity = 0.0;  // whole cycles
    double l2_ambiguity = 0.0;
  };

  void UpdateTracking(calendar::GpsMillis time, const std::vector<double>& elevations);
  void ApplySlips(calendar::GpsMillis time);
  void AppendChannels(std::size_t index, calendar::GpsMillis time,
                      std::vector<codec::RangeCmpObservation>* out);
  double ReceiverClock(double t) const { return setup_.clock_offset + setup_.clock_drift * t; }
  double Seconds(calendar::GpsMillis time) const {
    return static_cast<double>(time - start_) / 1000.0;
  }

  const std::vector<SimSatellite>& satellites_;
  ReceiverSetup setup_;
  IonosphereModel ionosphere_;
  Vec3 site_ecef_;
  calendar::GpsMillis start_;
  Random* random_;
  std::vector<Channel> channels_;
  std::vector<bool> slot_used_;
  std::vector<SlipEvent> slips_;
  std::size_t next_slip_ = 0;
  std::vector<calendar::GpsMillis> slip_epochs_;
  std::vector<InjectedSlip> injected_;
  NoiseSquares epoch_noise_;
  bool first_epoch_ = true;
};

}  // namespace zodadoz::sim
