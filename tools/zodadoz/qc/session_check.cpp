/*
 * Builds the quality-check settings for a decoded session, letting a caller-given mask and
 * position win over what the receiver recorded, and runs the check on the session's observation,
 * ephemeris and ionosphere/UTC data. The other functions name the outputs from a base name and
 * write one document, handing back the system's reason on failure.
 */
#include "qc/session_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zodadoz::cli {

quality::SessionQuality CheckDecodedSession(const host::HostSession& session,
                                            const std::optional<double>& mask_deg,
                                            const std::optional<std::array<double, 3>>& position) {
  const KTR_SITE_INFO& site = session.site_info();
  const KTR_BESTPOS& bestpos = session.bestpos();
  quality::QualityOptions q;
  // A recorded mask is used only when strictly between 0 and 90 degrees; 0 or 90 leave the default
  // of QualityOptions in place.
  if (mask_deg) {
    q.mask_deg = *mask_deg;
  } else if (bestpos.elevation_mask > 0 && bestpos.elevation_mask < 90) {
    q.mask_deg = bestpos.elevation_mask;
  }
  // The header position counts only when it is flagged and not all zero.
  if (position) {
    q.position = quality::Vec3{(*position)[0], (*position)[1], (*position)[2]};
  } else if (site.has_approx_position != 0 &&
             (site.approx_x != 0.0 || site.approx_y != 0.0 || site.approx_z != 0.0)) {
    q.position = quality::Vec3{site.approx_x, site.approx_y, site.approx_z};
  }
  return quality::CheckSession(session.obs_store(), session.eph_store(), session.ionutc(), q);
}

std::string QualityPagePath(const std::string& base) { return base + ".qc.html"; }
std::string QualityJsonPath(const std::string& base) { return base + ".qc.json"; }

bool WriteQualityDocument(const std::string& path, const std::string& text, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved before fclose, which may set errno again, so a failed write still reports its own
  // reason.
  const int write_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    *error = std::strerror(written ? errno : write_errno);
    return false;
  }
  return true;
}

}  // namespace zodadoz::cli
