#include "rinex/observation_types.h"

namespace zodadoz {

namespace {

// The value each code of the observation file stands for, codes L1 to D1.
constexpr ObservationField kFieldOfCode[] = {
    ObservationField::kL1Phase,   ObservationField::kL2Phase, ObservationField::kL1Code,
    ObservationField::kL2Code,    ObservationField::kL1Code,  ObservationField::kL2Code,
    ObservationField::kL1Doppler,
};

}  // namespace

WrittenObservationTypes CollectWrittenTypes(const KTR_BESTPOS& bestpos, bool write_doppler) {
  WrittenObservationTypes written{};
  // The count comes from the host's copy of the record: never trust it past
  // the twelve codes the record has room for.
  int listed = bestpos.obs_type_count;
  if (listed < 0) listed = 0;
  if (listed > kMaxObservationTypes) listed = kMaxObservationTypes;
  for (int i = 0; i < listed; ++i) {
    const std::uint8_t code = bestpos.obs_types[i];
    if (code < kTypeL1 || code > kTypeD1) continue;
    if (code == kTypeD1 && !write_doppler) continue;
    written.types[written.count++] = {kFieldOfCode[code - kTypeL1], ObservationTypeName(code)};
  }
  return written;
}

std::int32_t ObservationCount(const KTR_OBS_INFO& obs_info, ObservationField field, int prn) {
  switch (field) {
    case ObservationField::kL1Phase:
      return obs_info.l1_phase_count[prn];
    case ObservationField::kL1Code:
      return obs_info.l1_code_count[prn];
    case ObservationField::kL2Phase:
      return obs_info.l2_phase_count[prn];
    case ObservationField::kL2Code:
      return obs_info.l2_code_count[prn];
    case ObservationField::kL1Doppler:
      return obs_info.l1_doppler_count[prn];
  }
  return 0;
}

}  // namespace zodadoz
