/*
 * Turns the bodies of IONUTC, BESTPOS, VERSION, GROUPDEF and PROJECTDEF frames into message
 * structs, and moves IONUTC and BESTPOS results into the library's KTR records. Each decoder
 * zeroes its output, copies the body out of the frame into a local buffer as large as that kind's
 * largest body, and reads fields at the layout headers' offsets. Texts are copied only up to their
 * first zero byte and always terminated. Across calls, OfferBestPos keeps the finite, in-range
 * position with the smallest 3-D sigma, and the caller holds that sigma between calls.
 */
#include "decoding/auxiliary_messages.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/diagnostics.h"
#include "codec/bestpos_layout.h"
#include "codec/byte_readers.h"
#include "codec/groupdef_layout.h"
#include "codec/ionutc_layout.h"
#include "codec/projectdef_layout.h"
#include "codec/version_layout.h"
#include "decoding/message_body.h"

namespace zodadoz {

namespace {

using codec::ReadDouble;
using codec::ReadFloat;
using codec::ReadI32;
using codec::ReadU32;

// Bounds for OfferBestPos: latitude and longitude in degrees, and the ellipsoid height it derives
// from height plus undulation.
constexpr double kMaxAbsDegrees = 180.0;
constexpr double kMaxAbsHeight = 30000000.0;

// The receiver's texts fill their field and need not end in a zero byte:
// copy up to the first zero, at most `size` bytes, and terminate (`out`
// holds size + 1 bytes).
void CopyText(char* out, const std::uint8_t* field, std::size_t size) {
  // n stops at the first zero byte or at size, so out[n] is the terminator; a field that starts
  // with a zero gives an empty string.
  std::size_t n = 0;
  while (n < size && field[n] != 0) {
    out[n] = static_cast<char>(field[n]);
    ++n;
  }
  out[n] = '\0';
}

// Takes the size from the destination array: a char[17] copies at most 16 bytes and keeps the last
// one for the terminator.
template <std::size_t N>
void CopyText(char (&out)[N], const std::uint8_t* field) {
  CopyText(out, field, N - 1);
}

// Inclusive at both ends; a NaN fails both comparisons and so counts as outside.
bool Within(double value, double bound) { return value >= -bound && value <= bound; }

}  // namespace

void DecodeIonUtc(const std::uint8_t* frame, IonUtcMessage* m) {
  // Every decoder clears its output first, so padding, and any field it does not fill, reads as
  // zero.
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxIonUtc];
  CopyMessageBody(frame, body, sizeof body);
  // alpha and beta are each four consecutive 8-byte doubles, so coefficient i sits 8 * i bytes
  // past its array's offset.
  for (int i = 0; i < 4; ++i) {
    m->alpha[i] = ReadDouble(body + codec::kIonUtcAlphaOffset + 8 * i);
    m->beta[i] = ReadDouble(body + codec::kIonUtcBetaOffset + 8 * i);
  }
  m->utc_week = ReadU32(body + codec::kIonUtcWeekOffset);
  m->utc_tot = ReadU32(body + codec::kIonUtcTotOffset);
  m->utc_a0 = ReadDouble(body + codec::kIonUtcA0Offset);
  m->utc_a1 = ReadDouble(body + codec::kIonUtcA1Offset);
  m->delta_t_ls = ReadI32(body + codec::kIonUtcDeltaTlsOffset);
}

void DecodeBestPos(const std::uint8_t* frame, BestPosMessage* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxBestPos];
  CopyMessageBody(frame, body, sizeof body);
  m->latitude = ReadDouble(body + codec::kBestPosLatitudeOffset);
  m->longitude = ReadDouble(body + codec::kBestPosLongitudeOffset);
  m->height = ReadDouble(body + codec::kBestPosHeightOffset);
  m->undulation = ReadFloat(body + codec::kBestPosUndulationOffset);
  m->datum_id = ReadU32(body + codec::kBestPosDatumOffset);
  m->latitude_std = ReadFloat(body + codec::kBestPosLatitudeStdOffset);
  m->longitude_std = ReadFloat(body + codec::kBestPosLongitudeStdOffset);
  m->height_std = ReadFloat(body + codec::kBestPosHeightStdOffset);
}

void DecodeVersion(const std::uint8_t* frame, VersionInfo* m, const LogSink& log) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxVersion];
  CopyMessageBody(frame, body, sizeof body);
  std::uint32_t count = ReadU32(body + codec::kVersionCountOffset);
  // Clamping before the loop keeps i inside the components array; blocks past the limit are not
  // read at all.
  if (count > kMaxVersionComponents) {
    LogDiagnostic(log, "Warning: number of components (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), kMaxVersionComponents);
    count = kMaxVersionComponents;
  }
  m->component_count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Block i starts 4 + 108 * i bytes into the body, so block 2 starts at byte 220.
    const std::uint8_t* block = body + codec::kVersionBlocksOffset + codec::kVersionBlockSize * i;
    VersionComponent& c = m->components[i];
    c.component_type = ReadU32(block + codec::kVersionTypeOffset);
    // Only the model, serial number and software version texts are kept; the text at
    // kVersionFurtherTextOffset is not copied.
    CopyText(c.model, block + codec::kVersionModelOffset);
    CopyText(c.serial_number, block + codec::kVersionSerialNumberOffset);
    CopyText(c.sw_version, block + codec::kVersionSwVersionOffset);
  }
}

