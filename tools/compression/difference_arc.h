// One observable's run of consecutive values ("arc") as Compact RINEX
// differences it. An arc of order n starts with the value itself; at its k-th
// following epoch it carries the min(k, n)-th difference, where
// D0 is the value and Dk(t) = Dk-1(t) - Dk-1(t-1).
#pragma once

#include <array>
#include <cstdint>

namespace zodadoz::compression {

// Orders a reader accepts: one digit before the '&' of an arc's start.
constexpr int kLargestDifferenceOrder = 9;

class DifferenceArc {
 public:
  bool active() const { return active_; }
  int order() const { return order_; }
  void Stop() { active_ = false; }
  void Start(int order, std::int64_t value);

  // Writer: the difference that stands for `value` at the next epoch, stored
  // as the arc's new state. False, the arc unchanged, when a difference of
  // any order would exceed `limit` in magnitude: the arc must start again.
  bool Difference(std::int64_t value, std::int64_t limit, std::int64_t* difference);

  // Reader: the value that `difference` stands for at the next epoch. False
  // when the sums leave 64 bits (a damaged file).
  bool Restore(std::int64_t difference, std::int64_t* value);

 private:
  bool active_ = false;
  int order_ = 0;
  // Differences reached so far: 0 just after the start, at most order_.
  int level_ = 0;
  // D0 ... D(level) at the previous epoch.
  std::array<std::int64_t, kLargestDifferenceOrder + 1> last_{};
};

}  // namespace zodadoz::compression
