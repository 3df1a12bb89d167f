/*
 * Tests how AddObservationSet turns one message's channel list into a new epoch of per-satellite
 * records. It covers which channels are kept, how a satellite's L1 and L2 channels merge into one
 * record sorted by PRN, which values are stored, and how loss-of-lock flags compare each epoch
 * with the one before. Each call opens exactly one epoch, so later tests check slips across calls
 * and the growth of the epoch array. SortEpochRecords is tested on a single epoch, and the last
 * test makes each allocation fail and checks the error text and the epochs left behind.
 */
#include "stores/observation_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/allocator.h"
#include "stores/store_fixtures.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;
using testing::Channel;
using testing::L1;
using testing::L2;
using testing::MakeSet;
using testing::ObsStore;
using testing::Value;

constexpr std::uint32_t kWeek = 1234;

// What one channel alone leaves in its epoch.
struct ClassifyCase {
  const char* name;
  Channel channel;
  bool kept;
  std::uint8_t code_kind;
  bool has_phase;
  std::uint8_t phase_ok;
  std::uint8_t slip;
};

// Returns a copy of c altered by the lambda, so each case starts from a default L1 or L2 channel
// and changes only what it names.
Channel With(Channel c, void (*change)(Channel&)) {
  change(c);
  return c;
}

TEST(AddObservationSet, ClassifiesEachChannel) {
  // In these cases the L1 code kind is 1 for the default channel and for code type 5, and 2 for
  // code types 1 and 2; L2 code types 0, 1 and 2 give kinds 3, 4 and 5. A channel is dropped
  // without code lock, on an L2 pseudorange std of 5 m or more, for satellite system 1, for
  // frequency 2, and for PRNs 0 and 33.
  const std::vector<ClassifyCase> cases = {
      {"L1 C/A", L1(5), true, 1, true, 1, 0},
      {"L1 code type 1", With(L1(5), [](Channel& c) { c.code_type = 1; }), true, 2, true, 1, 0},
      {"L1 code type 2", With(L1(5), [](Channel& c) { c.code_type = 2; }), true, 2, true, 1, 0},
      {"L1 code type 5", With(L1(5), [](Channel& c) { c.code_type = 5; }), true, 1, true, 1, 0},
      {"L1 code only", With(L1(5), [](Channel& c) { c.phase_lock = 0; }), true, 1, false, 0, 0},
      {"L1 unresolved phase", With(L1(5), [](Channel& c) { c.parity_known = 0; }), true, 1, true, 0,
       1},
      {"L1 phase without code lock", With(L1(5), [](Channel& c) { c.code_locked = 0; }), false, 0,
       false, 0, 0},
      {"L1 nothing locked",
       With(L1(5),
            [](Channel& c) {
              c.code_locked = 0;
              c.phase_lock = 0;
            }),
       false, 0, false, 0, 0},
      {"L2 code type 0", With(L2(5), [](Channel& c) { c.code_type = 0; }), true, 3, true, 1, 0},
      {"L2 code type 1", L2(5), true, 4, true, 1, 0},
      {"L2 code type 2", With(L2(5), [](Channel& c) { c.code_type = 2; }), true, 5, true, 1, 0},
      {"L2 std just below 5 m", With(L2(5), [](Channel& c) { c.psr_std = 4.99f; }), true, 4, true,
       1, 0},
      {"L2 std 5 m with phase", With(L2(5), [](Channel& c) { c.psr_std = 5.0f; }), false, 0, false,
       0, 0},
      {"L2 std 5 m code only",
       With(L2(5),
            [](Channel& c) {
              c.psr_std = 5.0f;
              c.phase_lock = 0;
            }),
       false, 0, false, 0, 0},
      {"other system", With(L1(5), [](Channel& c) { c.satellite_system = 1; }), false, 0, false, 0,
       0},
      {"other frequency", With(L1(5), [](Channel& c) { c.frequency = 2; }), false, 0, false, 0, 0},
      {"PRN 0", L1(0), false, 0, false, 0, 0},
      {"PRN 33", L1(33), false, 0, false, 0, 0},
  };
  for (const ClassifyCase& test : cases) {
    SCOPED_TRACE(test.name);
    ObsStore obs;
    ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({test.channel}), kWeek, 0, LogSink()));
    ASSERT_EQ(obs.store.epoch_count, 1u);
    const KTR_OBS_EPOCH& epoch = obs.epoch(0);
    // A dropped channel still leaves its epoch behind, with no records and a null record pointer.
    if (!test.kept) {
      EXPECT_EQ(epoch.record_count, 0u);
      EXPECT_EQ(Value(epoch.records), nullptr);
      continue;
    }
    ASSERT_EQ(epoch.record_count, 1u);
    const KTR_OBS_EPOCH_REC& r = epoch.records[0];
    // Frequency 1 is L2; the kept frequency must set its own code flag and leave the other's
    // clear, and C/N0 is kept exactly when the phase is.
    const bool l2 = test.channel.frequency == 1;
    EXPECT_EQ(l2 ? r.has_l2_code : r.has_l1_code, 1);
    EXPECT_EQ(l2 ? r.has_l1_code : r.has_l2_code, 0);
    EXPECT_EQ(l2 ? r.l2_code_kind : r.l1_code_kind, test.code_kind);
    EXPECT_EQ(l2 ? r.has_l2_phase : r.has_l1_phase, test.has_phase);
    EXPECT_EQ(l2 ? r.has_l2_cn0 : r.has_l1_cn0, test.has_phase);
    EXPECT_EQ(l2 ? r.l2_phase_ok : r.l1_phase_ok, test.phase_ok);
    EXPECT_EQ(l2 ? r.l2_slip : r.l1_slip, test.slip);
  }
}

