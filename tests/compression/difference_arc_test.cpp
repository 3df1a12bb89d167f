/*
 * Checks that a DifferenceArc writer turns each value into a difference field and that a reader
 * started on the same order and first value turns those fields back into the values. It also
 * checks two refusals: the writer refuses a difference beyond its limit and keeps its state, and
 * the reader refuses a sum beyond 64 bits.
 */
#include "difference_arc.h"

#include <gtest/gtest.h>

#include <vector>

namespace zodadoz::compression {
namespace {

// The largest integer an F14.3 field can print, 9999999999.999 in thousandths.
constexpr std::int64_t kLimit = 9999999999999;

// Values 1000, 1010, 1030, 1070, 1150, 1300 have first differences 10, 20,
// 40, 80, 150, second 10, 20, 40, 70 and third 10, 20, 30.
TEST(DifferenceArc, CarriesDifferencesOfEveryOrderUpToTheArcs) {
  const std::vector<std::int64_t> values = {1000, 1010, 1030, 1070, 1150, 1300};
  // The order climbs with the history: epoch t carries the difference of order min(t, order), so
  // order 3 starts with the first difference 10, then the second 10, then third differences.
  struct Case {
    int order;
    std::vector<std::int64_t> fields;  // after the start
  } const cases[] = {
      {1, {10, 20, 40, 80, 150}},
      {2, {10, 10, 20, 40, 70}},
      {3, {10, 10, 10, 20, 30}},
      {5, {10, 10, 10, 10, 0}},  // fourth difference 10, fifth 0
  };
  for (const Case& c : cases) {
    DifferenceArc writer;
    DifferenceArc reader;
    // Writer and reader must start with the same order and value, or the reader's sums drift from
    // the writer's values.
    writer.Start(c.order, values[0]);
    reader.Start(c.order, values[0]);
    for (std::size_t t = 1; t < values.size(); ++t) {
      std::int64_t field = 0;
      ASSERT_TRUE(writer.Difference(values[t], kLimit, &field));
      EXPECT_EQ(field, c.fields[t - 1]) << "order " << c.order << " epoch " << t;
      std::int64_t value = 0;
      ASSERT_TRUE(reader.Restore(field, &value));
      EXPECT_EQ(value, values[t]) << "order " << c.order << " epoch " << t;
    }
  }
}

TEST(DifferenceArc, RefusesADifferenceBeyondTheLimitAndStaysAsItWas) {
  DifferenceArc arc;
  // At kLimit - 5 only one earlier value exists, so the field is the first difference.
  arc.Start(3, kLimit);
  std::int64_t field = 0;
  ASSERT_TRUE(arc.Difference(kLimit - 5, kLimit, &field));
  EXPECT_EQ(field, -5);
  // From the largest F14.3 value to the smallest: a first difference beyond
  // the field.
  EXPECT_FALSE(arc.Difference(-999999999999, kLimit, &field));
  // The refused value left the arc at kLimit - 5: the first difference is -3 and, at second order,
  // the field is -3 - -5 = 2.
  ASSERT_TRUE(arc.Difference(kLimit - 8, kLimit, &field));
  EXPECT_EQ(field, 2);  // second difference: -3 - -5
}

TEST(DifferenceArc, ReaderRefusesSumsBeyond64Bits) {
  DifferenceArc arc;
  // Order 1 makes each field a plain increment: INT64_MAX - 1 + 1 fits, and one more does not.
  arc.Start(1, INT64_MAX - 1);
  std::int64_t value = 0;
  EXPECT_TRUE(arc.Restore(1, &value));
  EXPECT_FALSE(arc.Restore(1, &value));
}

}  // namespace
}  // namespace zodadoz::compression
