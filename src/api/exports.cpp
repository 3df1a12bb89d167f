// The six functions the host calls. Each worker is self-contained: it makes
// its own context, does its work and cleans up on every path; what one call
// hands to the next travels through the host's records and stores only.
#include <cerrno>
#include <cstdint>
#include <new>

#include "api/call_context.h"
#include "api/host_blocks.h"
#include "api/raw_feed.h"
#include "api/worker_preamble.h"
#include "base/allocator.h"
#include "base/diagnostics.h"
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
bool FinishDecode(CallContext* c, const HostBlocks& blocks) {
  HostRecords& r = c->records;
  SortEphemerisPrns(blocks.eph_store);
  return SummariseObservations(blocks.obs_store, blocks.eph_store, &r.obs_info, c->log) &&
         AssembleSiteInfo(c->decoder.messages, c->lists(), c->dat_file_name, &r.obs_info,
                          &r.bestpos, &r.site_info, c->log);
}

bool Decode(CallContext* c, const HostBlocks& blocks) {
  if (c->dat_file_name == nullptr) {
    LogDiagnostic(c->log, "Warning: no DAT file name is given\n");
    return false;
  }
  if (!CheckHostBlocks(blocks, true, c->log)) return false;
  if (!FeedRawFile(c, blocks.obs_store, blocks.eph_store)) return false;
  if (!FinishDecode(c, blocks)) return false;
  CopyRecordsOut(c->records, blocks);
  return true;
}

// A conversion that could not write all of its output is a failure, even
// though each step has already logged its own cause.
bool Convert(CallContext* c, const HostBlocks& blocks) {
  if (!CheckHostBlocks(blocks, true, c->log)) return false;
  HostRecords& r = c->records;
  CopyRecordsIn(blocks, &r);
  return WriteRinexFiles(r.site_info, &r.bestpos, r.ionutc, &r.obs_info, blocks.obs_store,
                         blocks.eph_store, c->output_directory, c->lists(), c->log);
}

bool MakeReport(CallContext* c, const HostBlocks& blocks) {
  if (!CheckHostBlocks(blocks, false, c->log)) return false;
  HostRecords& r = c->records;
  CopyRecordsIn(blocks, &r);
  return WriteSvInfoReport(r.site_info, &r.bestpos, r.obs_info, blocks.obs_store, c->dat_file_name,
                           c->output_directory, c->lists(), c->log);
}

using WorkerBody = bool (*)(CallContext*, const HostBlocks&);

// The writers build their lines in storage from operator new, not through
// the allocation seam; when that runs out, the exception must end the worker
// here rather than cross into the host.
bool RunBody(CallContext* context, const HostBlocks& blocks, WorkerBody body) {
  try {
    return body(context, blocks);
  } catch (const std::bad_alloc&) {
    LogDiagnostic(context->log, "Error: out of memory for output text (%s)\n",
                  ErrorText(ENOMEM).c_str());
    return false;
  }
}

// Preamble, body, cleanup: the shape of all three workers. The context is
// this call's own, so calls on other threads never meet it.
std::int32_t RunWorker(const WorkerNames& names, LogOpenMode mode, const HostBlocks& blocks,
                       WorkerBody body) {
  CallContext context;
  const bool done = RunWorkerPreamble(names, mode, &context) && RunBody(&context, blocks, body);
  context.Cleanup();
  return done ? 0 : -1;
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