TEST(AddObservationSet, StoresTheChannelValues) {
  Channel l1 = L1(9, 12.5f);
  l1.pseudorange = 21000000.25;
  l1.adr = -110000000.5;
  l1.doppler = -2500.5f;
  l1.cn0 = 48.25f;
  Channel l2 = L2(9, 11.0f);
  l2.pseudorange = 21000003.5;
  l2.adr = 85000000.75;
  l2.doppler = -1950.25f;
  l2.cn0 = 39.5f;
  l2.phase_lock = 0;  // code only: no C/N0 is kept without a phase

  ObsStore obs;
  // The week keeps only its low 16 bits and the time is given in milliseconds, so 345678901
  // becomes 345678.901 s.
  ASSERT_TRUE(
      AddObservationSet(&obs.store, MakeSet({l2, l1}), 0x10000 + kWeek, 345678901, LogSink()));
  const KTR_OBS_EPOCH& epoch = obs.epoch(0);
  EXPECT_EQ(epoch.gps_week, kWeek);  // only the low 16 bits
  EXPECT_DOUBLE_EQ(epoch.gps_seconds, 345678.901);
  EXPECT_EQ(Value(epoch.clock_offset), 0.0);
  ASSERT_EQ(epoch.record_count, 1u);
  const KTR_OBS_EPOCH_REC& r = epoch.records[0];
  EXPECT_EQ(r.prn, 9);
  // Doppler is kept even on the code-only L2 channel, while its phase and C/N0 are not.
  EXPECT_EQ(r.has_l1_doppler, 1);
  EXPECT_EQ(Value(r.l1_pseudorange), 21000000.25);
  EXPECT_EQ(Value(r.l1_phase), 110000000.5);  // the phase is the ADR with its sign reversed
  EXPECT_EQ(r.l1_doppler, -2500.5f);
  EXPECT_EQ(r.l1_cn0, 48.25f);
  EXPECT_EQ(r.l1_lock_time, 12.5f);
  EXPECT_EQ(r.has_l2_doppler, 1);
  EXPECT_EQ(Value(r.l2_pseudorange), 21000003.5);
  EXPECT_EQ(r.l2_doppler, -1950.25f);
  EXPECT_EQ(r.has_l2_phase, 0);
  EXPECT_EQ(r.has_l2_cn0, 0);
  EXPECT_EQ(r.l2_lock_time, 11.0f);
  // Both stay 0 here; AssignEphemeris fills them from the chosen ephemeris.
  EXPECT_EQ(r.health, 0);
  EXPECT_EQ(r.anti_spoofing, 0);
}

