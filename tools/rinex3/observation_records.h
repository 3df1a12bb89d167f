// The records of a RINEX 3.04 GPS observation file: an epoch line beginning
// with '>', then one line per satellite with a value for every code of the
// header, in its order.
#pragma once

#include <array>
#include <cstdint>

#include "byte_sink.h"
#include "observation_codes.h"
#include "rinex/observation_values.h"
#include "rinex3_source.h"

namespace zodadoz::rinex3 {

// PRNs 0 to 32, as the library's per-PRN tables.
inline constexpr int kPrnSlots = 33;

// What the header says of the epochs a file holds.
struct SpanCounts {
  // Per PRN, the values present of each code.
  std::array<std::array<std::int32_t, kMaxObservationCodes>, kPrnSlots> per_prn{};
  int satellites = 0;  // PRNs with any value
};

// The value of one code for a satellite; `dt` is the clock offset removed
// (0 when none). Signal strengths carry no indicators.
ObservationValue CodeValue(const KTR_OBS_EPOCH_REC& rec, const ObservationCode& code, double dt);

SpanCounts CountObservations(const KTR_OBS& obs_store, const ObservationCodes& codes,
                             EpochSpan span);

// Writes the epochs of `span`, the receiver clock offset removed and written
// on the epoch line when the site facts ask for it.
void WriteObservationRecords(const KTR_OBS& obs_store, const KTR_SITE_INFO& site,
                             const ObservationCodes& codes, EpochSpan span,
                             compression::ByteSink* out);

}  // namespace zodadoz::rinex3
