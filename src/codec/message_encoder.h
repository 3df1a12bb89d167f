// Encoders of message bodies: what the receiver would write for given
// engineering values. They are the exact inverse of the decoders and build
// every fixture and the simulator's raw files; wrap a body in a frame with
// AppendFrame (frame_encoder.h) and the message ID of frame_layout.h.
//
// Values are quantised to the field's resolution by rounding to the nearest
// step and then cut to the field's width (two's complement for signed
// fields), as a receiver's counter would wrap. Keep values inside the field's
// range unless a wrap is what a test wants.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codec/byte_writers.h"
#include "codec/gps_signal.h"
#include "codec/rawephem_layout.h"

namespace zodadoz::codec {

// ---------------------------------------------------------------- RANGECMP --

// The fields of a channel tracking status word. The defaults describe a GPS
// L1 C/A channel in phase lock with its half cycle resolved.
struct TrackingStatusFields {
  std::uint8_t tracking_state = 4;  // 5 bits
  std::uint8_t sv_channel = 0;      // 5 bits
  std::uint8_t phase_lock = 1;
  std::uint8_t parity_known = 1;
  std::uint8_t code_locked = 1;
  std::uint8_t correlator_spacing = 1;  // 3 bits
  std::uint8_t satellite_system = 0;    // 3 bits, 0 = GPS
  std::uint8_t grouping = 0;
  std::uint8_t frequency = 0;  // 2 bits: 0 = L1, 1 = L2
  std::uint8_t code_type = 0;  // 3 bits: 0 = C/A, 1 = P, 2 = P codeless
  std::uint8_t forward_error_correction = 0;
  std::uint8_t primary_l1 = 0;
  std::uint8_t half_cycle_added = 0;
  std::uint8_t prn_lock = 0;
  std::uint8_t channel_assignment = 0;
};

std::uint32_t EncodeTrackingStatus(const TrackingStatusFields& fields);

// One channel of a RANGECMP message.
struct RangeCmpObservation {
  std::uint32_t tracking_status = EncodeTrackingStatus(TrackingStatusFields{});
  double doppler = 0.0;      // Hz, resolution 1/256, 28-bit signed
  double pseudorange = 0.0;  // m, resolution 1/128, 36-bit unsigned
  // Accumulated Doppler range in cycles with the receiver's sign (about the
  // negative of the pseudorange in cycles). Any magnitude may be given: the
  // 32-bit field (resolution 1/256) keeps it modulo its range and the decoder
  // restores it from the pseudorange when it lies within 2^22 cycles of
  // -pseudorange in cycles.
  double adr = 0.0;
  std::uint8_t psr_std_code = 0;  // 4-bit index of the pseudorange sigma table
  std::uint8_t adr_std_code = 0;  // 4 bits: sigma = (code + 1) / 512 cycles
  std::uint8_t prn = 1;
  double lock_time = 0.0;  // s, resolution 1/32, 21-bit unsigned
  double cn0 = 45.0;       // dB-Hz, whole numbers 20..51
};

// The 24-byte record of one channel.
Bytes EncodeRangeCmpRecord(const RangeCmpObservation& observation);

// Count N followed by one record per observation; `claimed_count` replaces N
// (for bodies that claim more or fewer records than they carry).
Bytes EncodeRangeCmpBody(const std::vector<RangeCmpObservation>& observations,
                         std::optional<std::uint32_t> claimed_count = std::nullopt);

// ------------------------------------------------------------------- RANGE --

// Count N followed by `record_count` zeroed 44-byte records (default N).
Bytes EncodeRangeBody(std::uint32_t count,
                      std::optional<std::uint32_t> record_count = std::nullopt);

// ---------------------------------------------------------------- RAWEPHEM --

struct HandOverWord {
  std::uint32_t tow_count = 0;  // 17 bits, in units of 6 s
  std::uint8_t alert_flag = 0;
  std::uint8_t anti_spoof_flag = 0;
};

// The HOWs of three subframes sent one after another: counts tow_count,
// tow_count + 1 and tow_count + 2 with the same flags.
std::array<HandOverWord, 3> ConsecutiveHandOverWords(std::uint32_t tow_count,
                                                     std::uint8_t alert_flag,
                                                     std::uint8_t anti_spoof_flag);

// Broadcast clock and orbit parameters in engineering units: seconds, metres,
// and angles in RADIANS (rates in radians per second), which the encoder
// divides by kGpsPi before quantising to the semicircle scale factors. The
// decoder multiplies by the same π, so a value that is a whole number of
// steps comes back exactly. Integer fields are cut to their broadcast width.
struct BroadcastEphemeris {
  std::array<HandOverWord, 3> how{};  // subframes 1, 2, 3

  // Subframe 1.
  std::uint16_t week_number = 0;  // 10 bits
  std::uint8_t code_on_l2 = 1;    // 2 bits
  std::uint8_t ura_index = 0;     // 4 bits
  std::uint8_t sv_health = 0;     // 6 bits
  std::uint16_t iodc = 0;         // 10 bits
  std::uint8_t l2p_data_flag = 0;
  double tgd = 0.0;      // s, 2^-31
  std::int32_t toc = 0;  // s, multiple of 16
  double af2 = 0.0;      // s/s^2, 2^-55
  double af1 = 0.0;      // s/s, 2^-43
  double af0 = 0.0;      // s, 2^-31, 22-bit signed

