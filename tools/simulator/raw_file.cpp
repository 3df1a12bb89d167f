/*
 * Turns simulation options into the bytes of a raw data file, fed piece by piece to a sink.
 * Simulation builds the constellation and a ReceiverSimulator that share one Random seeded from
 * the options, so the order of draws fixes every byte for a given seed. Run writes the leading
 * block, then the start messages, ephemerides and first epoch at the start time; for each later
 * epoch it first sends the periodic messages due since the previous epoch, then that epoch's
 * observations. FrameWriter puts a time-stamped header on each body and counts frames, and the
 * summary gathers counts, first broadcasts and the receiver's truth.
 */
#include "simulator/raw_file.h"

#include <map>
#include <utility>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "simulator/atmosphere.h"
#include "simulator/constellation.h"
#include "simulator/ephemeris.h"
#include "simulator/receiver.h"

namespace zodadoz::sim {

namespace {

constexpr calendar::GpsMillis kMinute = 60 * 1000;
constexpr calendar::GpsMillis kHour = 60 * kMinute;
constexpr calendar::GpsMillis kFrame = 30 * 1000;
constexpr calendar::GpsMillis kSubframe3End = 18 * 1000;
constexpr std::uint8_t kAntiSpoofingOn = 1;

// Sends frames of the simulated receiver and keeps count.
class FrameWriter {
 public:
  FrameWriter(const ByteSink& sink, SimulationSummary* summary) : sink_(sink), summary_(summary) {}

  void Send(std::uint16_t message_id, calendar::GpsMillis time, const codec::Bytes& body) {
    codec::FrameHeaderFields header;
    header.message_id = message_id;
    header.sequence = 0;
    header.idle_time = 64;
    // The week and the millisecond count within that week are both taken from the one GpsMillis
    // value.
    header.gps_week = static_cast<std::uint16_t>(calendar::MillisWeek(time));
    header.gps_milliseconds = static_cast<std::uint32_t>(time - calendar::MillisWeek(time) *
                                                                    calendar::kMillisecondsPerWeek);
    header.receiver_sw_version = 5102;
    codec::Bytes frame;
    codec::AppendFrame(&frame, header, body);
    sink_(frame);
    ++summary_->frames;
  }

 private:
  // Held by reference, so the sink handed to Simulation must outlive it.
  const ByteSink& sink_;
  SimulationSummary* summary_;
};

codec::IonUtcFields SimulatedIonUtc(calendar::GpsMillis time) {
  const IonosphereModel model = TypicalIonosphere();
  codec::IonUtcFields f;
  f.alpha = model.alpha;
  f.beta = model.beta;
  f.utc_week = static_cast<std::uint32_t>(calendar::MillisWeek(time));
  // Seconds of week are truncated to a multiple of 4096: 10000 s gives 10000/4096 = 2.44,
  // truncated to 2, so 8192.
  f.utc_tot = static_cast<std::uint32_t>(calendar::MillisSecondsOfWeek(time) / 4096.0) * 4096;
  f.utc_a0 = 0x1p-30;
  f.utc_a1 = 0x1p-50;
  f.leap_week = f.utc_week;
  f.leap_day = 7;
  f.delta_t_ls = 18;
  // Equal to delta_t_ls, so no change of the leap-second count is announced.
  f.delta_t_lsf = 18;
  return f;
}

// Whole multiples of `period` in (after, up_to].
std::vector<calendar::GpsMillis> MarksBetween(calendar::GpsMillis after, calendar::GpsMillis up_to,
                                              calendar::GpsMillis period,
                                              calendar::GpsMillis phase) {
  std::vector<calendar::GpsMillis> marks;
  // Integer division truncates toward zero: with after 50000, period 30000 and phase 18000 it
  // gives 48000, which the loop moves to 78000; when after is below phase the result is already
  // the first mark past it.
  calendar::GpsMillis mark = (after - phase) / period * period + phase;
  while (mark <= after) mark += period;
  for (; mark <= up_to; mark += period) marks.push_back(mark);
  return marks;
}

class Simulation {
 public:
  Simulation(const SimulationOptions& options, const ByteSink& sink)
      : options_(options),
        random_(options.seed),
        satellites_(MakeConstellation(&random_, calendar::MillisSecondsOfWeek(options.start))),
        writer_(sink, &summary_) {
    summary_.survey = SimulatedSurvey();
    ReceiverSetup setup;
    setup.site = summary_.survey.site;
    setup.elevation_mask_deg = summary_.survey.elevation_mask;
    // Drawn after the constellation and before the receiver's own draws; reordering any of these
    // changes every later number and so the file for a given seed.
    setup.clock_offset = random_.Uniform(-1e-7, 1e-7);
    setup.clock_drift = random_.Uniform(-2e-10, 2e-10);
    // The receiver keeps a reference to satellites_, which is declared before receiver_ and so
    // outlives it.
    receiver_.emplace(satellites_, setup, TypicalIonosphere(), options.start,
                      options.start + options.duration, &random_);
  }

