/*
 * Picks the ephemeris record the library's own selection would use. The constructor builds the
 * lookup once over the store, which is held by reference and must outlive this object. Find runs
 * the library's search.
 */
#include "quality/ephemeris_in_force.h"

namespace zodadoz::quality {

EphemerisInForce::EphemerisInForce(const KTR_EPH& store)
    : store_(store), silent_(std::fopen("/dev/null", "w")) {
  if (silent_ == nullptr) silent_ = std::tmpfile();
  BuildEphemerisLookup(&store_, &lookup_);
}

EphemerisInForce::~EphemerisInForce() {
  if (silent_ != nullptr) std::fclose(silent_);
}

const KTR_EPH_PRN_REC* EphemerisInForce::Find(std::uint8_t prn, std::uint32_t week,
                                              double seconds) const {
  if (lookup_.entry_of_prn[prn] == EphemerisLookup::kNoEntry) return nullptr;
  std::uint32_t entry = 0;
  std::uint32_t record = 0;
  // When no stream could be opened, logging is switched off with a flag of 0.
  const LogSink log(silent_ != nullptr ? 1 : 0, silent_);
  if (FindBestEphemeris(prn, week, seconds, &entry, &record, &store_, lookup_, log) !=
      EphemerisSearch::kFound) {
    return nullptr;
  }
  return &store_.prns[entry].records[record];
}

}  // namespace zodadoz::quality
