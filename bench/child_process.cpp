/*
 * Starts this executable again in a forked child with the given arguments, collects all the child
 * writes to standard output through a pipe, then reaps it with wait4 for its exit status and peak
 * resident size. Any failure of pipe, fork or wait4 returns the defaults, which read as a run that
 * did not exit cleanly.
 */
#include "child_process.h"

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zodadoz::bench {

namespace {

// Reads until end of file, retrying on EINTR; any other read error ends the loop and returns what
// was read so far.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

[[noreturn]] void ExecSelf(const std::vector<std::string>& arguments, int output_fd) {
  dup2(output_fd, STDOUT_FILENO);
  std::vector<char*> argv;
  static char self_name[] = "zodadoz_bench";
  argv.push_back(self_name);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // On Linux /proc/self/exe is the running executable; execv returns only on failure.
  execv("/proc/self/exe", argv.data());
  std::fprintf(stderr, "zodadoz_bench: cannot run itself: %s\n", std::strerror(errno));
  // _exit leaves without flushing the stdio buffers the child inherited from the parent.
  _exit(127);
}

}  // namespace

ChildRun RunSelf(const std::vector<std::string>& arguments) {
  ChildRun run;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return run;
  // Flushed before fork so that output the parent had buffered is not also held in the child's
  // copy of the buffers.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return run;
  }
  if (pid == 0) {
    close(pipe_fds[0]);
    ExecSelf(arguments, pipe_fds[1]);
  }
  // The parent's write end is closed before reading, or read would never see end of file. Reading
  // to the end before waiting keeps a child with much output from blocking on a full pipe.
  close(pipe_fds[1]);
  run.output = ReadAll(pipe_fds[0]);
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return run;
  }
  run.exited_cleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // ru_maxrss is counted in kilobytes on Linux.
  run.peak_rss_kib = usage.ru_maxrss;
  return run;
}

}  // namespace zodadoz::bench
