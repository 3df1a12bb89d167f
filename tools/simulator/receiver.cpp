/*
 * Simulates the receiver epoch by epoch. Observe traces every satellite for its elevation.
 * UpdateTracking frees the channels of setting satellites and gives free slots to rising ones.
 * ApplySlips applies the slip events now due, and AppendChannels computes the L1 observation and,
 * once L2 is locked, the L2 one, in slot order. The constructor draws all slip events up front
 * from the shared Random. Channel state persists between calls, so times must increase;
 * SatellitesWithNavigationData reads the same state.
 */
#include "simulator/receiver.h"

#include <algorithm>
#include <cmath>

#include "codec/gps_signal.h"

namespace zodadoz::sim {

namespace {

constexpr double kDegToRad = M_PI / 180.0;
constexpr double kMaxLockTime = 65535.96875;  // the 21-bit field at 1/32 s
constexpr calendar::GpsMillis kFrameMillis = 30000;

// Pseudorange sigma table of the receiver's status code (metres).
constexpr double kPsrSigma[] = {0.050, 0.075, 0.113, 0.169, 0.253, 0.380, 0.570, 0.854,
                                1.281, 2.375, 4.750, 9.500, 19.00, 38.00, 76.00, 152.0};

// Picks the first code whose table value is at least sigma, capped at 9: 0.3 m passes 0.253 and
// stops at 0.380, code 5; anything above 1.281 m gives 9.
std::uint8_t PsrSigmaCode(double sigma) {
  std::uint8_t code = 0;
  while (code < 9 && kPsrSigma[code] < sigma) ++code;
  return code;
}

std::uint8_t AdrSigmaCode(double sigma_cycles) {
  // 0.004 cycles gives ceil(2.048) - 1 = 2; the result is clamped to the 4-bit range 0 to 15.
  const double code = std::ceil(sigma_cycles * 512.0) - 1.0;
  return static_cast<std::uint8_t>(std::clamp(code, 0.0, 15.0));
}

double CarrierToNoiseL1(double elevation) {
  // 30 dB-Hz at the horizon rising to 50 at the zenith; about 43 at 30 degrees. Negative
  // elevations count as zero.
  return 30.0 + 20.0 * std::pow(std::sin(std::max(elevation, 0.0)), 0.6);
}

std::uint32_t ChannelStatus(std::size_t channel, bool l2) {
  codec::TrackingStatusFields f;
  f.tracking_state = 4;  // phase lock loop
  f.sv_channel = static_cast<std::uint8_t>(channel);
  f.grouping = 1;
  f.frequency = l2 ? 1 : 0;
  f.code_type = l2 ? 2 : 0;  // L2 P(Y) tracked semi-codeless; L1 C/A
  f.primary_l1 = l2 ? 0 : 1;
  return codec::EncodeTrackingStatus(f);
}

// A whole number of cycles, 1 to 40 either way.
int RandomJump(Random* random) {
  const int size = static_cast<int>(random->Integer(1, 40));
  // The sign is chosen with even odds after the size, so two draws per jump.
  return random->Uniform() < 0.5 ? -size : size;
}

}  // namespace

SignalPath TraceSignal(const SimSatellite& satellite, const Geodetic& site, const Vec3& site_ecef,
                       double reception_time) {
  // Starts from a 75 ms flight time and refines it three times: orbit at transmission, rotated for
  // the earth's turn during the flight, then the new range over c.
  double travel = 0.075;
  OrbitPoint point;
  Vec3 position;
  for (int i = 0; i < 3; ++i) {
    point = EvaluateOrbit(satellite.orbit, reception_time - travel);
    position = RotateForTravelTime(point.position, travel);
    travel = Norm(position - site_ecef) / codec::kSpeedOfLight;
  }
  const double transmission = reception_time - travel;
  SignalPath path;
  path.range = travel * codec::kSpeedOfLight;
  // Clock offset and drift at transmission plus the relativistic term, kRelativityConstant times e
  // times sqrt(a) times sin E.
  path.satellite_clock = satellite.clock_offset + satellite.clock_drift * transmission +
                         kRelativityConstant * satellite.orbit.e * satellite.orbit.sqrt_a *
                             std::sin(point.eccentric_anomaly);
  path.look = LookAnglesFrom(site, site_ecef, position);
  return path;
}

ReceiverSimulator::ReceiverSimulator(const std::vector<SimSatellite>& satellites,
                                     const ReceiverSetup& setup, const IonosphereModel& ionosphere,
                                     calendar::GpsMillis start, calendar::GpsMillis end,
                                     Random* random)
    : satellites_(satellites),
      setup_(setup),
      ionosphere_(ionosphere),
      site_ecef_(GeodeticToEcef(setup.site)),
      start_(start),
      random_(random),
      channels_(satellites.size()),
      slot_used_(setup.max_satellites, false) {
  // A few cycle slips: about three every two hours, at least one.
  const double hours = static_cast<double>(end - start) / 3.6e6;
  // Two hours give round(3.0) = 3 slips; twenty minutes give round(0.5) = 1. The floor of one
  // applies only to very short spans.
  const int count = std::max(1, static_cast<int>(std::lround(hours * 1.5)));
  // No slip falls in the first 120 s, or in the first quarter of a span shorter than 8 minutes.
  const double first =
      static_cast<double>(std::min<calendar::GpsMillis>(120000, (end - start) / 4));
  for (int i = 0; i < count; ++i) {
    SlipEvent slip;
    const double at = random_->Uniform(first, static_cast<double>(end - start));
    slip.time = start + static_cast<calendar::GpsMillis>(at);
    slip.selector = random_->Uniform();
    slip.l2_only = random_->Uniform() < 0.3;
    slip.l1_jump = RandomJump(random_);
    slip.l2_jump = RandomJump(random_);
    slips_.push_back(slip);
  }
  // Sorted so that ApplySlips can walk them once with next_slip_.
  std::sort(slips_.begin(), slips_.end(),
            [](const SlipEvent& a, const SlipEvent& b) { return a.time < b.time; });
}

void ReceiverSimulator::UpdateTracking(calendar::GpsMillis time,
                                       const std::vector<double>& elevations) {
  const double mask = setup_.elevation_mask_deg * kDegToRad;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    if (c.tracked && elevations[i] < mask) {
      slot_used_[c.slot] = false;
      // Resetting the channel clears its ambiguities and lock times, so a satellite that rises
      // again starts afresh.
      c = Channel{};
    }
  }
  // Rising satellites take free channels, highest first.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i].tracked && elevations[i] >= mask) candidates.push_back(i);
  }
  // Highest first, ties in constellation order; satellites left without a slot try again next
  // epoch.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](std::size_t a, std::size_t b) { return elevations[a] > elevations[b]; });
  for (std::size_t i : candidates) {
    const auto free_slot = std::find(slot_used_.begin(), slot_used_.end(), false);
    if (free_slot == slot_used_.end()) break;
    Channel& c = channels_[i];
    c.tracked = true;
    c.slot = static_cast<std::size_t>(free_slot - slot_used_.begin());
    *free_slot = true;
    // At the first epoch the receiver has been running for a while; later a
    // rising satellite needs a few seconds to be acquired.
    const double delay = first_epoch_ ? -random_->Uniform(60.0, 600.0) : random_->Uniform(1.0, 6.0);
    // A negative delay backdates the lock: -300 s gives a lock time of 300 s at the first epoch. A
    // positive delay keeps the channel out of Observe until l1_lock_start is reached.
    c.l1_lock_start = time + static_cast<calendar::GpsMillis>(delay * 1000.0);
    c.l2_lock_start =
        c.l1_lock_start + static_cast<calendar::GpsMillis>(random_->Uniform(2.0, 8.0) * 1000.0);
  }
  // Cleared after the first call even if no satellite rose.
  first_epoch_ = false;
}