  SimulationSummary Run(const ByteSink& sink) {
    const calendar::GpsMillis start = options_.start;
    // The leading block goes straight to the sink without a frame, so summary_.frames does not
    // count it.
    sink(codec::EncodeLeadingBlock(SimulatedLeadingBlock(summary_.survey)));
    // Observe must come first: it assigns the channels that SendEphemerides asks about, and its
    // backdated first-epoch locks already span a whole frame.
    std::vector<codec::RangeCmpObservation> observations = receiver_->Observe(start);
    SendStartMessages(start);
    SendEphemerides(start);
    SendEpoch(start, observations);
    calendar::GpsMillis previous = start;
    // Epochs run from start up to but not including start + duration: two hours at 1 s give 7200.
    for (calendar::GpsMillis t = start + options_.interval; t < start + options_.duration;
         t += options_.interval) {
      SendPeriodicMessages(previous, t);
      SendEpoch(t, receiver_->Observe(t));
      previous = t;
    }
    summary_.slip_epochs = receiver_->slip_epochs();
    summary_.truth.slips = receiver_->slips();
    summary_.truth.gaps = options_.gaps;
    summary_.truth.antenna = GeodeticToEcef(summary_.survey.site);
    return std::move(summary_);
  }

 private:
  void SendStartMessages(calendar::GpsMillis t) {
    // The group definition takes the logging interval in seconds.
    const double interval = static_cast<double>(options_.interval) / 1000.0;
    writer_.Send(codec::kFileHdr, t, codec::EncodePlainBody(codec::kMaxFileHdr));
    writer_.Send(codec::kVersion, t, SimulatedVersionBody());
    writer_.Send(codec::kGroupDef, t, SimulatedGroupDefBody(summary_.survey, t, interval));
    writer_.Send(codec::kProjectDef, t, SimulatedProjectDefBody(summary_.survey));
    writer_.Send(codec::kSiteDef, t, codec::EncodePlainBody(codec::kMaxSiteDef));
    writer_.Send(codec::kIonUtc, t, codec::EncodeIonUtcBody(SimulatedIonUtc(t)));
    writer_.Send(codec::kTime, t, codec::EncodePlainBody(codec::kMaxTime));
    writer_.Send(codec::kBestPos, t, SimulatedBestPosBody(summary_.survey));
  }

  // Messages due after the previous epoch, up to and including this one.
  void SendPeriodicMessages(calendar::GpsMillis previous, calendar::GpsMillis t) {
    std::vector<std::pair<calendar::GpsMillis, int>> due;
    for (calendar::GpsMillis m : MarksBetween(previous, t, kFrame, kSubframe3End))
      due.push_back({m, 0});
    for (calendar::GpsMillis m : MarksBetween(previous, t, kMinute, 0)) due.push_back({m, 1});
    for (calendar::GpsMillis m : MarksBetween(previous, t, kHour, 0)) due.push_back({m, 2});
    // Pairs order by time, then by kind, so at a shared time TIME and BESTPOS precede IONUTC.
    // Frame marks (18 s past each 30 s) never fall on a whole minute.
    std::stable_sort(due.begin(), due.end());
    for (const auto& [time, kind] : due) {
      if (kind == 0) {
        SendEphemerides(time);
      } else if (kind == 1) {
        writer_.Send(codec::kTime, time, codec::EncodePlainBody(codec::kMaxTime));
        writer_.Send(codec::kBestPos, time, SimulatedBestPosBody(summary_.survey));
      } else {
        writer_.Send(codec::kIonUtc, time, codec::EncodeIonUtcBody(SimulatedIonUtc(time)));
      }
    }
  }

  void SendEphemerides(calendar::GpsMillis t) {
    const calendar::GpsMillis reference = DataSetReference(t);
    for (std::size_t index : receiver_->SatellitesWithNavigationData(t)) {
      const SimSatellite& sat = satellites_[index];
      codec::BroadcastEphemeris e = MakeBroadcastEphemeris(sat, options_.start, reference);
      e.how = CollectedHandOverWords(t, kAntiSpoofingOn);
      const auto ref_week = static_cast<std::uint32_t>(calendar::MillisWeek(reference));
      const auto ref_seconds = static_cast<std::uint32_t>(calendar::MillisSecondsOfWeek(reference));
      writer_.Send(codec::kRawEphem, t,
                   codec::EncodeRawEphemBody(sat.prn, ref_week, ref_seconds, e));
      // Keyed by PRN and IODC: each data set is logged every 30 s but enters the summary once,
      // with the time it was first sent.
      if (sent_.insert({{sat.prn, e.iodc}, true}).second) {
        summary_.ephemerides.push_back({sat.prn, ref_week, ref_seconds, t, e});
      }
    }
  }

  void SendEpoch(calendar::GpsMillis t,
                 const std::vector<codec::RangeCmpObservation>& observations) {
    for (const LoggingGap& gap : options_.gaps) {
      // A gap covers [start, end). The receiver was still observed for this epoch, so tracking,
      // slips and random draws go on; only the frame and its noise are left out.
      if (t >= gap.start && t < gap.end) return;
    }
    summary_.truth.code_noise.Add(receiver_->epoch_noise());
    writer_.Send(codec::kRangeCmp, t, codec::EncodeRangeCmpBody(observations));
    ++summary_.epochs;
    summary_.observations += observations.size();
  }

  SimulationOptions options_;
  Random random_;
  // Declared after random_ because its initializer draws from it; members are initialized in
  // declaration order.
  std::vector<SimSatellite> satellites_;
  SimulationSummary summary_;
  FrameWriter writer_;
  std::optional<ReceiverSimulator> receiver_;
  std::map<std::pair<std::uint8_t, std::uint16_t>, bool> sent_;
};

}  // namespace

calendar::GpsMillis DefaultSimulationStart() {
  return *calendar::CalendarToMillis(calendar::CalendarTime{2026, 3, 1, 0, 0, 0.0});
}

SimulationSummary SimulateRawData(const SimulationOptions& options, const ByteSink& sink) {
  Simulation simulation(options, sink);
  // The same sink serves the unframed leading block in Run and the frames sent through
  // FrameWriter.
  return simulation.Run(sink);
}

}  // namespace zodadoz::sim
