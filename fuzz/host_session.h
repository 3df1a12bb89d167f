// The host side of a fuzz run: records, stores and the three workers with
// the bundled list files and a log that goes nowhere.
#pragma once

#include <cstdint>
#include <string>

#include "zodadoz/zodadoz.h"

namespace zodadoz::fuzz {

struct HostSession {
  KTR_SITE_INFO site_info{};
  KTR_BESTPOS bestpos{};
  KTR_IONUTC ionutc{};
  KTR_OBS_INFO obs_info{};
  KTR_EPH_INFO eph_info{};
  KTR_OBS obs{};
  KTR_EPH eph{};

  HostSession() { InitSVDataKTR(&obs, &eph); }
  ~HostSession() { DestroySVDataKTR(&obs, &eph); }
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  int Run(KTR_WORKER worker, const std::string& raw, const std::string& output_directory) {
    return worker(raw.c_str(), output_directory.c_str(), ZODADOZ_DATA_DIR "/antenna.lst",
                  ZODADOZ_DATA_DIR "/receiver.lst", 1, "/dev/null", &site_info, &bestpos, &ionutc,
                  &obs_info, &eph_info, &obs, &eph);
  }
};

}  // namespace zodadoz::fuzz