void ReceiverSimulator::ApplySlips(calendar::GpsMillis time) {
  // Every event due by this epoch is consumed, several at once if needed; an event with no locked
  // candidate is dropped.
  while (next_slip_ < slips_.size() && slips_[next_slip_].time <= time) {
    const SlipEvent& slip = slips_[next_slip_++];
    std::vector<std::size_t> locked;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
      const Channel& c = channels_[i];
      const calendar::GpsMillis since = slip.l2_only ? c.l2_lock_start : c.l1_lock_start;
      // Only channels already observed (ambiguities set) and locked on the slipping frequency
      // before this epoch can slip.
      if (c.tracked && c.ambiguities_set && since < time) locked.push_back(i);
    }
    if (locked.empty()) continue;
    // The selector scales to an index: 0.62 with five candidates picks the fourth.
    const std::size_t index = locked[static_cast<std::size_t>(slip.selector * locked.size())];
    Channel& c = channels_[index];
    slip_epochs_.push_back(time);
    injected_.push_back({time, satellites_[index].prn, !slip.l2_only,
                         slip.l2_only ? 0 : slip.l1_jump, slip.l2_jump});
    // A slip restarts the lock time and moves the phase by whole cycles; L2,
    // tracked with the help of L1, loses lock with it.
    c.l2_lock_start = time;
    // The changed ambiguity is added to the phase in AppendChannels, so the jump shows from this
    // epoch on.
    c.l2_ambiguity += slip.l2_jump;
    if (!slip.l2_only) {
      c.l1_lock_start = time;
      c.l1_ambiguity += slip.l1_jump;
    }
  }
}

