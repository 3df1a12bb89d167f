#include "decoding/auxiliary_messages.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "codec/byte_readers.h"
#include "codec/frame_layout.h"
#include "decoding/message_body.h"
#include "interface/diagnostics.h"

namespace zodadoz {

namespace {

using codec::ReadDouble;
using codec::ReadFloat;
using codec::ReadI32;
using codec::ReadU32;

constexpr std::uint32_t kDatumWgs84 = 61;
constexpr double kMaxAbsDegrees = 180.0;
constexpr double kMaxAbsHeight = 30000000.0;

constexpr std::size_t kVersionBlockSize = 108;
constexpr std::size_t kGroupDefSpecsOffset = 168;
constexpr std::size_t kLogSpecSize = 24;

// The receiver's texts fill their field and need not end in a zero byte:
// copy up to the first zero, at most `size` bytes, and terminate (`out`
// holds size + 1 bytes).
void CopyText(char* out, const std::uint8_t* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n] != 0) {
    out[n] = static_cast<char>(field[n]);
    ++n;
  }
  out[n] = '\0';
}

template <std::size_t N>
void CopyText(char (&out)[N], const std::uint8_t* field) {
  CopyText(out, field, N - 1);
}

bool Within(double value, double bound) { return value >= -bound && value <= bound; }

}  // namespace

int DecodeIonUtc(const std::uint8_t* frame, IonUtcMessage* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxIonUtc];
  CopyMessageBody(frame, body, sizeof body);
  for (int i = 0; i < 4; ++i) {
    m->alpha[i] = ReadDouble(body + 8 * i);
    m->beta[i] = ReadDouble(body + 32 + 8 * i);
  }
  m->utc_week = ReadU32(body + 64);
  m->utc_tot = ReadU32(body + 68);
  m->utc_a0 = ReadDouble(body + 72);
  m->utc_a1 = ReadDouble(body + 80);
  m->delta_t_ls = ReadI32(body + 96);
  return 0;
}

int DecodeBestPos(const std::uint8_t* frame, BestPosMessage* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxBestPos];
  CopyMessageBody(frame, body, sizeof body);
  m->latitude = ReadDouble(body + 8);
  m->longitude = ReadDouble(body + 16);
  m->height = ReadDouble(body + 24);
  m->undulation = ReadFloat(body + 32);
  m->datum_id = ReadU32(body + 36);
  m->latitude_std = ReadFloat(body + 40);
  m->longitude_std = ReadFloat(body + 44);
  m->height_std = ReadFloat(body + 48);
  return 0;
}

int DecodeVersion(const std::uint8_t* frame, VersionInfo* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxVersion];
  CopyMessageBody(frame, body, sizeof body);
  std::uint32_t count = ReadU32(body);
  if (count > kMaxVersionComponents) {
    LogDiagnostic(kLogPrefix, "Warning: number of components (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), kMaxVersionComponents);
    count = kMaxVersionComponents;
  }
  m->component_count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* block = body + 4 + kVersionBlockSize * i;
    VersionComponent& c = m->components[i];
    c.component_type = ReadU32(block);
    CopyText(c.model, block + 4);
    CopyText(c.serial_number, block + 20);
    CopyText(c.sw_version, block + 52);
  }
  return 0;
}

int DecodeGroupDef(const std::uint8_t* frame, GroupDefinition* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxGroupDef];
  CopyMessageBody(frame, body, sizeof body);
  CopyText(m->session_text, body + 12);
  CopyText(m->antenna_number_text, body + 20);
  CopyText(m->antenna_text, body + 36);
  m->antenna_height_value = ReadFloat(body + 52);
  m->elevation_mask_value = ReadFloat(body + 56);
  CopyText(m->marker_number_text, body + 96);
  CopyText(m->marker_name_text, body + 104);

  std::uint32_t count = ReadU32(body + 164);
  if (count > kMaxLogSpecs) {
    LogDiagnostic(kLogPrefix, "Warning: number of log specifications (%u) is bigger than %d\n",
                  static_cast<unsigned>(count), kMaxLogSpecs);
    count = kMaxLogSpecs;
  }
  m->log_spec_count = count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* log_spec = body + kGroupDefSpecsOffset + kLogSpecSize * i;
    m->log_specs[i].log_message_id = ReadU32(log_spec);
    m->log_specs[i].log_trigger = ReadU32(log_spec + 4);
    m->log_specs[i].log_period = ReadFloat(log_spec + 8);
  }
  return 0;
}

int DecodeProjectDef(const std::uint8_t* frame, ProjectDefinition* m) {
  std::memset(m, 0, sizeof *m);
  std::uint8_t body[codec::kMaxProjectDef];
  CopyMessageBody(frame, body, sizeof body);
  CopyText(m->project_text_1, body);
  CopyText(m->project_text_2, body + 32);
  CopyText(m->project_text_3, body + 64);
  return 0;
}

void StoreIonUtc(const IonUtcMessage& message, KTR_IONUTC* ionutc) {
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

void OfferBestPos(const BestPosMessage& message, KTR_BESTPOS* bestpos, double* best_sigma) {
  if (message.datum_id != kDatumWgs84) {
    LogDiagnostic(kLogPrefix, "Warning: BESTPOS: Datum ID Number is not WGS-84 (%ld)\n",
                  static_cast<long>(message.datum_id));
  }
  const double h_std = message.height_std;
  const double lon_std = message.longitude_std;
  const double lat_std = message.latitude_std;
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
  const double height = message.undulation + message.height;
  if (!Within(height, kMaxAbsHeight)) return;

  *best_sigma = sigma;
  bestpos->latitude = message.latitude;
  bestpos->longitude = message.longitude;
  bestpos->ellipsoid_height = height;
  bestpos->position_valid = 1;
}

}  // namespace zodadoz
