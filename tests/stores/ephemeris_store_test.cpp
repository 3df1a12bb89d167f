/*
 * Tests how AddEphemeris builds the per-PRN store from single ephemerides and how
 * SortEphemerisPrns reorders it. Entries appear in the order their PRN first arrives, and records
 * keep arrival order within a PRN. Each record carries a serial that counts arrivals across the
 * whole store, which lets the sort test tell which arrival ended up where. The failure test makes
 * each allocation fail in turn and checks the error text and what the store keeps.
 */
#include "stores/ephemeris_store.h"

#include <gtest/gtest.h>

#include "base/allocator.h"
#include "stores/store_fixtures.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;
using testing::EphStore;
using testing::MakeEphemeris;
using testing::Value;

TEST(AddEphemeris, GroupsByPrnInArrivalOrderAndNumbersEveryArrival) {
  EphemerisRecord first = MakeEphemeris(17, 1800, 7206.0, 14400);
  first.receive_week = 0x20000 + 1800;  // only the low 16 bits are kept
  first.iodc = 0x3FF;
  first.sv_health = 0x3F;
  first.anti_spoof_flag = 1;
  first.fit_flag = 1;
  first.toc = -5;
  first.af0 = -1.5e-4;
  first.sqrt_a = 5153.7;
  first.toe = 14400;
  first.omega_dot = -8.1e-9;
  first.iode_sf3 = 200;
  first.idot = 1.2e-10;
  EphStore eph;
  ASSERT_TRUE(AddEphemeris(&eph.store, first, LogSink()));
  ASSERT_TRUE(AddEphemeris(&eph.store, MakeEphemeris(3, 1800, 7300.0, 14400), LogSink()));
  ASSERT_TRUE(AddEphemeris(&eph.store, MakeEphemeris(17, 1800, 14406.0, 21600), LogSink()));

  // 17 arrives first, then 3, then 17 again, so entry 0 is PRN 17 with serials 0 and 2 and entry 1
  // is PRN 3 with serial 1; record_total counts all three.
  EXPECT_EQ(eph.store.record_total, 3u);
  ASSERT_EQ(eph.store.prn_count, 2u);
  const KTR_EPH_PRN& seventeen = eph.store.prns[0];
  EXPECT_EQ(seventeen.prn, 17u);
  ASSERT_EQ(seventeen.record_count, 2u);
  EXPECT_EQ(seventeen.records[0].serial, 0u);
  EXPECT_EQ(seventeen.records[1].serial, 2u);
  EXPECT_EQ(eph.store.prns[1].prn, 3u);
  EXPECT_EQ(eph.store.prns[1].records[0].serial, 1u);

  // Every field of the input is copied into the stored record, negative values included.
  const KTR_EPH_PRN_REC& r = seventeen.records[0];
  EXPECT_EQ(r.ref_week, 1800u);
  EXPECT_EQ(r.ref_seconds, 14400u);
  EXPECT_EQ(r.receive_week, 1800u);
  EXPECT_EQ(Value(r.receive_time), 7206.0);
  EXPECT_EQ(r.iodc, 0x3FF);
  EXPECT_EQ(r.sv_health, 0x3F);
  EXPECT_EQ(r.anti_spoof_flag, 1);
  EXPECT_EQ(r.fit_flag, 1);
  EXPECT_EQ(r.toc, -5);
  EXPECT_EQ(Value(r.af0), -1.5e-4);
  EXPECT_EQ(Value(r.sqrt_a), 5153.7);
  EXPECT_EQ(r.toe, 14400);
  EXPECT_EQ(Value(r.omega_dot), -8.1e-9);
  EXPECT_EQ(r.iode_sf3, 200);
  EXPECT_EQ(Value(r.idot), 1.2e-10);
  EXPECT_EQ(Value(seventeen.records[1].receive_time), 14406.0);
}