void ReceiverSimulator::AppendChannels(std::size_t index, calendar::GpsMillis time,
                                       std::vector<codec::RangeCmpObservation>* out) {
  const SimSatellite& sat = satellites_[index];
  Channel& c = channels_[index];
  const double t = Seconds(time);
  const double receiver_clock = ReceiverClock(t);
  // Seconds(time) is receiver time; subtracting the receiver clock gives the true reception time.
  const double true_time = t - receiver_clock;
  const SignalPath path = TraceSignal(sat, setup_.site, site_ecef_, true_time);
  const double sow = calendar::MillisSecondsOfWeek(time);
  const double iono = IonosphereDelayL1(ionosphere_, setup_.site, path.look, sow);
  const double tropo = TroposphereDelay(setup_.site, path.look.elevation);
  const double clock_term = codec::kSpeedOfLight * (receiver_clock - path.satellite_clock);
  const double base = path.range + clock_term + tropo;

  // Range rate over one second around the epoch, for the Doppler.
  const SignalPath before = TraceSignal(sat, setup_.site, site_ecef_, true_time - 0.5);
  const SignalPath after = TraceSignal(sat, setup_.site, site_ecef_, true_time + 0.5);
  // A centred difference over one second: range change less the satellite clock change, plus the
  // receiver drift, in m/s.
  const double rate = (after.range - before.range) -
                      codec::kSpeedOfLight * (after.satellite_clock - before.satellite_clock) +
                      codec::kSpeedOfLight * setup_.clock_drift;

  const double cn0_l1 = std::clamp(
      std::round(CarrierToNoiseL1(path.look.elevation) + 0.7 * random_->Normal()), 20.0, 51.0);
  const double cn0_l2 = std::clamp(std::round(cn0_l1 - 7.0 + 0.7 * random_->Normal()), 20.0, 51.0);
  // Sigmas grow tenfold per 20 dB: a C/N0 of 45 gives 0.25 m, one of 39 about 0.50 m.
  const double sigma_p1 = 0.25 * std::pow(10.0, (45.0 - cn0_l1) / 20.0);
  const double sigma_p2 = 0.40 * std::pow(10.0, (38.0 - cn0_l2) / 20.0);
  const double sigma_phase = 0.004 * std::pow(10.0, (45.0 - cn0_l1) / 20.0);

  const double p1_noise = sigma_p1 * random_->Normal();
  // The L2 code noise sigma is capped at 2 m, and the same cap sets its status code below.
  const double p2_noise = std::min(sigma_p2, 2.0) * random_->Normal();
  const double p1 = base + codec::kSpeedOfLight * sat.tgd + iono + p1_noise;
  const double p2 =
      base + codec::kSpeedOfLight * kIonoL2Factor * sat.tgd + kIonoL2Factor * iono + p2_noise;
  // The ionosphere delays the code but advances the phase, hence the opposite signs.
  double phase1 = (base - iono) / kL1Wavelength + sigma_phase * random_->Normal();
  double phase2 = (base - kIonoL2Factor * iono) / kL2Wavelength + sigma_phase * random_->Normal();
  if (!c.ambiguities_set) {
    // The receiver starts its carrier count at the code range, so that the
    // phase and the pseudorange agree at lock.
    c.l1_ambiguity = std::round(p1 / kL1Wavelength - phase1);
    c.l2_ambiguity = std::round(p2 / kL2Wavelength - phase2);
    c.ambiguities_set = true;
  }
  phase1 += c.l1_ambiguity;
  phase2 += c.l2_ambiguity;

  codec::RangeCmpObservation l1;
  // L1 uses the even channel number of the slot pair, L2 the odd one.
  l1.tracking_status = ChannelStatus(2 * c.slot, false);
  l1.prn = sat.prn;
  l1.pseudorange = p1;
  l1.adr = -phase1;  // the receiver counts its accumulated Doppler range negatively
  l1.doppler = -rate / kL1Wavelength + 0.03 * random_->Normal();
  l1.psr_std_code = PsrSigmaCode(sigma_p1);
  l1.adr_std_code = AdrSigmaCode(sigma_phase);
  // Seconds since lock, held at the largest value the field can carry.
  l1.lock_time = std::min(static_cast<double>(time - c.l1_lock_start) / 1000.0, kMaxLockTime);
  l1.cn0 = cn0_l1;
  out->push_back(l1);
  // Until L2 locks only the L1 entry is written, and the noise sums take only channels that carry
  // both frequencies.
  if (time < c.l2_lock_start) return;
  epoch_noise_.l1_sum += p1_noise * p1_noise;
  epoch_noise_.l2_sum += p2_noise * p2_noise;
  ++epoch_noise_.count;

  // Copied from L1, so the PRN and the carrier-phase sigma code carry over.
  codec::RangeCmpObservation l2 = l1;
  l2.tracking_status = ChannelStatus(2 * c.slot + 1, true);
  l2.pseudorange = p2;
  l2.adr = -phase2;
  l2.doppler = -rate / kL2Wavelength + 0.03 * random_->Normal();
  l2.psr_std_code = PsrSigmaCode(std::min(sigma_p2, 2.0));
  l2.lock_time = std::min(static_cast<double>(time - c.l2_lock_start) / 1000.0, kMaxLockTime);
  l2.cn0 = cn0_l2;
  out->push_back(l2);
}

