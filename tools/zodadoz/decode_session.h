// One raw data file through the library, in the calling order of its
// header: InitSVDataKTR, GetSVInfoKTR, (host choices), ConvertRinexKTR
// and/or MakeSVInfoKTR, DestroySVDataKTR. The session owns the five records
// and the two stores, as every host does.
#pragma once

#include <optional>
#include <string>

#include "zodadoz/zodadoz.h"

namespace zodadoz::cli {

struct LibraryFiles {
  std::string antenna_list;
  std::string receiver_list;
  std::optional<std::string> log_file;  // none: messages go to the terminal
};

class DecodeSession {
 public:
  // `output_prefix` is placed before the output names: a folder with its
  // trailing separator.
  DecodeSession(std::string raw_file, std::string output_prefix, LibraryFiles files);
  ~DecodeSession();
  DecodeSession(const DecodeSession&) = delete;
  DecodeSession& operator=(const DecodeSession&) = delete;

  // Each is true when the library returned 0.
  bool Decode();
  bool WriteRinex();
  bool WriteReport();

  KTR_SITE_INFO& site_info() { return site_info_; }
  const KTR_BESTPOS& bestpos() const { return bestpos_; }
  const KTR_OBS_INFO& obs_info() const { return obs_info_; }
  const KTR_EPH& eph_store() const { return eph_store_; }

 private:
  using Worker = int32_t (*)(const char*, const char*, const char*, const char*, uint8_t,
                             const char*, KTR_SITE_INFO*, KTR_BESTPOS*, KTR_IONUTC*, KTR_OBS_INFO*,
                             KTR_EPH_INFO*, KTR_OBS*, KTR_EPH*);
  bool Call(Worker worker);

  std::string raw_file_;
  std::string output_prefix_;
  LibraryFiles files_;
  KTR_SITE_INFO site_info_{};
  KTR_BESTPOS bestpos_{};
  KTR_IONUTC ionutc_{};
  KTR_OBS_INFO obs_info_{};
  KTR_EPH_INFO eph_info_{};
  KTR_OBS obs_store_{};
  KTR_EPH eph_store_{};
};

}  // namespace zodadoz::cli