TEST(SortEphemerisPrns, OrdersEntriesAndCarriesTheirRecords) {
  EphStore eph;
  // Serials 0 to 5 go to PRNs 17, 3, 30, 17, 1, 3 in turn, so after sorting PRN 1 starts with
  // serial 4, PRN 3 with 1, PRN 17 with 0 and PRN 30 with 2.
  for (std::uint32_t prn : {17u, 3u, 30u, 17u, 1u, 3u}) {
    ASSERT_TRUE(AddEphemeris(&eph.store, MakeEphemeris(prn, 1800, 0.0, 0), LogSink()));
  }
  SortEphemerisPrns(&eph.store);
  const std::uint32_t prns[] = {1, 3, 17, 30};
  const std::uint32_t first_serials[] = {4, 1, 0, 2};
  const std::uint32_t counts[] = {1, 2, 2, 1};
  ASSERT_EQ(eph.store.prn_count, 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(eph.store.prns[i].prn, prns[i]);
    ASSERT_EQ(eph.store.prns[i].record_count, counts[i]);
    EXPECT_EQ(eph.store.prns[i].records[0].serial, first_serials[i]);
  }
  EXPECT_EQ(eph.store.prns[1].records[1].serial, 5u);  // records keep arrival order
  EXPECT_EQ(eph.store.prns[2].records[1].serial, 3u);
}

struct FailureCase {
  const char* name;
  bool add_prn_5_first;
  std::uint32_t prn;
  long failing_call;
  const char* message;
  std::uint32_t prn_count;
  std::uint32_t last_record_count;
};

TEST(AddEphemeris, ReportsEachAllocationFailureAndStaysFreeable) {
  const std::string no_memory = testing::NoMemoryText();
  // With an empty store the first allocation is the entry array. With PRN 5 stored, a new PRN
  // first grows the entry array and then allocates its first record, while another PRN 5 record
  // only grows that PRN's record array. The PRN is printed two characters wide, as in PRN= 5.
  const FailureCase cases[] = {
      {"entry array", false, 12, 1, "zodadoz: Error: malloc KTR_EPH_PRN failed (PRN=12): ", 0, 0},
      {"entry growth", true, 12, 1, "zodadoz: Error: realloc KTR_EPH_PRN failed (PRN=12): ", 1, 1},
      // The new entry stays, without records.
      {"first record", true, 12, 2, "zodadoz: Error: malloc KTR_EPH_PRN_REC failed (PRN=12): ", 2,
       0},
      {"record growth", true, 5, 1, "zodadoz: Error: realloc KTR_EPH_PRN_REC failed (PRN= 5): ", 1,
       1},
  };
  for (const FailureCase& test : cases) {
    SCOPED_TRACE(test.name);
    EphStore eph;
    if (test.add_prn_5_first) {
      ASSERT_TRUE(AddEphemeris(&eph.store, MakeEphemeris(5, 1800, 0.0, 0), LogSink()));
    }
    const std::uint32_t total_before = eph.store.record_total;
    CapturedStream err(CapturedStream::kStderr);
    // Makes the given allocation, counted from here, fail; it is reset right after the add so the
    // checks below and later cases run without forced failures.
    SetAllocationFailure(test.failing_call);
    const bool added = AddEphemeris(&eph.store, MakeEphemeris(test.prn, 1800, 0.0, 0), LogSink());
    SetAllocationFailure(0);
    EXPECT_FALSE(added);
    EXPECT_EQ(err.Stop(), test.message + no_memory + "\n");
    // A failed add leaves record_total as it was, even when the new entry is kept.
    EXPECT_EQ(eph.store.record_total, total_before);
    ASSERT_EQ(eph.store.prn_count, test.prn_count);
    if (test.prn_count > 0) {
      EXPECT_EQ(eph.store.prns[test.prn_count - 1].record_count, test.last_record_count);
    }
  }
}

}  // namespace
}  // namespace zodadoz
