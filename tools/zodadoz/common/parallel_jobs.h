// Runs one job per raw file, several at a time in separate processes when
// asked: the library keeps a single context per process, so parallel
// conversions need processes, not threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace zodadoz::cli {

// The result of a job that never started (the run was interrupted first).
inline constexpr int kJobNotRun = -1;

// Runs job(0) .. job(count - 1), at most `jobs` at once (each in a child
// process when `jobs` is above 1 and there is more than one job), and stops
// starting jobs once the process is interrupted. A job returns its exit
// status; the result holds each job's status, or kJobNotRun.
std::vector<int> RunJobs(std::size_t count, unsigned jobs,
                         const std::function<int(std::size_t)>& job);

}  // namespace zodadoz::cli
