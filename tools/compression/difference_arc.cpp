/*
 * Start sets the order and the first value; each following Difference (writer) or Restore (reader)
 * raises the level by one until it reaches the order, so both sides agree on which difference each
 * epoch carries.
 */
#include "difference_arc.h"

namespace zodadoz::compression {

void DifferenceArc::Start(int order, std::int64_t value) {
  active_ = true;
  order_ = order;
  level_ = 0;
  last_[0] = value;
}

bool DifferenceArc::Difference(std::int64_t value, std::int64_t limit, std::int64_t* difference) {
  // Order 2 started at 100: value 103 gives 3 at level 1; value 107 then gives 107 - 103 = 4 and 4
  // - 3 = 1 at level 2.
  const int level = level_ < order_ ? level_ + 1 : order_;
  std::array<std::int64_t, kLargestDifferenceOrder + 1> now;
  now[0] = value;
  for (int k = 1; k <= level; ++k) {
    // Values and limits stay below 10^15, so no difference can overflow.
    now[k] = now[k - 1] - last_[k - 1];
    if (now[k] > limit || now[k] < -limit) return false;
  }
  // State is stored only once every level has passed the limit, so a false return changes nothing.
  for (int k = 0; k <= level; ++k) last_[k] = now[k];
  level_ = level;
  *difference = now[level];
  return true;
}

bool DifferenceArc::Restore(std::int64_t difference, std::int64_t* value) {
  const int level = level_ < order_ ? level_ + 1 : order_;
  std::int64_t now = difference;
  last_[level] = now;
  for (int k = level - 1; k >= 0; --k) {
    if (__builtin_add_overflow(now, last_[k], &now)) return false;
    last_[k] = now;
  }
  level_ = level;
  *value = now;
  return true;
}

}  // namespace zodadoz::compression
