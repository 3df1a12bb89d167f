// Every allocation of the library goes through these functions, so tests can
// make the k-th allocation fail and prove each failure path clean. They use
// the C runtime's allocator: arrays in the stores are freed by the host
// through DestroySVDataKTR with free().
#pragma once

#include <cstddef>

namespace zodadoz {

void* LibMalloc(std::size_t size);
void* LibCalloc(std::size_t count, std::size_t size);
void* LibRealloc(void* block, std::size_t size);
void LibFree(void* block);

// Test seam, for the calling thread only: the `failing_call`-th allocation
// from now (1-based) and every later one fail with ENOMEM; 0 disables.
// AllocationCount() tells how many allocations the thread made since.
void SetAllocationFailure(long failing_call);
long AllocationCount();

}  // namespace zodadoz
