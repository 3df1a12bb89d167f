// Decoded forms of the receiver's messages. The decode keeps the latest
// message of each kind (DecodedMessages); each decoder overwrites its record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/groupdef_layout.h"
#include "codec/leading_block_layout.h"
#include "codec/projectdef_layout.h"
#include "codec/rangecmp_layout.h"
#include "codec/version_layout.h"

namespace zodadoz {

// The 28-byte frame header, cleared at every sync 1.
struct MessageHeader {
  std::uint8_t header_length;
  std::uint16_t message_id;
  std::uint8_t message_type;
  std::uint8_t port_address;
  std::uint16_t message_length;
  std::uint16_t sequence;
  std::uint8_t idle_time;
  std::uint32_t time_status;  // widened from the byte; 20 is UNKNOWN
  std::uint32_t gps_week;     // widened from the u16
  std::uint32_t gps_milliseconds;
  std::uint32_t receiver_status;
  std::uint16_t reserved;
  std::uint16_t receiver_sw_version;
};

// The 128-byte block at the start of the raw data file, each text kept with
// a terminating zero.
struct LeadingBlock {
  char lead_text[codec::kLeadTextSize + 1];  // agency, observer, other text
  std::uint8_t lead_byte_60;
  char lead_model[codec::kLeadModelSize + 1];  // up to the first zero byte
  std::uint8_t lead_bytes_68[codec::kLeadBytes68Size];
  char lead_tail[codec::kLeadTailSize + 1];
};

// The fifteen fields of a RANGECMP channel tracking status word.
struct ChannelStatus {
  std::uint8_t tracking_state;
  std::uint8_t sv_channel;
  std::uint8_t phase_lock;
  std::uint8_t parity_known;
  std::uint8_t code_locked;
  std::uint8_t correlator_spacing;
  std::uint8_t satellite_system;  // 0 = GPS
  std::uint8_t grouping;
  std::uint8_t frequency;  // 0 = L1, 1 = L2
  std::uint8_t code_type;
  std::uint8_t forward_error_correction;
  std::uint8_t primary_l1;
  std::uint8_t half_cycle_added;
  std::uint8_t prn_lock;
  std::uint8_t channel_assignment;
};

inline constexpr int kObservationSlots = static_cast<int>(codec::kRangeCmpRecordSlots);

// One decoded RANGECMP message.
struct ObservationSet {
  std::uint32_t obs_count;
  std::uint32_t tracking_status[kObservationSlots];
  ChannelStatus status[kObservationSlots];
  float doppler[kObservationSlots];       // Hz
  double pseudorange[kObservationSlots];  // m
  double adr[kObservationSlots];          // cycles, rollover-corrected
  float psr_std[kObservationSlots];       // m
  float adr_std[kObservationSlots];       // cycles
  std::uint8_t prn[kObservationSlots];
  float lock_time[kObservationSlots];  // s
  float cn0[kObservationSlots];        // dB-Hz
};

// One decoded RAWEPHEM message. Angles in radians once the IODE check passed.
struct EphemerisRecord {
  std::uint32_t prn;
  std::uint32_t ref_week;
  std::uint32_t ref_seconds;
  double receive_time;  // header milliseconds * 0.001 + 6.0
  std::uint32_t receive_week;
  std::uint32_t tow_count;
  std::uint8_t alert_flag;
  std::uint8_t anti_spoof_flag;
  std::uint16_t week_number;
  std::uint8_t code_on_l2;
  std::uint8_t ura_index;
  std::uint8_t sv_health;
  std::uint16_t iodc;
  std::uint8_t iode_sf1;
  std::uint8_t l2p_data_flag;
  double tgd;
  std::int32_t toc;
  double af2;
  double af1;
  double af0;
  std::uint8_t iode_sf2;
  double crs;
  double delta_n;
  double m0;
  double cuc;
  double e;
  double cus;
  double sqrt_a;
  std::int32_t toe;
  std::uint8_t fit_flag;
  std::uint8_t aodo;
  double cic;
  double omega0;
  double cis;
  double i0;
  double crc;
  double omega;
  double omega_dot;
  std::uint8_t iode_sf3;
  double idot;
};

struct IonUtcMessage {
  double alpha[4];
  double beta[4];
  std::uint32_t utc_week;
  std::uint32_t utc_tot;
  double utc_a0;
  double utc_a1;
  std::int32_t delta_t_ls;
};

struct BestPosMessage {
  double latitude;         // degrees
  double longitude;        // degrees
  double height;           // above mean sea level, m
  float undulation;        // m
  std::uint32_t datum_id;  // codec::kBestPosDatumWgs84 is WGS-84
  float latitude_std;
  float longitude_std;
  float height_std;
};

inline constexpr int kMaxVersionComponents = static_cast<int>(codec::kVersionBlockSlots);

struct VersionComponent {
  std::uint32_t component_type;
  char model[codec::kVersionTextSize + 1];
  char serial_number[codec::kVersionTextSize + 1];
  char sw_version[codec::kVersionTextSize + 1];
};

struct VersionInfo {
  std::uint32_t component_count;
  VersionComponent components[kMaxVersionComponents];
};

inline constexpr int kMaxLogSpecs = static_cast<int>(codec::kGroupDefSpecSlots);

struct LogSpecification {
  std::uint32_t log_message_id;
  std::uint32_t log_trigger;  // codec::kLogTriggerPeriodic
  float log_period;           // s
};

struct GroupDefinition {
  char session_text[codec::kGroupDefSessionSize + 1];
  char antenna_number_text[codec::kGroupDefAntennaNumberSize + 1];
  char antenna_text[codec::kGroupDefAntennaTextSize + 1];
  float antenna_height_value;
  float elevation_mask_value;
  char marker_number_text[codec::kGroupDefMarkerNumberSize + 1];
  char marker_name_text[codec::kGroupDefMarkerNameSize + 1];
  std::uint32_t log_spec_count;
  LogSpecification log_specs[kMaxLogSpecs];
};

struct ProjectDefinition {
  char project_text_1[codec::kProjectDefTextSize + 1];
  char project_text_2[codec::kProjectDefTextSize + 1];
  char project_text_3[codec::kProjectDefTextSize + 1];
};

// How many messages of each kind a decode has handled (counted whether or
// not their contents were used).
struct MessageCounters {
  std::uint32_t leading_block;
  std::uint32_t rangecmp;
  std::uint32_t rawephem;
  std::uint32_t ionutc;
  std::uint32_t bestpos;
  std::uint32_t filehdr;
  std::uint32_t groupdef;
  std::uint32_t sitedef;
  std::uint32_t projectdef;
  std::uint32_t time;
  std::uint32_t version;
};

// The messages of one decode: the latest of each kind, and the counts that
// tell which of them the file carried at all.
struct DecodedMessages {
  MessageCounters counters;
  LeadingBlock leading_block;
  ObservationSet observations;
  EphemerisRecord ephemeris;
  IonUtcMessage ionutc;
  BestPosMessage bestpos;
  VersionInfo version;
  GroupDefinition groupdef;
  ProjectDefinition projectdef;
};

}  // namespace zodadoz
