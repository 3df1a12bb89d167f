// Choice of the broadcast ephemeris in force for an observation.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

enum class EphemerisSearch {
  kFound,        // both indexes are set
  kNoEphemeris,  // the PRN has no entry, or an empty one (logged)
  kNotCovered,   // the candidate's fit interval misses the observation (logged)
};

EphemerisSearch FindBestEphemeris(std::uint8_t prn, std::uint32_t week, double seconds,
                                  std::uint32_t* entry_index, std::uint32_t* record_index,
                                  const KTR_EPH* eph_store, const LogSink& log);

// Sets the record's health and anti_spoofing from the ephemeris in force.
void AssignEphemeris(KTR_OBS* obs_store, std::uint32_t epoch_index, std::uint32_t record_index,
                     const KTR_EPH* eph_store, const LogSink& log);

// A pass over the whole observation store asks for one ephemeris per record.
// This lookup, built once for the pass from the unchanging ephemeris store,
// finds a PRN's entry at once and lets the search bisect a list whose
// ephemerides arrived in time order, so the pass stays linear however many
// ephemerides a long file brings. The choice is always that of the scan.
struct EphemerisLookup {
  static constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
  std::uint32_t entry_of_prn[256];  // first entry of each PRN
  bool time_ordered[256];           // that entry's list may be bisected
};

void BuildEphemerisLookup(const KTR_EPH* eph_store, EphemerisLookup* lookup);

// Where the last search of a pass stopped in each PRN's list. Observations
// come in time order, so the next search of a list in time order usually
// stops at the same place or the next; it looks there before it bisects.
// One per pass, like the lookup; it only saves work, never changes a choice.
struct EphemerisCursor {
  std::uint32_t stop_of_prn[256] = {};
};

// As above, through a lookup built from the same store, and a cursor when
// `cursor` is not null.
EphemerisSearch FindBestEphemeris(std::uint8_t prn, std::uint32_t week, double seconds,
                                  std::uint32_t* entry_index, std::uint32_t* record_index,
                                  const KTR_EPH* eph_store, const EphemerisLookup& lookup,
                                  const LogSink& log, EphemerisCursor* cursor = nullptr);
void AssignEphemeris(KTR_OBS* obs_store, std::uint32_t epoch_index, std::uint32_t record_index,
                     const KTR_EPH* eph_store, const EphemerisLookup& lookup,
                     EphemerisCursor* cursor, const LogSink& log);

// Curve fit interval in hours (fit interval flag and IODC).
double FitIntervalHours(std::uint8_t fit_flag, std::int16_t iodc);

}  // namespace zodadoz
