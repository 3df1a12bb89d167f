#include "common/parallel_jobs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace zodadoz::cli {

namespace {

int RunSequentially(std::size_t count, const std::function<int(std::size_t)>& job) {
  int result = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (job(i) != 0) result = 1;
  }
  return result;
}

// Waits for one child; false when none is left.
bool WaitForChild(std::map<pid_t, std::size_t>* running, int* result) {
  int status = 0;
  pid_t pid;
  do {
    pid = waitpid(-1, &status, 0);
  } while (pid < 0 && errno == EINTR);
  if (pid < 0) return false;
  running->erase(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) *result = 1;
  return true;
}

}  // namespace

int RunJobs(std::size_t count, unsigned jobs, const std::function<int(std::size_t)>& job) {
  if (jobs <= 1 || count <= 1) return RunSequentially(count, job);
  int result = 0;
  std::map<pid_t, std::size_t> running;
  for (std::size_t i = 0; i < count; ++i) {
    while (running.size() >= jobs && WaitForChild(&running, &result)) {
    }
    // Nothing buffered may be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
      // No process to spare: this job runs here instead.
      if (job(i) != 0) result = 1;
      continue;
    }
    if (pid == 0) {
      const int status = job(i);
      std::fflush(nullptr);
      _exit(status == 0 ? 0 : 1);
    }
    running[pid] = i;
  }
  while (!running.empty() && WaitForChild(&running, &result)) {
  }
  return result;
}

}  // namespace zodadoz::cli
