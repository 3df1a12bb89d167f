#include "common/parallel_jobs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "common/interrupt.h"

namespace zodadoz::cli {

namespace {

// Waits for one child; false when none is left.
bool WaitForChild(std::map<pid_t, std::size_t>* running, std::vector<int>* results) {
  int status = 0;
  pid_t pid;
  do {
    pid = waitpid(-1, &status, 0);
  } while (pid < 0 && errno == EINTR);
  if (pid < 0) return false;
  StopForwardingTo(pid);
  const auto child = running->find(pid);
  if (child == running->end()) return true;
  (*results)[child->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  running->erase(child);
  return true;
}

}  // namespace

std::vector<int> RunJobs(std::size_t count, unsigned jobs,
                         const std::function<int(std::size_t)>& job) {
  std::vector<int> results(count, kJobNotRun);
  if (jobs <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count && InterruptSignal() == 0; ++i) results[i] = job(i);
    return results;
  }
  std::map<pid_t, std::size_t> running;
  SetForwardingOnly(true);
  for (std::size_t i = 0; i < count; ++i) {
    while (running.size() >= jobs && WaitForChild(&running, &results)) {
    }
    if (InterruptSignal() != 0) break;
    // Nothing buffered may be written twice, once by each process.
    std::fflush(nullptr);
    pid_t pid;
    {
      // A signal between the fork and the forwarding would miss the child.
      InterruptsHeld held;
      pid = fork();
      if (pid == 0) StopForwardingAll();
      if (pid > 0) ForwardInterruptsTo(pid);
    }
    if (pid < 0) {
      // No process to spare: this job runs here instead.
      results[i] = job(i);
      continue;
    }
    if (pid == 0) {
      const int status = job(i);
      std::fflush(nullptr);
      _exit(status == 0 ? 0 : 1);
    }
    running[pid] = i;
  }
  while (!running.empty() && WaitForChild(&running, &results)) {
  }
  SetForwardingOnly(false);
  return results;
}

}  // namespace zodadoz::cli
