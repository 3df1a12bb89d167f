/*
 * Builds a synthetic receiver raw-data byte stream from fixed field values, so every decode of it
 * sees the same frames. Header stamps each frame with the options' week and a time in seconds of
 * week. The small body builders fill fixed descriptive and position records. BuildSurveyRawFile
 * appends the leading block and those records at the start time, then one ephemeris frame per
 * satellite. After that it appends one range frame per epoch, with a second ephemeris set for the
 * first three PRNs inserted at the middle epoch.
 */
#include "support/survey_raw_file.h"

#include <cmath>
#include <cstddef>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "codec/message_encoder.h"

namespace zodadoz::testing {

namespace {

using codec::kL1CyclesPerMetre;
using codec::kL2CyclesPerMetre;

using codec::Bytes;

codec::FrameHeaderFields Header(std::uint16_t id, const SurveyOptions& options,
                                std::uint32_t seconds) {
  codec::FrameHeaderFields header;
  header.message_id = id;
  header.gps_week = options.gps_week;
  // Seconds of week become milliseconds: 302400 gives 302400000, and even a full week's 604800
  // seconds stays well inside 32 bits.
  header.gps_milliseconds = seconds * 1000u;
  return header;
}

Bytes VersionBody() {
  codec::VersionComponentFields card;
  card.component_type = 1;
  card.model = "ZDR-5100-G";
  card.serial_number = "G51TEST00001";
  card.sw_version = "5.102";
  codec::VersionComponentFields receiver;
  receiver.component_type = 17;  // RX_ID of ZDR-5100 in the bundled receiver list
  receiver.model = "ZDR-5100";
  receiver.serial_number = "ZD5100-000042";
  receiver.sw_version = "2.45";
  // The card and the receiver are encoded as two components in that order.
  return codec::EncodeVersionBody({card, receiver});
}

Bytes GroupDefBody(const SurveyOptions& options) {
  codec::GroupDefFields g;
  g.further_text = "GROUP 1";
  g.session_text = "2020123A";
  g.antenna_number = "CD220-00007";
  g.antenna_text = "%CD%S";  // ZDA-220 GEODETIC, slant height
  g.antenna_height = 1.5f;
  g.elevation_mask = 10.0f;
  g.marker_number = "HT01";
  g.marker_name = "HARDENING TEST MARK";
  // The first entry's rate follows options.interval_seconds, so the group definition matches the
  // spacing of the range frames that AppendEpoch writes.
  g.log_specs = {{140, 2, static_cast<float>(options.interval_seconds)},
                 {41, 1, 0.0f},
                 {42, 2, 60.0f},
                 {8, 1, 0.0f}};
  return codec::EncodeGroupDefBody(g);
}

Bytes IonUtcBody() {
  codec::IonUtcFields f;
  f.alpha = {1.1176e-08, 7.4506e-09, -5.9605e-08, -5.9605e-08};
  f.beta = {90112.0, 16384.0, -196608.0, -65536.0};
  f.utc_week = 2100;
  f.utc_tot = 405504;
  f.utc_a0 = -9.3132257462e-10;
  f.utc_a1 = -8.881784197e-16;
  f.delta_t_ls = 18;
  f.delta_t_lsf = 18;
  return codec::EncodeIonUtcBody(f);
}

Bytes BestPosBody() {
  codec::BestPosFields p;
  p.position_type = 16;
  p.latitude = 36.0612345678;
  p.longitude = 140.1234567890;
  p.height = 31.7067;
  p.undulation = 39.75f;
  p.latitude_std = 1.2f;
  p.longitude_std = 0.9f;
  p.height_std = 2.1f;
  return codec::EncodeBestPosBody(p);
}

void AppendEphemerides(Bytes* raw, const SurveyOptions& options, std::uint32_t seconds,
                       std::uint16_t iodc_base, std::size_t satellite_count) {
  // Rounds the time down to a multiple of 16 s: 302400 stays 302400, while the default middle
  // epoch at 302490 gives 302480.
  const std::int32_t toe = static_cast<std::int32_t>((seconds / 16) * 16);
  // Takes the first satellite_count PRNs, capped by the list size, so asking for 3 with a shorter
  // list writes only what exists.
  for (std::size_t i = 0; i < satellite_count && i < options.prns.size(); ++i) {
    const std::uint8_t prn = options.prns[i];
    const auto ephemeris =
        codec::ExampleEphemeris(static_cast<std::uint16_t>(options.gps_week % 1024), toe,
                                static_cast<std::uint16_t>(iodc_base + prn));
    codec::AppendFrame(
        raw, Header(codec::kRawEphem, options, seconds),
        codec::EncodeRawEphemBody(prn, options.ephemeris_reference_week, seconds, ephemeris));
  }
}

// Every value is computed from prn and epoch alone, which makes the whole file reproducible.
codec::RangeCmpObservation Channel(std::uint8_t prn, int epoch, int channel, bool l2) {
  codec::RangeCmpObservation o;
  codec::TrackingStatusFields status;
  status.sv_channel = static_cast<std::uint8_t>(channel);
  // The L2 channel changes only frequency and code type; the L1 channel keeps the default status
  // fields.
  if (l2) {
    status.frequency = 1;
    status.code_type = 2;  // P codeless
  }
  o.tracking_status = codec::EncodeTrackingStatus(status);
  // A slowly moving range: whole 1/128 m steps, a phase that follows it.
  o.pseudorange = 20000000.0 + prn * 104729.0 + epoch * (prn % 7 - 3) * 637.25;
  const double cycles_per_metre = l2 ? kL2CyclesPerMetre : kL1CyclesPerMetre;
  // ADR is minus the whole cycles of the range plus a fraction from prn % 4 (0, 0.25, 0.5 or 0.75
  // cycle); for PRN 5 that fraction is 0.25.
  o.adr = -std::floor(o.pseudorange * cycles_per_metre) + 0.25 * (prn % 4);
  // The sign follows the range step: PRN 2 gives prn % 7 - 3 = -1, so its range shrinks by 637.25
  // m per epoch and its doppler is negative, while PRN 5 gives +2.
  o.doppler = (prn % 7 - 3) * 637.25 * cycles_per_metre / 256.0;
  o.prn = prn;
  // Lock time rises by one with each epoch, so no channel shows a restart of lock during the run.
  o.lock_time = 100.0 + epoch;
  o.cn0 = l2 ? 38.0 : 45.0;
  o.psr_std_code = 2;
  o.adr_std_code = 3;
  return o;
}

void AppendEpoch(Bytes* raw, const SurveyOptions& options, int epoch) {
  std::vector<codec::RangeCmpObservation> channels;
  int channel = 0;
  // Channels are numbered consecutively across satellites: with dual frequency the i-th PRN takes
  // channels 2i (L1) and 2i+1 (L2), and otherwise it takes channel i alone.
  for (const std::uint8_t prn : options.prns) {
    channels.push_back(Channel(prn, epoch, channel++, false));
    if (options.dual_frequency) channels.push_back(Channel(prn, epoch, channel++, true));
  }
  // Epoch 179 at the default 1 s interval is stamped 302400 + 179 = 302579.
  const auto seconds =
      options.start_seconds + static_cast<std::uint32_t>(epoch * options.interval_seconds);
  codec::AppendFrame(raw, Header(codec::kRangeCmp, options, seconds),
                     codec::EncodeRangeCmpBody(channels));
}

}  // namespace

std::vector<std::uint8_t> EightSatellites() { return {2, 5, 9, 12, 17, 21, 25, 29}; }

Bytes BuildSurveyRawFile(const SurveyOptions& options) {
  codec::LeadingBlockFields lead;
  lead.agency = "ZODADOZ ";
  lead.observer = "CREW A  ";
  lead.other_text = "HARDENING SESSION";
  Bytes raw = codec::EncodeLeadingBlock(lead);
  const std::uint32_t start = options.start_seconds;
  codec::AppendFrame(&raw, Header(codec::kFileHdr, options, start), codec::EncodePlainBody(104));
  codec::AppendFrame(&raw, Header(codec::kVersion, options, start), VersionBody());
  codec::AppendFrame(&raw, Header(codec::kGroupDef, options, start), GroupDefBody(options));
  codec::AppendFrame(&raw, Header(codec::kProjectDef, options, start),
                     codec::EncodeProjectDefBody("HARDENING PROJECT", "ZODADOZ", "CREW A"));
  codec::AppendFrame(&raw, Header(codec::kIonUtc, options, start), IonUtcBody());
  codec::AppendFrame(&raw, Header(codec::kBestPos, options, start), BestPosBody());
  codec::AppendFrame(&raw, Header(codec::kTime, options, start), codec::EncodePlainBody(44));
  // The first ephemeris set uses IODC base 0 and covers every PRN in the options.
  AppendEphemerides(&raw, options, start, 0, options.prns.size());
  for (int epoch = 0; epoch < options.epoch_count; ++epoch) {
    // With 180 epochs the new set comes before epoch 90's range frame and shares its time. With
    // one epoch, 1 / 2 = 0, so it follows the first set directly, and with zero epochs no second
    // set is written.
    if (epoch == options.epoch_count / 2) {
      // A new upload for some satellites: new IODCs, grown ephemeris arrays.
      const auto seconds = start + static_cast<std::uint32_t>(epoch * options.interval_seconds);
      // Base 256 keeps these IODCs apart from the first set's; only the first three PRNs (2, 5 and
      // 9 by default) get a new set.
      AppendEphemerides(&raw, options, seconds, 256, 3);
    }
    AppendEpoch(&raw, options, epoch);
  }
  return raw;
}

}  // namespace zodadoz::testing
