// The observation type codes of KTR_BESTPOS.obs_types and the RINEX names
// they stand for. The header assembly lists the codes; the RINEX header and
// the report print their names.
#pragma once

#include <cstdint>
#include <string_view>

#include "zodadoz/zodadoz.h"

namespace zodadoz {

enum ObservationTypeCode : std::uint8_t {
  kTypeL1 = 1,
  kTypeL2 = 2,
  kTypeC1 = 3,
  kTypeC2 = 4,
  kTypeP1 = 5,
  kTypeP2 = 6,
  kTypeD1 = 7,
  kTypeD2 = 8,
  kTypeT1 = 9,
  kTypeT2 = 10,
  kTypeS1 = 11,
  kTypeS2 = 12,
};

// Codes the record has room for.
inline constexpr int kMaxObservationTypes = sizeof(KTR_BESTPOS::obs_types);

// The two-letter name of a code; empty for a value that is no code.
constexpr std::string_view ObservationTypeName(std::uint8_t code) {
  constexpr std::string_view kNames[] = {"L1", "L2", "C1", "C2", "P1", "P2",
                                         "D1", "D2", "T1", "T2", "S1", "S2"};
  if (code < kTypeL1 || code > kTypeS2) return {};
  return kNames[code - kTypeL1];
}

}  // namespace zodadoz
