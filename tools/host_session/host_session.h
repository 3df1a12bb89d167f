// One raw data file through the library, the way every host calls it:
// InitSVDataKTR, GetSVInfoKTR, (the host's choices in KTR_SITE_INFO),
// ConvertRinexKTR and/or MakeSVInfoKTR, DestroySVDataKTR. The session owns
// the five records and the two stores and holds the names every worker is
// given. It uses only the public header: the program and the benchmark link
// the shared library, tests may link the library's static archive instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zodadoz/zodadoz.h"

namespace zodadoz::host {

// What every worker call names.
struct SessionFiles {
  std::string raw_file;
  // Placed before the output names: a folder with its trailing separator.
  std::string output_prefix;
  std::string antenna_list;
  std::string receiver_list;
  std::optional<std::string> log_file;  // none: messages go to the terminal
};

class HostSession {
 public:
  explicit HostSession(SessionFiles files);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // What `worker` returned (0 or -1) when called with the session's names,
  // records and stores.
  std::int32_t Run(KTR_WORKER worker);
  // Each is true when its worker returned 0.
  bool Decode();       // GetSVInfoKTR
  bool WriteRinex();   // ConvertRinexKTR
  bool WriteReport();  // MakeSVInfoKTR
  // Frees what the library allocated in the stores and starts them afresh.
  void ResetStores();

  SessionFiles& files() { return files_; }
  const SessionFiles& files() const { return files_; }
  KTR_SITE_INFO& site_info() { return site_info_; }
  const KTR_SITE_INFO& site_info() const { return site_info_; }
  KTR_BESTPOS& bestpos() { return bestpos_; }
  const KTR_BESTPOS& bestpos() const { return bestpos_; }
  KTR_IONUTC& ionutc() { return ionutc_; }
  const KTR_IONUTC& ionutc() const { return ionutc_; }
  KTR_OBS_INFO& obs_info() { return obs_info_; }
  const KTR_OBS_INFO& obs_info() const { return obs_info_; }
  KTR_EPH_INFO& eph_info() { return eph_info_; }
  const KTR_EPH_INFO& eph_info() const { return eph_info_; }
  KTR_OBS& obs_store() { return obs_store_; }
  const KTR_OBS& obs_store() const { return obs_store_; }
  KTR_EPH& eph_store() { return eph_store_; }
  const KTR_EPH& eph_store() const { return eph_store_; }

 private:
  SessionFiles files_;
  KTR_SITE_INFO site_info_{};
  KTR_BESTPOS bestpos_{};
  KTR_IONUTC ionutc_{};
  KTR_OBS_INFO obs_info_{};
  KTR_EPH_INFO eph_info_{};
  KTR_OBS obs_store_{};
  KTR_EPH eph_store_{};
};

}  // namespace zodadoz::host