TEST(AddObservationSet, MergesChannelsPerSatelliteAndSortsByPrn) {
  Channel unresolved = L1(20);
  unresolved.parity_known = 0;
  Channel code_only = L1(20, 7.0f);
  code_only.phase_lock = 0;
  code_only.pseudorange = 22000000.0;
  // PRN 3 gets its two frequencies from separate channels, PRN 7 has only L1, and PRN 20 has two
  // L1 channels and one L2, all listed out of PRN order.
  const ObservationSet set = MakeSet({unresolved, L2(3), L1(7), code_only, L1(3), L2(20)});

  ObsStore obs;
  ASSERT_TRUE(AddObservationSet(&obs.store, set, kWeek, 0, LogSink()));
  const KTR_OBS_EPOCH& epoch = obs.epoch(0);
  ASSERT_EQ(epoch.record_count, 3u);
  EXPECT_EQ(epoch.records[0].prn, 3);
  EXPECT_EQ(epoch.records[1].prn, 7);
  EXPECT_EQ(epoch.records[2].prn, 20);
  const KTR_OBS_EPOCH_REC& both = epoch.records[0];
  EXPECT_TRUE(both.has_l1_code && both.has_l1_phase && both.has_l2_code && both.has_l2_phase);
  // A later channel of the same satellite and frequency overwrites what it
  // carries; flags once set stay set.
  const KTR_OBS_EPOCH_REC& twice = epoch.records[2];
  // The code-only channel came second, so its pseudorange and lock time replace the first's, while
  // the phase flag, the slip and the cleared phase_ok from the unresolved channel remain.
  EXPECT_EQ(Value(twice.l1_pseudorange), 22000000.0);
  EXPECT_EQ(twice.l1_lock_time, 7.0f);
  EXPECT_EQ(twice.has_l1_phase, 1);
  EXPECT_EQ(twice.l1_slip, 1);
  EXPECT_EQ(twice.l1_phase_ok, 0);
}

TEST(SortEpochRecords, OrdersOneEpochByPrn) {
  KTR_OBS_EPOCH_REC records[4] = {};
  const std::uint8_t prns[] = {9, 2, 30, 1};
  for (int i = 0; i < 4; ++i) {
    records[i].prn = prns[i];
    records[i].l1_lock_time = prns[i];  // the whole record moves
  }
  KTR_OBS_EPOCH epochs[2] = {};
  epochs[1].record_count = 4;
  epochs[1].records = records;
  KTR_OBS obs{2, epochs};
  // Only epoch 1 is sorted; lock times equal to the PRNs show that whole records move, not just
  // the PRN field.
  SortEpochRecords(&obs, 1);
  const std::uint8_t sorted[] = {1, 2, 9, 30};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(records[i].prn, sorted[i]);
    EXPECT_EQ(records[i].l1_lock_time, sorted[i]);
  }
}

TEST(AddObservationSet, EveryMessageOpensItsOwnEpoch) {
  ObsStore obs;
  Channel glonass = L1(5);
  glonass.satellite_system = 1;
  // The first message has only a channel from another system, yet it still opens an empty epoch;
  // the next two share a time, and each still opens its own epoch instead of merging.
  ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({glonass}), kWeek, 1000, LogSink()));
  ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({L1(5)}), kWeek, 1000, LogSink()));
  ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({L1(5)}), kWeek, 1000, LogSink()));
  ASSERT_EQ(obs.store.epoch_count, 3u);
  EXPECT_EQ(obs.epoch(0).record_count, 0u);
  EXPECT_EQ(obs.epoch(1).record_count, 1u);
  EXPECT_EQ(obs.epoch(2).record_count, 1u);
  EXPECT_EQ(Value(obs.epoch(2).gps_seconds), 1.0);
}