std::vector<codec::RangeCmpObservation> ReceiverSimulator::Observe(calendar::GpsMillis time) {
  const double true_time = Seconds(time) - ReceiverClock(Seconds(time));
  std::vector<double> elevations(satellites_.size());
  for (std::size_t i = 0; i < satellites_.size(); ++i) {
    elevations[i] = TraceSignal(satellites_[i], setup_.site, site_ecef_, true_time).look.elevation;
  }
  // Reset before AppendChannels adds this epoch's squares.
  epoch_noise_ = NoiseSquares{};
  UpdateTracking(time, elevations);
  // Slips follow the tracking update, so a satellite set this epoch cannot slip; one that has only
  // just risen cannot either, having no ambiguities yet.
  ApplySlips(time);
  // Channels in channel order, as the receiver lists them.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].tracked && channels_[i].l1_lock_start <= time) order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return channels_[a].slot < channels_[b].slot; });
  std::vector<codec::RangeCmpObservation> observations;
  for (std::size_t i : order) AppendChannels(i, time, &observations);
  return observations;
}

std::vector<std::size_t> ReceiverSimulator::SatellitesWithNavigationData(
    calendar::GpsMillis time) const {
  std::vector<std::size_t> ready;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    // A whole 30-s frame on L1; first-epoch locks, backdated by at least 60 s, always qualify.
    if (c.tracked && time - c.l1_lock_start >= kFrameMillis) ready.push_back(i);
  }
  return ready;
}

}  // namespace zodadoz::sim
