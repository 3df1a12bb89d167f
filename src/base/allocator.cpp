#include "base/allocator.h"

#include <cerrno>
#include <cstdlib>

namespace zodadoz {

namespace {

// Per thread: a test that makes its own allocations fail leaves worker calls
// on other threads alone.
thread_local long g_allocation_count = 0;
thread_local long g_failing_call = 0;

// Counts the allocation and tells whether the test seam makes it fail.
bool ShouldFail() {
  ++g_allocation_count;
  if (g_failing_call > 0 && g_allocation_count >= g_failing_call) {
    errno = ENOMEM;
    return true;
  }
  return false;
}

}  // namespace

void* LibMalloc(std::size_t size) { return ShouldFail() ? nullptr : std::malloc(size); }

void* LibCalloc(std::size_t count, std::size_t size) {
  return ShouldFail() ? nullptr : std::calloc(count, size);
}

void* LibRealloc(void* block, std::size_t size) {
  return ShouldFail() ? nullptr : std::realloc(block, size);
}

void LibFree(void* block) { std::free(block); }

void SetAllocationFailure(long failing_call) {
  g_failing_call = failing_call;
  g_allocation_count = 0;
}

long AllocationCount() { return g_allocation_count; }

}  // namespace zodadoz
