// The RINEX 3 observation codes of a GPS observation file, chosen from what
// the receiver tracked: the RINEX 2 types the library lists, each given the
// attribute of its band's tracking mode, then the signal strengths in dB-Hz.
#pragma once

#include <array>
#include <string_view>

#include "rinex/observation_types.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::rinex3 {

// What a code carries: one of the RINEX 2 values, or a band's C/No.
enum class CodeSource { kValue, kL1Strength, kL2Strength };

struct ObservationCode {
  std::array<char, 4> text;  // "C1C" and a zero
  CodeSource source;
  ObservationField field;  // for kValue
  std::string_view Text() const { return {text.data(), 3}; }
};

// RINEX 2 types plus the two signal strengths.
inline constexpr int kMaxObservationCodes = kMaxObservationTypes + 2;

struct ObservationCodes {
  int count = 0;
  std::array<ObservationCode, kMaxObservationCodes> codes{};
};

// The attribute of a band's codes and phases from the code kind the
// observation summary reports for it (1 C/A, 2 P on L1; 3, 4, 5 on L2).
char TrackingAttribute(int code_kind, bool anti_spoofing_seen);

// The codes in the order of the RINEX 2 type list (D1 only with `doppler`),
// then S1 and S2 for the bands whose C/No the receiver sent.
ObservationCodes ChooseObservationCodes(const KTR_OBS_INFO& obs_info, const KTR_BESTPOS& bestpos,
                                        bool doppler);

}  // namespace zodadoz::rinex3