// Loss-of-lock flags over three epochs.
TEST(AddObservationSet, FlagsSlipsAgainstThePreviousEpoch) {
  Channel unresolved_l1 = L1(6, 10.0f);
  unresolved_l1.parity_known = 0;
  Channel unresolved_l2 = L2(6, 10.0f);
  unresolved_l2.parity_known = 0;
  ObsStore obs;
  // First epoch: nothing to compare with, so only unresolved phases slip.
  ASSERT_TRUE(AddObservationSet(&obs.store,
                                MakeSet({L1(5, 10), L2(5, 10), unresolved_l1, unresolved_l2}),
                                kWeek, 0, LogSink()));
  // Second: PRN 5 keeps lock; PRN 6 has just resolved its phases (rules c, d);
  // PRNs 7 and 9 are new.
  ASSERT_TRUE(AddObservationSet(&obs.store,
                                MakeSet({L1(5, 11), L2(5, 11), L1(6, 11), L2(6, 11), L1(7, 20),
                                         L2(7, 20), L1(9, 1048576.0f), L2(9, 1048576.0f)}),
                                kWeek, 1000, LogSink()));
  // Third: PRN 5's lock time stands still on L1 and falls on L2 (rules a,
  // b); PRN 7's stands still on L2 alone; PRN 9's stands still on both, but
  // its two lock times add up beyond 2^21 - 1.
  ASSERT_TRUE(AddObservationSet(&obs.store,
                                MakeSet({L1(5, 11), L2(5, 2), L1(6, 12), L2(6, 12), L1(7, 21),
                                         L2(7, 20), L1(9, 1048576.0f), L2(9, 1048576.0f)}),
                                kWeek, 2000, LogSink()));

  struct Expected {
    std::uint32_t epoch, record;
    std::uint8_t prn, l1_slip, l2_slip;
  };
  // A lock time that does not grow from the previous epoch flags a slip on that frequency, as PRN
  // 5 on both and PRN 7 on L2 show in epoch 2. A satellite absent from the previous epoch slips on
  // both frequencies, and PRN 9's unchanged lock times flag none.
  const Expected expected[] = {
      {0, 0, 5, 0, 0}, {0, 1, 6, 1, 1},                                    //
      {1, 0, 5, 0, 0}, {1, 1, 6, 1, 1}, {1, 2, 7, 1, 1}, {1, 3, 9, 1, 1},  //
      {2, 0, 5, 1, 1}, {2, 1, 6, 0, 0}, {2, 2, 7, 0, 1}, {2, 3, 9, 0, 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(::testing::Message() << "epoch " << e.epoch << " PRN " << int(e.prn));
    const KTR_OBS_EPOCH_REC& r = obs.record(e.epoch, e.record);
    EXPECT_EQ(r.prn, e.prn);
    EXPECT_EQ(r.l1_slip, e.l1_slip);
    EXPECT_EQ(r.l2_slip, e.l2_slip);
  }
}

TEST(AddObservationSet, NewSatelliteWithoutResolvedPhaseDoesNotSlip) {
  Channel code_only = L1(4);
  code_only.phase_lock = 0;
  ObsStore obs;
  ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({L1(5)}), kWeek, 0, LogSink()));
  // PRN 4 is new in epoch 1 but has no phase, so unlike the new PRNs 7 and 9 of the slip test it
  // gets no slip.
  ASSERT_TRUE(
      AddObservationSet(&obs.store, MakeSet({code_only, L1(5, 200)}), kWeek, 1000, LogSink()));
  EXPECT_EQ(obs.record(1, 0).l1_slip, 0);
  EXPECT_EQ(obs.record(1, 1).l1_slip, 0);
}

