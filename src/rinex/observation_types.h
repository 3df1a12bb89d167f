// The observation types a RINEX observation file announces and carries: the
// header's "# / TYPES OF OBSERV" list and every satellite line follow it.
#pragma once

#include <cstdint>
#include <string_view>

#include "site/observation_type_codes.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// The value of a satellite record that a type stands for.
enum class ObservationField { kL1Phase, kL1Code, kL2Phase, kL2Code, kL1Doppler };

struct WrittenObservationType {
  ObservationField field;
  std::string_view text;  // two letters, such as "C1"
};

struct WrittenObservationTypes {
  int count;
  WrittenObservationType types[kMaxObservationTypes];
};

// The types of obs_types in list order, without the codes that write nothing
// (unknown codes, and D1 unless the host asked for Doppler).
WrittenObservationTypes CollectWrittenTypes(const KTR_BESTPOS& bestpos, bool write_doppler);

// The per-PRN count of a type in the observation summary.
std::int32_t ObservationCount(const KTR_OBS_INFO& obs_info, ObservationField field, int prn);

}  // namespace zodadoz
