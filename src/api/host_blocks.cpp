/*
 * Checks the host's block pointers and copies the five records between the host's blocks and a
 * worker's own copies. Both copy functions dereference every record pointer without checking, so
 * CheckHostBlocks must pass first.
 */
#include "api/host_blocks.h"

#include <cstring>

namespace zodadoz {

namespace {

bool Present(const void* block, const char* name, const LogSink& log) {
  if (block != nullptr) return true;
  LogDiagnostic(log, "Warning: %s pointer is null\n", name);
  return false;
}

}  // namespace

bool CheckHostBlocks(const HostBlocks& b, bool needs_eph_store, const LogSink& log) {
  // The && chain stops at the first null, so only that block is named in the log. KTR_EPH is not
  // checked at all when needs_eph_store is false.
  return Present(b.site_info, "KTR_SITE_INFO", log) && Present(b.bestpos, "KTR_BESTPOS", log) &&
         Present(b.ionutc, "KTR_IONUTC", log) && Present(b.obs_info, "KTR_OBS_INFO", log) &&
         Present(b.eph_info, "KTR_EPH_INFO", log) && Present(b.obs_store, "KTR_OBS", log) &&
         (!needs_eph_store || Present(b.eph_store, "KTR_EPH", log));
}

// Copies each whole record byte for byte, padding included; neither store is touched.
void CopyRecordsOut(const HostRecords& r, const HostBlocks& b) {
  std::memcpy(b.site_info, &r.site_info, sizeof(KTR_SITE_INFO));
  std::memcpy(b.bestpos, &r.bestpos, sizeof(KTR_BESTPOS));
  std::memcpy(b.ionutc, &r.ionutc, sizeof(KTR_IONUTC));
  std::memcpy(b.obs_info, &r.obs_info, sizeof(KTR_OBS_INFO));
  std::memcpy(b.eph_info, &r.eph_info, sizeof(KTR_EPH_INFO));
}

void CopyRecordsIn(const HostBlocks& b, HostRecords* r) {
  std::memcpy(&r->site_info, b.site_info, sizeof(KTR_SITE_INFO));
  std::memcpy(&r->bestpos, b.bestpos, sizeof(KTR_BESTPOS));
  std::memcpy(&r->ionutc, b.ionutc, sizeof(KTR_IONUTC));
  std::memcpy(&r->obs_info, b.obs_info, sizeof(KTR_OBS_INFO));
  std::memcpy(&r->eph_info, b.eph_info, sizeof(KTR_EPH_INFO));
}

}  // namespace zodadoz
