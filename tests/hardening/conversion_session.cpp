#include "hardening/conversion_session.h"

namespace zodadoz::testing {

std::string BundledList(const char* name) { return std::string(ZODADOZ_DATA_DIR) + "/" + name; }

ConversionSession::ConversionSession(const codec::Bytes& raw)
    : raw_(dir_.File("survey.dat")),
      output_directory_(dir_.path() + "/"),
      antenna_list_(BundledList("antenna.lst")),
      receiver_list_(BundledList("receiver.lst")),
      log_(dir_.File("run.log")) {
  WriteFile(raw_, raw);
  InitSVDataKTR(&obs, &eph);
}

ConversionSession::~ConversionSession() { DestroySVDataKTR(&obs, &eph); }

int ConversionSession::Run(KTR_WORKER worker) {
  return worker(raw_.c_str(), output_directory_.c_str(), antenna_list_.c_str(),
                receiver_list_.c_str(), 1, log_.c_str(), &site_info, &bestpos, &ionutc, &obs_info,
                &eph_info, &obs, &eph);
}

int ConversionSession::Decode() { return Run(GetSVInfoKTR); }
int ConversionSession::Convert() { return Run(ConvertRinexKTR); }
int ConversionSession::Report() { return Run(MakeSVInfoKTR); }

void ConversionSession::ResetStores() {
  DestroySVDataKTR(&obs, &eph);
  InitSVDataKTR(&obs, &eph);
}

bool StoresConsistent(const KTR_OBS& obs, const KTR_EPH& eph) {
  if (obs.epoch_count > 0 && obs.epochs == nullptr) return false;
  for (std::uint32_t i = 0; i < obs.epoch_count; ++i) {
    if (obs.epochs[i].record_count > 0 && obs.epochs[i].records == nullptr) return false;
  }
  if (eph.prn_count > 0 && eph.prns == nullptr) return false;
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < eph.prn_count; ++i) {
    if (eph.prns[i].record_count > 0 && eph.prns[i].records == nullptr) return false;
    total += eph.prns[i].record_count;
  }
  return total == eph.record_total;
}

}  // namespace zodadoz::testing