void DecodeGroupDef(const std::uint8_t* frame, GroupDefinition* m, const LogSink& log) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxGroupDef];
  CopyMessageBody(frame, body, sizeof body);
  CopyText(m->session_text, body + codec::kGroupDefSessionOffset);
  CopyText(m->antenna_number_text, body + codec::kGroupDefAntennaNumberOffset);
  CopyText(m->antenna_text, body + codec::kGroupDefAntennaTextOffset);
  m->antenna_height_value = ReadFloat(body + codec::kGroupDefAntennaHeightOffset);
  m->elevation_mask_value = ReadFloat(body + codec::kGroupDefElevationMaskOffset);
  CopyText(m->marker_number_text, body + codec::kGroupDefMarkerNumberOffset);
  CopyText(m->marker_name_text, body + codec::kGroupDefMarkerNameOffset);

  // Same clamp as VERSION: log_specs never gets more than kMaxLogSpecs entries, and log_spec_count
  // matches what is filled.
  std::uint32_t count = ReadU32(body + codec::kGroupDefSpecCountOffset);
  if (count > kMaxLogSpecs) {
    LogDiagnostic(log, "Warning: number of log specifications (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), kMaxLogSpecs);
    count = kMaxLogSpecs;
  }
  m->log_spec_count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* log_spec =
        body + codec::kGroupDefSpecsOffset + codec::kGroupDefSpecSize * i;
    m->log_specs[i].log_message_id = ReadU32(log_spec + codec::kLogSpecMessageIdOffset);
    m->log_specs[i].log_trigger = ReadU32(log_spec + codec::kLogSpecTriggerOffset);
    m->log_specs[i].log_period = ReadFloat(log_spec + codec::kLogSpecPeriodOffset);
  }
}

void DecodeProjectDef(const std::uint8_t* frame, ProjectDefinition* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxProjectDef];
  CopyMessageBody(frame, body, sizeof body);
  CopyText(m->project_text_1, body + codec::kProjectDefText1Offset);
  CopyText(m->project_text_2, body + codec::kProjectDefText2Offset);
  CopyText(m->project_text_3, body + codec::kProjectDefText3Offset);
}

void StoreIonUtc(const IonUtcMessage& message, KTR_IONUTC* ionutc) {
  // The week is narrowed to 16 bits and the reference time widened to double to fit KTR_IONUTC;
  // ionutc_valid is set whatever the values are.
  ionutc->utc_week = static_cast<std::uint16_t>(message.utc_week);
  for (int i = 0; i < 4; ++i) {
    ionutc->alpha[i] = message.alpha[i];
    ionutc->beta[i] = message.beta[i];
  }
  ionutc->utc_a0 = message.utc_a0;
  ionutc->utc_a1 = message.utc_a1;
  ionutc->utc_tot = static_cast<double>(message.utc_tot);
  ionutc->ionutc_valid = 1;
}

void OfferBestPos(const BestPosMessage& message, KTR_BESTPOS* bestpos, double* best_sigma,
                  const LogSink& log) {
  // Another datum is only logged; the position is still offered.
  if (message.datum_id != codec::kBestPosDatumWgs84) {
    LogDiagnostic(log, "Warning: BESTPOS: Datum ID Number is not WGS-84 (%ld)\n",
                  static_cast<long>(message.datum_id));
  }
  const double h_std = message.height_std;
  const double lon_std = message.longitude_std;
  const double lat_std = message.latitude_std;
  // Root sum of squares of the three deviations: 0 m, 3 m and 4 m give 5 m.
  const double sigma = std::sqrt(h_std * h_std + lon_std * lon_std + lat_std * lat_std);
  // A sigma that is not a number cannot be compared; such a position would
  // otherwise stay for the rest of the file.
  if (std::isnan(sigma)) return;
  // A tie keeps the earlier position.
  if (bestpos->position_valid != 0 && !(sigma < *best_sigma)) return;
  // The latitude is held to the same ±180 degrees as the longitude. Written so
  // that a value that is not a number counts as out of range.
  if (!Within(message.latitude, kMaxAbsDegrees) || !Within(message.longitude, kMaxAbsDegrees)) {
    return;
  }
  // The ellipsoid height is the message height plus the undulation: 100.0 and -30.5 give 69.5.
  const double height = message.undulation + message.height;
  if (!Within(height, kMaxAbsHeight)) return;

  *best_sigma = sigma;
  // best_sigma changes only here, after every check has passed, so a rejected position never
  // tightens the bar for later ones.
  bestpos->latitude = message.latitude;
  bestpos->longitude = message.longitude;
  bestpos->ellipsoid_height = height;
  bestpos->position_valid = 1;
}

}  // namespace zodadoz
