// Runs one job per raw file, several at a time in separate processes when
// asked: the library keeps a single context per process, so parallel
// conversions need processes, not threads.
#pragma once

#include <cstddef>
#include <functional>

namespace zodadoz::cli {

// Runs job(0) .. job(count - 1), at most `jobs` at once (each in a child
// process when `jobs` is above 1 and there is more than one job). A job
// returns its exit status; the result is 0 when every job returned 0, else 1.
int RunJobs(std::size_t count, unsigned jobs, const std::function<int(std::size_t)>& job);

}  // namespace zodadoz::cli
