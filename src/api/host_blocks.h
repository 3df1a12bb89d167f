// The five records and two stores the host passes to every worker, and the
// worker's own copies of the records.
#pragma once

#include "base/diagnostics.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

struct HostBlocks {
  KTR_SITE_INFO* site_info;
  KTR_BESTPOS* bestpos;
  KTR_IONUTC* ionutc;
  KTR_OBS_INFO* obs_info;
  KTR_EPH_INFO* eph_info;
  KTR_OBS* obs_store;
  KTR_EPH* eph_store;
};

struct HostRecords {
  KTR_SITE_INFO site_info;
  KTR_BESTPOS bestpos;
  KTR_IONUTC ionutc;
  KTR_OBS_INFO obs_info;
  KTR_EPH_INFO eph_info;
};

// False, with a warning naming the first missing block, when a record or a
// store the worker needs is null. The ephemeris store is checked only when
// `needs_eph_store` is true.
bool CheckHostBlocks(const HostBlocks& blocks, bool needs_eph_store, const LogSink& log);

// Whole-block copies, in the order SITE_INFO, BESTPOS, IONUTC, OBS_INFO,
// EPH_INFO.
void CopyRecordsOut(const HostRecords& records, const HostBlocks& blocks);
void CopyRecordsIn(const HostBlocks& blocks, HostRecords* records);

}  // namespace zodadoz
