/*
 * Builds the station, receiver, antenna, file-name and observation-type facts from the decoded
 * messages into KTR_SITE_INFO, KTR_BESTPOS and KTR_OBS_INFO. AssembleSiteInfo runs the steps in a
 * fixed order. It checks the required messages, zeroes the site record, names the files, then
 * applies the leading block, VERSION, GROUPDEF and PROJECTDEF. It then derives the approximate
 * position from the caller's bestpos, fills leap seconds and week, and lists observation types.
 * PROJECTDEF must come after the leading block because both write agency and observer and the
 * later one wins.
 */
#include "site/site_assembly.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/diagnostics.h"
#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "format/rounding.h"
#include "site/antenna_height.h"
#include "site/list_file.h"
#include "site/observation_type_codes.h"
#include "site/output_names.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

using codec::kLeadingBlockModel;

// Inclusive bound on the GROUPDEF antenna height; outside it the height is dropped, not clamped.
constexpr double kAntennaHeightLimit = 30000000.0;
// Each ECEF coordinate must compare strictly below this to count as a position.
constexpr double kApproxPositionLimit = 30000000.0;
// Only the last four characters of a longer session text are kept, e.g. "AB1234" becomes "1234".
constexpr std::size_t kSessionIdLength = 4;
// The short RINEX name takes the first four ASCII letters or digits of the station, padded with
// '0'.
constexpr std::size_t kStationCharacters = 4;

