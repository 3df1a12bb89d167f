/*
 * Runs one raw data file through the library's workers: the constructor initialises the two
 * stores, every worker gets the same names, records and stores, and the destructor frees the
 * stores.
 */
#include "host_session/host_session.h"

#include <utility>

namespace zodadoz::host {

HostSession::HostSession(SessionFiles files) : files_(std::move(files)) {
  InitSVDataKTR(&obs_store_, &eph_store_);
}

HostSession::~HostSession() { DestroySVDataKTR(&obs_store_, &eph_store_); }

std::int32_t HostSession::Run(KTR_WORKER worker) {
  // With no log file the worker gets a flag of 0 and a null name; otherwise a flag of 1 and the
  // name's characters.
  const char* log = files_.log_file ? files_.log_file->c_str() : nullptr;
  return worker(files_.raw_file.c_str(), files_.output_prefix.c_str(), files_.antenna_list.c_str(),
                files_.receiver_list.c_str(), files_.log_file ? 1 : 0, log, &site_info_, &bestpos_,
                &ionutc_, &obs_info_, &eph_info_, &obs_store_, &eph_store_);
}

bool HostSession::Decode() { return Run(GetSVInfoKTR) == 0; }
bool HostSession::WriteRinex() { return Run(ConvertRinexKTR) == 0; }
bool HostSession::WriteReport() { return Run(MakeSVInfoKTR) == 0; }

void HostSession::ResetStores() {
  // Destroy comes first so what the library allocated is freed before Init starts again.
  DestroySVDataKTR(&obs_store_, &eph_store_);
  InitSVDataKTR(&obs_store_, &eph_store_);
}

}  // namespace zodadoz::host