  // Subframe 2.
  double crs = 0.0;      // m, 2^-5
  double delta_n = 0.0;  // rad/s, 2^-43 semicircles/s
  double m0 = 0.0;       // rad, 2^-31 semicircles
  double cuc = 0.0;      // rad, 2^-29
  double e = 0.0;        // 2^-33, 32-bit unsigned
  double cus = 0.0;      // rad, 2^-29
  double sqrt_a = 0.0;   // m^1/2, 2^-19, 32-bit unsigned
  std::int32_t toe = 0;  // s, multiple of 16
  std::uint8_t fit_flag = 0;
  std::uint8_t aodo = 0;  // 5 bits

  // Subframe 3.
  double cic = 0.0;        // rad, 2^-29
  double omega0 = 0.0;     // rad, 2^-31 semicircles
  double cis = 0.0;        // rad, 2^-29
  double i0 = 0.0;         // rad, 2^-31 semicircles
  double crc = 0.0;        // m, 2^-5
  double omega = 0.0;      // rad, 2^-31 semicircles
  double omega_dot = 0.0;  // rad/s, 2^-43 semicircles/s, 24-bit signed
  double idot = 0.0;       // rad/s, 2^-43 semicircles/s, 14-bit signed

  // The IODEs of subframes 2 and 3 are the low 8 bits of the IODC unless set
  // here (to build an ephemeris whose subframes do not match).
  std::optional<std::uint8_t> iode_sf2;
  std::optional<std::uint8_t> iode_sf3;
};

// A plausible ephemeris of a GPS satellite (orbit of a real constellation
// member, healthy, IODC `iodc`, toe = toc = `toe`), whose values are whole
// numbers of broadcast steps so that it survives a round trip exactly.
BroadcastEphemeris ExampleEphemeris(std::uint16_t week_number, std::int32_t toe,
                                    std::uint16_t iodc);

// The three subframes, 90 bytes.
Bytes EncodeSubframes(const BroadcastEphemeris& ephemeris);

// PRN, reference week, reference seconds, then the three subframes.
Bytes EncodeRawEphemBody(std::uint32_t prn, std::uint32_t ref_week, std::uint32_t ref_seconds,
                         const BroadcastEphemeris& ephemeris);

// ------------------------------------------------------------------ IONUTC --

struct IonUtcFields {
  std::array<double, 4> alpha{};
  std::array<double, 4> beta{};
  std::uint32_t utc_week = 0;
  std::uint32_t utc_tot = 0;          // s
  double utc_a0 = 0.0;                // s
  double utc_a1 = 0.0;                // s/s
  std::uint32_t leap_week = 0;        // not read by the library
  std::uint32_t leap_day = 0;         // not read by the library
  std::int32_t delta_t_ls = 0;        // current leap seconds
  std::int32_t delta_t_lsf = 0;       // not read by the library
  std::uint32_t deltat_reserved = 0;  // not read by the library
};

Bytes EncodeIonUtcBody(const IonUtcFields& fields);  // 108 bytes

// ----------------------------------------------------------------- BESTPOS --

struct BestPosFields {
  std::uint32_t solution_status = 0;  // not read by the library
  std::uint32_t position_type = 16;   // not read by the library
  double latitude = 0.0;              // degrees
  double longitude = 0.0;             // degrees
  double height = 0.0;                // above mean sea level, m
  float undulation = 0.0f;            // m
  std::uint32_t datum_id = 61;        // WGS-84
  float latitude_std = 1.0f;          // m
  float longitude_std = 1.0f;         // m
  float height_std = 1.0f;            // m
};

Bytes EncodeBestPosBody(const BestPosFields& fields);  // 72 bytes

// ----------------------------------------------------------------- VERSION --

struct VersionComponentFields {
  std::uint32_t component_type = 1;
  std::string model;          // 16 bytes
  std::string serial_number;  // 16 bytes
  std::string further_text;   // 16 bytes, not read by the library
  std::string sw_version;     // 16 bytes
};

// Count, then one 108-byte block per component; `claimed_count` replaces the
// count.
Bytes EncodeVersionBody(const std::vector<VersionComponentFields>& components,
                        std::optional<std::uint32_t> claimed_count = std::nullopt);

// ---------------------------------------------------------------- GROUPDEF --

struct LogSpecFields {
  std::uint32_t message_id = 140;
  std::uint32_t trigger = 2;  // periodic
  float period = 1.0f;        // s
};

struct GroupDefFields {
  std::string further_text;     // 12 bytes, not read by the library
  std::string session_text;     // 8 bytes
  std::string antenna_number;   // 16 bytes
  std::string antenna_text;     // 16 bytes
  float antenna_height = 0.0f;  // m
  float elevation_mask = 0.0f;  // degrees
  std::string marker_number;    // 8 bytes
  std::string marker_name;      // 32 bytes
  std::vector<LogSpecFields> log_specs;
  std::optional<std::uint32_t> claimed_spec_count;  // replaces the count
};

Bytes EncodeGroupDefBody(const GroupDefFields& fields);  // 168 + 24 per log specification

// -------------------------------------------------------------- PROJECTDEF --

Bytes EncodeProjectDefBody(const std::string& text_1, const std::string& text_2,
                           const std::string& text_3);  // 96 bytes

// ----------------------------------------------- TIME, FILEHDR, SITEDEF ----

// A body of `size` bytes whose contents the library never reads.
Bytes EncodePlainBody(std::size_t size, std::uint8_t fill = 0);

}  // namespace zodadoz::codec
