// The six functions the host calls. Each worker is self-contained: it resets
// the context, does its work and cleans up on every path; what one call hands
// to the next travels through the host's records and stores only.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "interface/allocator.h"
#include "interface/diagnostics.h"
#include "interface/host_blocks.h"
#include "interface/library_context.h"
#include "interface/raw_feed.h"
#include "interface/worker_preamble.h"
#include "report/sv_info_report.h"
#include "rinex/rinex_files.h"
#include "site/site_assembly.h"
#include "stores/ephemeris_store.h"
#include "stores/observation_summary.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

namespace {

constexpr float kLibraryVersion = 1.06f;

// Sort, summary and header assembly once every byte has been fed.
int FinishDecode(const HostBlocks& blocks) {
  SortEphemerisPrns(blocks.eph_store);
  if (SummariseObservations(blocks.obs_store, blocks.eph_store) < 0) return -1;
  if (AssembleSiteInfo() < 0) return -1;
  return 0;
}

int Decode(const HostBlocks& blocks) {
  if (g_context.dat_file_name == nullptr) {
    LogDiagnostic(kLogPrefix, "Warning: no DAT file name is given\n");
    return -1;
  }
  if (!CheckHostBlocks(blocks, true)) return -1;
  if (FeedRawFile(blocks.obs_store, blocks.eph_store) < 0) return -1;
  if (FinishDecode(blocks) < 0) return -1;
  CopyRecordsOut(blocks);
  return 0;
}

// A conversion that could not write all of its output is a failure, even
// though each step has already logged its own cause.
int Convert(const HostBlocks& blocks) {
  if (!CheckHostBlocks(blocks, true)) return -1;
  CopyRecordsIn(blocks);
  const int result = WriteRinexFiles(blocks.obs_store, blocks.eph_store);
  if (result < 0 || g_context.rinex_obs_write_failed || g_context.rinex_nav_write_failed) {
    return -1;
  }
  return 0;
}

int MakeReport(const HostBlocks& blocks) {
  if (!CheckHostBlocks(blocks, false)) return -1;
  CopyRecordsIn(blocks);
  const int result = WriteSvInfoReport(blocks.obs_store);
  return result < 0 || g_context.sv_report_write_failed ? -1 : 0;
}

// The writers build their lines in storage from operator new, not through
// the allocation seam; when that runs out, the exception must end the worker
// here rather than cross into the host.
int RunBody(const HostBlocks& blocks, int (*body)(const HostBlocks&)) {
  try {
    return body(blocks);
  } catch (const std::bad_alloc&) {
    LogDiagnostic(kLogPrefix, "Error: out of memory for output text (%s)\n", std::strerror(ENOMEM));
    return -1;
  }
}

// Preamble, body, cleanup: the shape of all three workers.
int RunWorker(const WorkerNames& names, LogOpenMode mode, const HostBlocks& blocks,
              int (*body)(const HostBlocks&)) {
  if (RunWorkerPreamble(names, mode) < 0) return -1;
  const int result = RunBody(blocks, body);
  CleanupContext();
  return result;
}

void FreeObservationStore(KTR_OBS* store) {
  if (store->epochs != nullptr) {
    for (std::uint32_t i = 0; i < store->epoch_count; ++i) {
      LibFree(store->epochs[i].records);
      store->epochs[i].records = nullptr;
    }
    LibFree(store->epochs);
    store->epochs = nullptr;
  }
  store->epoch_count = 0;
}

void FreeEphemerisStore(KTR_EPH* store) {
  if (store->prns != nullptr) {
    for (std::uint32_t i = 0; i < store->prn_count; ++i) {
      LibFree(store->prns[i].records);
      store->prns[i].records = nullptr;
    }
    LibFree(store->prns);
    store->prns = nullptr;
  }
  store->record_total = 0;
  store->prn_count = 0;
}

}  // namespace

}  // namespace zodadoz

using zodadoz::HostBlocks;
using zodadoz::LogOpenMode;
using zodadoz::WorkerNames;

extern "C" {

int32_t GetSVInfoKTR(const char* dat_file_name, const char* output_directory,
                     const char* antenna_list_file, const char* receiver_list_file,
                     uint8_t log_enabled, const char* log_file_name, KTR_SITE_INFO* site_info,
                     KTR_BESTPOS* bestpos, KTR_IONUTC* ionutc, KTR_OBS_INFO* obs_info,
                     KTR_EPH_INFO* eph_info, KTR_OBS* obs_store, KTR_EPH* eph_store) {
  const WorkerNames names{dat_file_name,      output_directory, antenna_list_file,
                          receiver_list_file, log_enabled,      log_file_name};
  const HostBlocks blocks{site_info, bestpos, ionutc, obs_info, eph_info, obs_store, eph_store};
  return zodadoz::RunWorker(names, LogOpenMode::kTruncate, blocks, zodadoz::Decode);
}

int32_t ConvertRinexKTR(const char* dat_file_name, const char* output_directory,
                        const char* antenna_list_file, const char* receiver_list_file,
                        uint8_t log_enabled, const char* log_file_name, KTR_SITE_INFO* site_info,
                        KTR_BESTPOS* bestpos, KTR_IONUTC* ionutc, KTR_OBS_INFO* obs_info,
                        KTR_EPH_INFO* eph_info, KTR_OBS* obs_store, KTR_EPH* eph_store) {
  const WorkerNames names{dat_file_name,      output_directory, antenna_list_file,
                          receiver_list_file, log_enabled,      log_file_name};
  const HostBlocks blocks{site_info, bestpos, ionutc, obs_info, eph_info, obs_store, eph_store};
  return zodadoz::RunWorker(names, LogOpenMode::kAppend, blocks, zodadoz::Convert);
}

int32_t MakeSVInfoKTR(const char* dat_file_name, const char* output_directory,
                      const char* antenna_list_file, const char* receiver_list_file,
                      uint8_t log_enabled, const char* log_file_name, KTR_SITE_INFO* site_info,
                      KTR_BESTPOS* bestpos, KTR_IONUTC* ionutc, KTR_OBS_INFO* obs_info,
                      KTR_EPH_INFO* eph_info, KTR_OBS* obs_store, KTR_EPH* eph_store) {
  const WorkerNames names{dat_file_name,      output_directory, antenna_list_file,
                          receiver_list_file, log_enabled,      log_file_name};
  const HostBlocks blocks{site_info, bestpos, ionutc, obs_info, eph_info, obs_store, eph_store};
  return zodadoz::RunWorker(names, LogOpenMode::kAppend, blocks, zodadoz::MakeReport);
}

// A null store is simply skipped: there is nothing to prepare or release.
void InitSVDataKTR(KTR_OBS* obs_store, KTR_EPH* eph_store) {
  if (obs_store != nullptr) {
    obs_store->epoch_count = 0;
    obs_store->epochs = nullptr;
  }
  if (eph_store != nullptr) {
    eph_store->record_total = 0;
    eph_store->prn_count = 0;
    eph_store->prns = nullptr;
  }
}

void DestroySVDataKTR(KTR_OBS* obs_store, KTR_EPH* eph_store) {
  if (obs_store != nullptr) zodadoz::FreeObservationStore(obs_store);
  if (eph_store != nullptr) zodadoz::FreeEphemerisStore(eph_store);
}

float ZODADOZgetVersion(void) { return zodadoz::kLibraryVersion; }

}  // extern "C"
