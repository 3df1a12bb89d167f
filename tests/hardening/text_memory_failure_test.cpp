// The writers build their lines in storage from operator new rather than
// through the library's allocation seam. Here operator new itself is made to
// fail at its k-th call inside a worker: the worker must fail with a
// message, never let the exception reach the host.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "hardening/conversion_session.h"
#include "support/survey_raw_file.h"

namespace {

long g_new_calls = 0;
long g_failing_new_call = 0;  // 0: every call succeeds

}  // namespace

// Replaces the global allocation functions of this test program, the array
// forms too: the address sanitizer's runtime would otherwise serve them.
void* operator new(std::size_t size) {
  if (g_failing_new_call > 0 && ++g_new_calls >= g_failing_new_call) throw std::bad_alloc();
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }

// The blocks come from the malloc above; the compiler cannot see that the
// pair is replaced together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace zodadoz::testing {
namespace {

using Phase = int (ConversionSession::*)();

// Operator new calls made by one run of `phase`.
long CountNewCalls(ConversionSession* session, Phase phase) {
  g_new_calls = 0;
  g_failing_new_call = LONG_MAX;
  const int result = (session->*phase)();
  g_failing_new_call = 0;
  EXPECT_EQ(result, 0) << session->Log();
  return g_new_calls;
}

TEST(TextMemoryFailureTest, WritersFailCleanlyWhenLineTextCannotGrow) {
  SurveyOptions options;
  options.epoch_count = 20;
  ConversionSession session(BuildSurveyRawFile(options));
  ASSERT_EQ(session.Decode(), 0) << session.Log();
  for (const Phase phase : {&ConversionSession::Convert, &ConversionSession::Report}) {
    const long calls = CountNewCalls(&session, phase);
    ASSERT_GT(calls, 0);
    for (long k = 1; k <= calls; ++k) {
      WriteFile(session.LogPath(), std::string());
      g_new_calls = 0;
      g_failing_new_call = k;
      const int result = (session.*phase)();
      g_failing_new_call = 0;
      EXPECT_EQ(result, -1) << "operator new call " << k;
      EXPECT_NE(session.Log().find("zodadoz: Error: out of memory for output text (Cannot "
                                   "allocate memory)\n"),
                std::string::npos)
          << "operator new call " << k << "\n"
          << session.Log();
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zodadoz::testing
