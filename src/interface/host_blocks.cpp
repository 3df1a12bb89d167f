/*
 * Checks that the caller's record blocks were all supplied, and moves the five records between
 * those blocks and the shared library context in either direction. Run CheckHostBlocks before
 * either copy, because both copies use every record pointer without testing it.
 */
#include "interface/host_blocks.h"

#include <cstring>

#include "interface/diagnostics.h"
#include "interface/library_context.h"

namespace zodadoz {

namespace {

// True for a non-null block; a null block logs a warning that names it and returns false.
bool Present(const void* block, const char* name) {
  if (block != nullptr) return true;
  LogDiagnostic(kLogPrefix, "Warning: %s pointer is null\n", name);
  return false;
}

}  // namespace

// The && chain stops at the first null block, so one call logs at most one warning. The ephemeris
// store is checked only when needs_eph_store is set.
bool CheckHostBlocks(const HostBlocks& b, bool needs_eph_store) {
  return Present(b.site_info, "KTR_SITE_INFO") && Present(b.bestpos, "KTR_BESTPOS") &&
         Present(b.ionutc, "KTR_IONUTC") && Present(b.obs_info, "KTR_OBS_INFO") &&
         Present(b.eph_info, "KTR_EPH_INFO") && Present(b.obs_store, "KTR_OBS") &&
         (!needs_eph_store || Present(b.eph_store, "KTR_EPH"));
}

// Copies the records byte for byte out of the context into the host's blocks; neither store is
// copied.
void CopyRecordsOut(const HostBlocks& b) {
  const LibraryContext& c = g_context;
  std::memcpy(b.site_info, &c.site_info, sizeof(KTR_SITE_INFO));
  std::memcpy(b.bestpos, &c.bestpos, sizeof(KTR_BESTPOS));
  std::memcpy(b.ionutc, &c.ionutc, sizeof(KTR_IONUTC));
  std::memcpy(b.obs_info, &c.obs_info, sizeof(KTR_OBS_INFO));
  std::memcpy(b.eph_info, &c.eph_info, sizeof(KTR_EPH_INFO));
}

void CopyRecordsIn(const HostBlocks& b) {
  LibraryContext& c = g_context;
  std::memcpy(&c.site_info, b.site_info, sizeof(KTR_SITE_INFO));
  std::memcpy(&c.bestpos, b.bestpos, sizeof(KTR_BESTPOS));
  std::memcpy(&c.ionutc, b.ionutc, sizeof(KTR_IONUTC));
  std::memcpy(&c.obs_info, b.obs_info, sizeof(KTR_OBS_INFO));
  std::memcpy(&c.eph_info, b.eph_info, sizeof(KTR_EPH_INFO));
}

}  // namespace zodadoz