// Copies at most `limit` characters of `source` (fewer when it ends
// earlier) into a record text of `size` bytes, always terminated.
void CopyText(char* destination, std::size_t size, const char* source, std::size_t limit) {
  // Requires size of at least 1; limit is cut so the terminator always fits, e.g. size 5 with
  // limit 10 copies at most 4 characters.
  if (limit > size - 1) limit = size - 1;
  std::size_t length = 0;
  while (length < limit && source[length] != '\0') ++length;
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

// For record arrays the limit is the whole field less its terminator.
template <std::size_t N>
void CopyText(char (&destination)[N], const char* source) {
  CopyText(destination, N, source, N - 1);
}

// Locale-independent on purpose: station characters must not depend on the host's character
// classes.
bool IsAsciiAlphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A float value converted to a 16-bit integer as the receiver's software
// did: through a 32-bit integer, whose out-of-range and NaN result truncates
// to 0.
std::int16_t ToInt16(double value) {
  // The negated test also rejects NaN; in range, the 32-bit value is narrowed modulo 2^16, e.g.
  // 40000.0 gives -25536.
  if (!(value >= -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// Step 1: messages whose absence ends the assembly, then those that only
// leave their facts absent. False when the assembly must fail.
bool CheckMessagesPresent(const MessageCounters& counters, const LogSink& log) {
  if (counters.rangecmp == 0) {
    LogDiagnostic(log, "Error: could not find RANGECMP\n");
    return false;
  }
  if (counters.rawephem == 0) {
    LogDiagnostic(log, "Error: could not find RAWEPHEM\n");
    return false;
  }
  // These five only warn, and all are checked so every absent one is reported.
  if (counters.ionutc == 0) LogDiagnostic(log, "Warning: could not find IONUTC\n");
  if (counters.bestpos == 0) LogDiagnostic(log, "Warning: could not find BESTPOS\n");
  if (counters.filehdr == 0) LogDiagnostic(log, "Warning: could not find FILEHDR\n");
  if (counters.groupdef == 0) LogDiagnostic(log, "Warning: could not find GROUPDEF\n");
  if (counters.version == 0) LogDiagnostic(log, "Warning: could not find VERSION\n");
  return true;
}

// Step 4: agency and observer from this receiver's own leading block. True
// when the block was recognised.
bool ApplyLeadingBlock(const DecodedMessages& messages, KTR_SITE_INFO* site) {
  // Without a recognised block the session text is later kept whole.
  if (messages.counters.leading_block == 0) return false;
  const LeadingBlock& block = messages.leading_block;
  // Compared byte for byte over the full size of kLeadingBlockModel; any other model is not
  // recognised.
  if (std::memcmp(block.lead_model, kLeadingBlockModel, sizeof kLeadingBlockModel) != 0) {
    return false;
  }
  // Text sits at a fixed offset in the block and is read for at most the field size; the presence
  // flag follows whether anything was copied.
  CopyText(site->agency, sizeof(site->agency), block.lead_text + codec::kLeadAgencyOffset,
           codec::kLeadAgencySize);
  site->has_agency = site->agency[0] != '\0' ? 1 : 0;
  CopyText(site->observer, sizeof(site->observer), block.lead_text + codec::kLeadObserverOffset,
           codec::kLeadObserverSize);
  site->has_observer = site->observer[0] != '\0' ? 1 : 0;
  return true;
}

// The flags are set even when the copied texts are empty.
void SetReceiverNumberAndVersion(const VersionComponent& component, KTR_SITE_INFO* site) {
  CopyText(site->receiver_number, component.serial_number);
  site->has_receiver_number = 1;
  CopyText(site->receiver_version, component.sw_version);
  site->has_receiver_version = 1;
}

// Step 5: receiver components (type 1) give the model directly; the first
// component of another type names the receiver through the receiver list
// and ends the walk.
void ApplyVersion(const VersionInfo& version, const char* receiver_list_file, KTR_SITE_INFO* site,
                  const LogSink& log) {
  std::uint32_t count = version.component_count;
  // Clamped so a corrupt count never reads past the components array.
  if (count > static_cast<std::uint32_t>(kMaxVersionComponents)) count = kMaxVersionComponents;
  for (std::uint32_t i = 0; i < count; ++i) {
    const VersionComponent& component = version.components[i];
    // Receiver components do not end the walk, so a later receiver component overwrites an earlier
    // one's model, number and version.
    if (component.component_type == codec::kVersionReceiverComponent) {
      CopyText(site->receiver_type, component.model);
      site->has_receiver_type = 1;
      SetReceiverNumberAndVersion(component, site);
      continue;
    }
    // The component type in decimal, matched against RX_ID values; e.g. type 12 looks up "12".
    char code[24];
    std::snprintf(code, sizeof(code), "%ld", static_cast<long>(component.component_type));
    if (FindReceiverSection(receiver_list_file, kReceiverRxId, code, site->receiver_type,
                            sizeof(site->receiver_type), log)) {
      site->has_receiver_type = 1;
    } else {
      // The section search writes each header it passes into the result buffer, so a failed search
      // can leave an unrelated name there.
      site->receiver_type[0] = '\0';
      LogDiagnostic(log, "Warning: could not get receiver official name (receiver code=%ld)\n",
                    static_cast<long>(component.component_type));
    }
    // Number and version come from this component whether or not the lookup succeeded.
    SetReceiverNumberAndVersion(component, site);
    return;
  }
}

// The coded antenna text "%XX%c": antenna code XX, measurement code c.
bool IsCodedAntennaText(const char* text) {
  // Only the two '%' and a length of at least four are checked. At length exactly four the
  // measurement code read later is the terminator. For example, "%12%A" gives antenna code "12"
  // and measurement 'A'.
  return std::strlen(text) >= 4 && text[0] == '%' && text[3] == '%';
}

// Step 6.6: antenna type and measurement method from GROUPDEF's antenna text.
void ApplyAntennaText(const char* antenna_text, const char* antenna_list_file, KTR_SITE_INFO* site,
                      const LogSink& log) {
  // Any other text is the antenna type itself, and no measurement method is set.
  if (!IsCodedAntennaText(antenna_text)) {
    CopyText(site->antenna_type, antenna_text);
    site->has_antenna_type = 1;
    return;
  }
  const char antenna_code[3] = {antenna_text[1], antenna_text[2], '\0'};
  const char measurement_code = antenna_text[4];
  if (!FindAntennaSection(antenna_list_file, kAntennaRxCode, antenna_code, site->antenna_type,
                          sizeof(site->antenna_type), log)) {
    // Cleared for the same reason as the receiver type: the failed search leaves the last header
    // it read.
    site->antenna_type[0] = '\0';
    LogDiagnostic(log, "Warning: could not get antenna official name (antenna code=%s)\n",
                  antenna_text);
    return;
  }
  site->has_antenna_type = 1;
  // The official antenna type just found names the section holding the measurement methods.
  if (GetMeasurementName(antenna_list_file, site->antenna_type, measurement_code,
                         site->antenna_measurement, sizeof(site->antenna_measurement), log)) {
    site->has_antenna_measurement = 1;
  } else {
    site->antenna_measurement[0] = '\0';
    LogDiagnostic(log, "Warning: could not get antenna measurement (antenna measurement code=%s)\n",
                  antenna_text);
  }
}

// Step 6.8: the receiver's own logging period of RANGECMP decides the
// interval when it disagrees with the one computed from the epochs.
void ApplySamplingRate(const GroupDefinition& group, KTR_OBS_INFO* obs_info, const LogSink& log) {
  std::uint32_t count = group.log_spec_count;
  if (count > static_cast<std::uint32_t>(kMaxLogSpecs)) count = kMaxLogSpecs;
  // Count clamped to kMaxLogSpecs; every periodic RANGECMP spec is visited, so the last
  // disagreeing one decides.
  for (std::uint32_t i = 0; i < count; ++i) {
    const LogSpecification& log_spec = group.log_specs[i];
    if (log_spec.log_message_id != codec::kRangeCmp ||
        log_spec.log_trigger != codec::kLogTriggerPeriodic) {
      continue;
    }
    const double period = log_spec.log_period;
    // An equal period leaves the interval unchanged and logs nothing.
    if (period == obs_info->interval) {
      obs_info->interval = period;
      continue;
    }
    LogDiagnostic(
        log, "Warning: receiver sampling rate (%.3f) is different from calculated one (%.3f)\n",
        period, obs_info->interval);
    // A zero period cannot be used. The fallback is min_interval, else the computed value stays;
    // e.g. computed 1.0, period 0, min 0.5 gives 0.5.
    if (period != 0.0) {
      obs_info->interval = period;
    } else if (obs_info->min_interval != 0.0) {
      obs_info->interval = obs_info->min_interval;
    }
  }
}

// Step 6: the survey definition.
void ApplyGroupDefinition(const GroupDefinition& group, bool leading_block_recognised,
                          const char* antenna_list_file, KTR_SITE_INFO* site, KTR_BESTPOS* bestpos,
                          KTR_OBS_INFO* obs_info, const LogSink& log) {
  // This receiver's session texts carry a prefix before the four-character
  // session id.
  const std::size_t session_length = std::strlen(group.session_text);
  const char* session = group.session_text;
  // Shorter texts, or any text without a recognised block, are kept whole.
  if (leading_block_recognised && session_length > kSessionIdLength) {
    session += session_length - kSessionIdLength;
  }
  CopyText(bestpos->session_id, session);
  // A NaN or out-of-range mask ends up 0 through ToInt16.
  bestpos->elevation_mask = ToInt16(RoundToPowerOfTen(group.elevation_mask_value, 0));

  // An empty marker name falls back to the marker number.
  CopyText(site->marker_name,
           group.marker_name_text[0] != '\0' ? group.marker_name_text : group.marker_number_text);
  site->has_marker_name = 1;
  CopyText(site->marker_number, group.marker_number_text);
  site->has_marker_number = 1;
  CopyText(site->antenna_number, group.antenna_number_text);
  site->has_antenna_number = 1;
  ApplyAntennaText(group.antenna_text, antenna_list_file, site, log);

  // NaN is refused with the out-of-range values: it would print as "nan" in
  // every header.
  const double height = group.antenna_height_value;
  // Out-of-range or NaN leaves has_antenna_height 0 and the height 0.0.
  if (!(height >= -kAntennaHeightLimit && height <= kAntennaHeightLimit)) {
    LogDiagnostic(log, "Warning: antenna height is out of range (%.4f)\n", height);
    site->antenna_height = 0.0;
  } else {
    site->antenna_height = height;
    site->has_antenna_height = 1;
  }
  // Runs last, after the epochs have set interval and min_interval.
  ApplySamplingRate(group, obs_info, log);
}

// Step 7: PROJECTDEF overrides what the leading block gave.
void ApplyProjectDefinition(const ProjectDefinition& project, KTR_SITE_INFO* site) {
  // Empty PROJECTDEF texts keep what the leading block gave.
  if (project.project_text_2[0] != '\0') {
    CopyText(site->agency, project.project_text_2);
    site->has_agency = 1;
  }
  if (project.project_text_3[0] != '\0') {
    CopyText(site->observer, project.project_text_3);
    site->has_observer = 1;
  }
}

// Step 8: a position of exactly zero in any axis or beyond the limit is no
// position at all.
void ApplyApproximatePosition(const KTR_BESTPOS& bestpos, KTR_SITE_INFO* site) {
  site->has_approx_position = 0;
  // has_approx_position is set here but may still be cleared by the checks below.
  if (bestpos.position_valid != 0) {
    site->has_approx_position = 1;
    // The record is packed: its doubles are computed in locals, not through
    // pointers to possibly misaligned fields.
    double x = 0.0, y = 0.0, z = 0.0;
    GeodeticToEcef(codec::kWgs84SemiMajorAxis, codec::kWgs84InverseFlattening, bestpos.latitude,
                   bestpos.longitude, bestpos.ellipsoid_height, &x, &y, &z);
    site->approx_x = x;
    site->approx_y = y;
    site->approx_z = z;
  }
  // Applies even when no position was computed. The memset left all three at zero, so the flag
  // ends 0; one axis at exactly 0.0 also clears it.
  for (const double coordinate : {site->approx_x, site->approx_y, site->approx_z}) {
    if (!(coordinate < kApproxPositionLimit) || coordinate == 0.0) site->has_approx_position = 0;
  }
  // All three are zeroed together so a partly valid position is never left behind.
  if (site->has_approx_position == 0) {
    site->approx_x = 0.0;
    site->approx_y = 0.0;
    site->approx_z = 0.0;
  }
}

void AppendObservationType(std::uint8_t code, KTR_BESTPOS* bestpos) {
  // No bound check; ApplyObservationTypes appends at most five codes after resetting the count.
  bestpos->obs_types[bestpos->obs_type_count++] = code;
}

// Step 12: the observation types in RINEX order.
void ApplyObservationTypes(const KTR_OBS_INFO& obs_info, KTR_BESTPOS* bestpos, const LogSink& log) {
  // Reset first, so a second call does not append to the previous list.
  bestpos->obs_type_count = 0;
  if (obs_info.has_l1_phase != 0) AppendObservationType(kTypeL1, bestpos);
  if (obs_info.has_l1_code != 0) {
    // Kind 1 gives C1 and 2 gives P1; any other kind warns and still lists C1.
    switch (obs_info.l1_code_kind) {
      case 1:
        AppendObservationType(kTypeC1, bestpos);
        break;
      case 2:
        AppendObservationType(kTypeP1, bestpos);
        break;
      default:
        LogDiagnostic(log, "Warning: Unknown L1 Code type (%02x)\n", obs_info.l1_code_kind);
        AppendObservationType(kTypeC1, bestpos);
    }
  }
  if (obs_info.has_l2_phase != 0) AppendObservationType(kTypeL2, bestpos);
  if (obs_info.has_l2_code != 0) {
    // Kind 3 gives C2 and kinds 4 and 5 give P2; any other kind warns and lists P2.
    switch (obs_info.l2_code_kind) {
      case 3:
        AppendObservationType(kTypeC2, bestpos);
        break;
      case 4:
      case 5:
        AppendObservationType(kTypeP2, bestpos);
        break;
      default:
        LogDiagnostic(log, "Warning: Unknown L2 Code type (%02x)\n", obs_info.l2_code_kind);
        AppendObservationType(kTypeP2, bestpos);
    }
  }
  // Doppler is listed only for L1 and always last.
  if (obs_info.has_l1_doppler != 0) AppendObservationType(kTypeD1, bestpos);
}

}  // namespace

bool AssembleSiteInfo(const DecodedMessages& messages, const ListFiles& lists,
                      const char* dat_file_name, KTR_OBS_INFO* obs_info, KTR_BESTPOS* bestpos,
                      KTR_SITE_INFO* site, const LogSink& log) {
  const MessageCounters& counters = messages.counters;
  if (!CheckMessagesPresent(counters, log)) return false;
  // Cleared only after the checks pass, so a failed assembly leaves the site record as it was.
  std::memset(site, 0, sizeof(*site));

  // Without a GROUPDEF in this file the station is unknown.
  const char* station = counters.groupdef != 0 ? messages.groupdef.marker_name_text : "";
  // Names are built from first_week and first_seconds even when has_obs is 0.
  BuildFileNames(obs_info->first_week, obs_info->first_seconds, station, dat_file_name, site);

  // The result only decides whether the GROUPDEF session text loses its prefix.
  const bool leading_block_recognised = ApplyLeadingBlock(messages, site);
  if (counters.version != 0 && messages.version.component_count != 0) {
    ApplyVersion(messages.version, lists.receiver_list_file, site, log);
  }
  if (counters.groupdef != 0) {
    ApplyGroupDefinition(messages.groupdef, leading_block_recognised, lists.antenna_list_file, site,
                         bestpos, obs_info, log);
  }
  if (counters.projectdef != 0) ApplyProjectDefinition(messages.projectdef, site);
  // Uses the bestpos the caller filled from BESTPOS; a zeroed position_valid means no position.
  ApplyApproximatePosition(*bestpos, site);
  if (counters.ionutc != 0) {
    site->leap_seconds = messages.ionutc.delta_t_ls;
    site->has_leap_seconds = 1;
  }
  if (obs_info->has_obs != 0) {
    site->first_gps_week = obs_info->first_week;
    site->has_first_gps_week = 1;
  }
  // Fixed defaults: no Doppler writing, no clock offset, full-wavelength factors for L1 and L2 and
  // no per-satellite factors.
  site->write_doppler = 0;
  site->clock_offset_applied = 0;
  bestpos->wavelength_factor_l1 = 1;
  bestpos->wavelength_factor_l2 = 1;
  bestpos->wavelength_factor_sats = 0;
  ApplyObservationTypes(*obs_info, bestpos, log);
  return true;
}

void BuildFileNames(int week, double seconds, const char* station, const char* dat_file_name,
                    KTR_SITE_INFO* site) {
  // The week is the receiver's 16-bit count, widened like the writers widen
  // it, so the names carry the year and day the headers print.
  CalendarTime calendar{};
  // The 16-bit week is corrected before conversion, so the file names and headers give the same
  // day.
  GpsTimeToCalendar(CorrectGpsWeek(static_cast<std::uint16_t>(week)), seconds, &calendar);
  // Two-digit year, e.g. 2024 gives "24".
  std::snprintf(site->year_2digit, sizeof(site->year_2digit), "%02d", calendar.year % 100);

  std::size_t used = 0;
  // Non-alphanumerics are skipped, not replaced; e.g. "a-b c" gives "abc", then padded to "abc0".
  for (const char* c = station != nullptr ? station : ""; *c != '\0' && used < kStationCharacters;
       ++c) {
    if (IsAsciiAlphanumeric(*c)) site->rinex_short_name[used++] = *c;
  }
  while (used < kStationCharacters) site->rinex_short_name[used++] = '0';
  CalendarDayOfYear(calendar.year, calendar.month, calendar.day, &calendar);
  // Day of year in three digits then a literal 0, e.g. day 45 gives "0450", so the name becomes
  // "abc00450".
  std::snprintf(site->rinex_short_name + kStationCharacters,
                sizeof(site->rinex_short_name) - kStationCharacters, "%03d%01d",
                calendar.day_of_year, 0);

  // Directory removed with either separator; the base ends at the last '.', e.g. "/d/x.tar.gz"
  // gives "x.tar", and a name without a dot is kept whole.
  const char* name = FileNamePart(dat_file_name != nullptr ? dat_file_name : "");
  const char* extension = std::strrchr(name, '.');
  const std::size_t length =
      extension != nullptr ? static_cast<std::size_t>(extension - name) : std::strlen(name);
  // Cut to the field size if the base is longer.
  CopyText(site->file_base_name, sizeof(site->file_base_name), name, length);
}

void GeodeticToEcef(double semi_major_axis, double inverse_flattening, double latitude,
                    double longitude, double height, double* x, double* y, double* z) {
  const double phi = latitude * codec::kDegreesToRadians;
  const double lambda = longitude * codec::kDegreesToRadians;
  const double flattening = 1.0 / inverse_flattening;
  // First eccentricity squared from the flattening: e2 = f(2 - f).
  const double e2 = (2.0 - flattening) * flattening;
  const double sin_phi = std::sin(phi);
  // Prime vertical radius of curvature at this latitude; height is added along the normal for each
  // axis.
  const double n = semi_major_axis / std::sqrt(1.0 - e2 * sin_phi * sin_phi);
  *x = (n + height) * std::cos(phi) * std::cos(lambda);
  *y = (n + height) * std::cos(phi) * std::sin(lambda);
  *z = ((1.0 - e2) * n + height) * sin_phi;
}

}  // namespace zodadoz
