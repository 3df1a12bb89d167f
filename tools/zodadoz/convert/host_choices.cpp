/*
 * Copies the convert options into the host's fields of KTR_SITE_INFO, and reads back the base name
 * the writers will use from the field the name mode selects. Text fields are cut to fit and
 * zero-filled, and each header override also sets its flag, so the fields that were given can be
 * told from those that were not.
 */
#include "convert/host_choices.h"

#include <algorithm>
#include <cstring>

namespace zodadoz::cli {

namespace {

// A 61-byte field holds at most 60 characters and its terminating zero.
template <std::size_t N>
void SetField(char (&field)[N], const std::string& text, std::uint8_t* flag = nullptr) {
  // Text longer than the field is cut to N - 1 characters: for N = 61, a 70-character name keeps
  // its first 60.
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  // Zeroing the whole rest keeps the last byte zero and clears any longer text that was there
  // before.
  std::memset(field + length, 0, N - length);
  if (flag != nullptr) *flag = 1;
}

// strnlen stops at N, so a field with no zero in it still gives at most N characters.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

void ApplyHostChoices(const ConvertOptions& o, KTR_SITE_INFO* site) {
  switch (o.name_mode) {
    case NameMode::kRaw:
      // The three values 0, 1 and 2 are the ones OutputBaseName switches on.
      site->file_name_mode = 0;
      break;
    case NameMode::kRinex:
      site->file_name_mode = 1;
      break;
    case NameMode::kUser:
      site->file_name_mode = 2;
      SetField(site->user_file_name, o.user_name);
      break;
  }
  // Unset options leave the field and its flag as they were.
  if (o.run_by) SetField(site->run_by, *o.run_by, &site->has_run_by);
  site->write_doppler = o.doppler ? 1 : 0;
  site->clock_offset_applied = o.apply_clock_offset ? 1 : 0;
  const HeaderOverrides& h = o.overrides;
  if (h.marker_name) SetField(site->marker_name, *h.marker_name, &site->has_marker_name);
  if (h.marker_number) SetField(site->marker_number, *h.marker_number, &site->has_marker_number);
  if (h.observer) SetField(site->observer, *h.observer, &site->has_observer);
  if (h.agency) SetField(site->agency, *h.agency, &site->has_agency);
  if (h.antenna_height) {
    site->antenna_height = *h.antenna_height;
    site->has_antenna_height = 1;
  }
}

std::string OutputBaseName(const KTR_SITE_INFO& site) {
  switch (site.file_name_mode) {
    case 2:
      return FieldText(site.user_file_name);
    case 1:
      return FieldText(site.rinex_short_name);
    // Any mode other than 1 or 2 takes file_base_name.
    default:
      return FieldText(site.file_base_name);
  }
}

}  // namespace zodadoz::cli
