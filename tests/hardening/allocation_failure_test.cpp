// Every allocation of a realistic conversion made to fail in turn: the decode
// refuses with the message of the site that failed, a list-file lookup fails
// on its own and the work goes on, nothing crashes, the stores stay
// consistent and DestroySVDataKTR frees everything (the sanitizer build's
// leak checker runs over this test).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "base/allocator.h"
#include "hardening/conversion_session.h"
#include "support/survey_raw_file.h"
#include "support/test_files.h"

namespace zodadoz::testing {
namespace {

struct FailureSite {
  const char* message;  // the text up to the system's error text
  int result;           // of the worker whose allocation failed
};

// A failed name copy or store allocation ends the worker; a failed list-file
// allocation only loses the antenna reduction, with its warnings.
constexpr FailureSite kSites[] = {
    {"Warning: malloc DAT file name failed (", -1},
    {"Warning: malloc Output directory name failed (", -1},
    {"Warning: malloc Log file name failed (", -1},
    {"Warning: malloc Antenna list file name failed (", -1},
    {"Warning: malloc Receiver list file name failed (", -1},
    {"Error: malloc KTR_OBS_EPOCH failed (", -1},
    {"Error: realloc KTR_OBS_EPOCH failed (", -1},
    {"Error: malloc KTR_OBS_EPOCH_REC failed (", -1},
    {"Error: realloc KTR_OBS_EPOCH_REC failed (", -1},
    {"Error: malloc KTR_EPH_PRN failed (", -1},
    {"Error: realloc KTR_EPH_PRN failed (", -1},
    {"Error: malloc KTR_EPH_PRN_REC failed (", -1},
    {"Error: realloc KTR_EPH_PRN_REC failed (", -1},
    {"Warning: antenna measurement method: malloc failed (", 0},
    {"Warning: antenna measurement method: realloc failed (", 0},
    {"Warning: antenna JPN measurement method: malloc failed (", 0},
    {"Warning: antenna ENG measurement method: malloc failed (", 0},
};

// The site whose message comes first in `output`, or null.
const FailureSite* FirstSite(const std::string& output, std::size_t* line_start) {
  const FailureSite* first = nullptr;
  std::size_t first_at = std::string::npos;
  for (const FailureSite& site : kSites) {
    const std::size_t at = output.find(site.message);
    if (at < first_at) {
      first_at = at;
      first = &site;
    }
  }
  *line_start = first_at;
  return first;
}

using Phase = int (ConversionSession::*)();

// A worker and the warning with which it goes on when a list-file lookup
// failed for want of memory.
struct Worker {
  Phase run;
  const char* name;
  const char* fallback;
};

constexpr Worker kDecode{&ConversionSession::Decode, "decode",
                         "Warning: could not get antenna measurement (antenna measurement "
                         "code=%CD%S)\n"};
constexpr Worker kConvert{&ConversionSession::Convert, "conversion",
                          "Warning: could not convert antenna height to NEH\n"};
constexpr Worker kReport{&ConversionSession::Report, "report",
                         "Warning: could not convert antenna height to NEH\n"};

// Runs the worker with its k-th allocation failing. Messages of a failed
// preamble reach standard error, the rest the log.
void ExpectCleanFailure(ConversionSession* session, const Worker& worker, long k) {
  const Phase phase = worker.run;
  const char* phase_name = worker.name;
  std::remove(session->LogPath().c_str());
  CapturedStream err(CapturedStream::kStderr);
  SetAllocationFailure(k);
  const int result = (session->*phase)();
  SetAllocationFailure(0);
  const std::string output = err.Stop() + session->Log();

  std::size_t at = 0;
  const FailureSite* site = FirstSite(output, &at);
  ASSERT_NE(site, nullptr) << phase_name << " allocation " << k << " failed unreported:\n"
                           << output;
  const std::string line = output.substr(at, output.find('\n', at) - at);
  EXPECT_NE(line.find("Cannot allocate memory"), std::string::npos)
      << phase_name << " allocation " << k << ": " << line;
  EXPECT_EQ(result, site->result) << phase_name << " allocation " << k << ": " << line;
  if (site->result == 0) {
    EXPECT_NE(output.find(worker.fallback, at), std::string::npos)
        << phase_name << " allocation " << k << ":\n"
        << output;
  }
  EXPECT_TRUE(StoresConsistent(session->obs_store(), session->eph_store()))
      << phase_name << " allocation " << k << ": " << line;
}

long CountAllocations(ConversionSession* session, const Worker& worker) {
  SetAllocationFailure(0);
  EXPECT_EQ((session->*worker.run)(), 0) << session->Log();
  return AllocationCount();
}

TEST(AllocationFailureTest, EveryAllocationOfAConversionFailsCleanly) {
  ConversionSession session(BuildSurveyRawFile());
  const long decode_allocations = CountAllocations(&session, kDecode);
  const long convert_allocations = CountAllocations(&session, kConvert);
  const long report_allocations = CountAllocations(&session, kReport);
  // A few minutes of eight satellites: a record array per epoch at least.
  ASSERT_GT(decode_allocations, 180);
  ASSERT_GT(convert_allocations, 5);
  ASSERT_GT(report_allocations, 5);

  for (long k = 1; k <= decode_allocations; ++k) {
    ExpectCleanFailure(&session, kDecode, k);
    session.ResetStores();
    if (::testing::Test::HasFailure()) return;
  }

  // The writers read the stores of one good decode.
  ASSERT_EQ(session.Decode(), 0);
  const std::pair<const Worker*, long> writers[] = {{&kConvert, convert_allocations},
                                                    {&kReport, report_allocations}};
  for (const auto& [writer, allocations] : writers) {
    for (long k = 1; k <= allocations; ++k) {
      ExpectCleanFailure(&session, *writer, k);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zodadoz::testing
