// Text output of the lower-bound converter: a large buffer that numbers are
// formatted into with std::to_chars, written out in big blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace zodadoz::bench {

class TextSink {
 public:
  explicit TextSink(std::FILE* file);
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // A cursor with room for at least `size` bytes; hand it back to Commit.
  char* Reserve(std::size_t size) {
    if (used_ + size > kCapacity) Flush();
    return buffer_.get() + used_;
  }
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Writes what is buffered; false once any write has failed.
  bool Flush();

 private:
  static constexpr std::size_t kCapacity = 1 << 20;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// "%*d" and "%0*d" for non-negative and negative values alike.
char* PutInt(char* out, long value, int width, bool zero_pad);
// "%*.*f" and "%0*.*f" of a finite value, through std::to_chars.
char* PutFixed(char* out, double value, int width, int precision, bool zero_pad);
char* PutBlanks(char* out, int count);
char* PutText(char* out, const char* text, std::size_t size);

// GPS week and seconds of week (no leap seconds) as a calendar date.
struct CalendarDate {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  double second;
};
CalendarDate GpsCalendar(std::uint32_t week, double seconds);

}  // namespace zodadoz::bench
