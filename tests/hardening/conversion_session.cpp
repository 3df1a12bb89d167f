/*
 * Builds a conversion session's files in a fresh temporary directory, writes the given raw bytes
 * there, and checks that decoded observation and ephemeris stores have storage wherever their
 * counts are nonzero.
 */
#include "hardening/conversion_session.h"

namespace zodadoz::testing {

std::string BundledList(const char* name) { return std::string(ZODADOZ_DATA_DIR) + "/" + name; }

ConversionSession::ConversionSession(const codec::Bytes& raw)
    : host::HostSession(host::SessionFiles{dir.File("survey.dat"), dir.path() + "/",
                                           BundledList("antenna.lst"), BundledList("receiver.lst"),
                                           dir.File("run.log")}) {
  // Written in the body because the raw file's name is only known once the session's files exist.
  WriteFile(files().raw_file, raw);
}

bool StoresConsistent(const KTR_OBS& obs, const KTR_EPH& eph) {
  if (obs.epoch_count > 0 && obs.epochs == nullptr) return false;
  for (std::uint32_t i = 0; i < obs.epoch_count; ++i) {
    if (obs.epochs[i].record_count > 0 && obs.epochs[i].records == nullptr) return false;
  }
  if (eph.prn_count > 0 && eph.prns == nullptr) return false;
  // The totals are summed as uint32. With entry counts 3, 0 and 5, the stores pass only if
  // record_total is 8.
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < eph.prn_count; ++i) {
    if (eph.prns[i].record_count > 0 && eph.prns[i].records == nullptr) return false;
    total += eph.prns[i].record_count;
  }
  return total == eph.record_total;
}

}  // namespace zodadoz::testing
