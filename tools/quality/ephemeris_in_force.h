// The broadcast ephemeris in force for a satellite at an instant, chosen by
// the library's own rule, so that the quality check sees each satellite
// through the same ephemeris as the converted files.
#pragma once

#include <cstdint>
#include <cstdio>

#include "stores/ephemeris_selection.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

class EphemerisInForce {
 public:
  explicit EphemerisInForce(const KTR_EPH& store);
  ~EphemerisInForce();
  EphemerisInForce(const EphemerisInForce&) = delete;
  EphemerisInForce& operator=(const EphemerisInForce&) = delete;

  // Null when the satellite has no ephemeris covering the instant.
  const KTR_EPH_PRN_REC* Find(std::uint8_t prn, std::uint32_t week, double seconds) const;

 private:
  const KTR_EPH& store_;
  EphemerisLookup lookup_;
  // The selection explains each miss; the quality check counts misses
  // itself, so those explanations go nowhere.
  std::FILE* silent_ = nullptr;
};

}  // namespace zodadoz::quality