// The epoch array grows geometrically; the contents must survive every move.
TEST(AddObservationSet, KeepsEveryEpochAsTheStoreGrows) {
  constexpr std::uint32_t kEpochs = 1000;
  ObsStore obs;
  SetAllocationFailure(0);
  for (std::uint32_t i = 0; i < kEpochs; ++i) {
    // PRNs cycle through 1 to 32 and i * 1000 ms gives i seconds, so after every move each epoch
    // can be checked against its index.
    ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({L1(i % 32 + 1, float(i))}), kWeek, i * 1000,
                                  LogSink()));
  }
  // One record block per epoch, and only a logarithmic number of epoch
  // array moves.
  EXPECT_LT(AllocationCount(), long{kEpochs} + 20);
  ASSERT_EQ(obs.store.epoch_count, kEpochs);
  for (std::uint32_t i = 0; i < kEpochs; ++i) {
    ASSERT_EQ(Value(obs.epoch(i).gps_seconds), i) << i;
    ASSERT_EQ(obs.record(i, 0).prn, i % 32 + 1) << i;
    ASSERT_EQ(obs.record(i, 0).l1_lock_time, float(i)) << i;
  }
}

struct FailureCase {
  const char* name;
  std::uint32_t epochs_before;
  long failing_call;  // counted from the add that fails
  const char* message;
  std::uint32_t epochs_after;
};

TEST(AddObservationSet, ReportsEachAllocationFailureAndStaysFreeable) {
  const std::string no_memory = testing::NoMemoryText();
  // Num is the epoch count when the failure happens: 0 before the first epoch, 2 when the array
  // must grow past two epochs, and 2 once the second epoch has been opened before its records
  // fail. Week 0x30000 + 1234 prints as 1234 and 4321 ms as 4.321. The records message names PRN
  // 7, the first kept channel, since PRN 40 is dropped and PRN 3 comes later.
  const FailureCase cases[] = {
      {"first epoch", 0, 1,
       "zodadoz: Error: malloc KTR_OBS_EPOCH failed (Num=0, GPS WN=1234, GPS SEC=4.321): ", 0},
      {"epoch growth", 2, 1,
       "zodadoz: Error: realloc KTR_OBS_EPOCH failed (Num=2, GPS WN=1234, GPS SEC=4.321): ", 2},
      {"records", 1, 2,
       "zodadoz: Error: malloc KTR_OBS_EPOCH_REC failed (Num=2, GPS WN=1234, GPS SEC=4.321, "
       "PRN= 7): ",
       2},
  };
  for (const FailureCase& test : cases) {
    SCOPED_TRACE(test.name);
    ObsStore obs;
    for (std::uint32_t i = 0; i < test.epochs_before; ++i) {
      ASSERT_TRUE(AddObservationSet(&obs.store, MakeSet({L1(3)}), kWeek, i, LogSink()));
    }
    // Kept to check that a failed growth leaves the epoch array at the same address.
    const KTR_OBS_EPOCH* epochs_before = obs.store.epochs;
    Channel skipped = L1(40);
    CapturedStream err(CapturedStream::kStderr);
    SetAllocationFailure(test.failing_call);
    const bool added = AddObservationSet(&obs.store, MakeSet({skipped, L1(7), L1(3)}),
                                         0x30000 + kWeek, 4321, LogSink());
    SetAllocationFailure(0);
    EXPECT_FALSE(added);
    EXPECT_EQ(err.Stop(), test.message + no_memory + "\n");
    ASSERT_EQ(obs.store.epoch_count, test.epochs_after);
    if (test.epochs_before > 0 && test.epochs_after == test.epochs_before) {
      EXPECT_EQ(Value(obs.store.epochs), epochs_before);
    }
    if (test.epochs_after > test.epochs_before) {
      // The epoch was opened before its records failed: it stays, empty.
      const KTR_OBS_EPOCH& opened = obs.epoch(test.epochs_after - 1);
      EXPECT_EQ(opened.record_count, 0u);
      EXPECT_EQ(Value(opened.records), nullptr);
    }
  }
}

}  // namespace
}  // namespace zodadoz
