/*
 * Keeps what the signal handler reads in fixed arrays and sig_atomic_t flags, filled by the
 * registration calls and read by OnSignal. Registering a path and setting the message hold the
 * three signals back on the calling thread, so the handler never sees them half copied. In
 * forwarding mode the handler only records the signal and kills each listed child. Otherwise it
 * removes the registered paths, prints the message and exits.
 */
#include "common/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zodadoz::cli {

namespace {

constexpr int kSlots = 32;
constexpr std::size_t kPathSize = 4200;
constexpr int kChildren = 64;

// Everything the handler reads lives in fixed storage: it may neither
// allocate nor take a lock.
char cleanup_paths[kSlots][kPathSize];
// A slot counts only while its flag is 1; its path is copied before the flag is set.
volatile sig_atomic_t cleanup_used[kSlots];
char message[kPathSize];
volatile sig_atomic_t message_length = 0;
volatile pid_t children[kChildren];
volatile sig_atomic_t received_signal = 0;
volatile sig_atomic_t forwarding = 0;

void WriteAll(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

// errno is saved so that, in forwarding mode, the interrupted code gets it back unchanged. The
// exit status is 128 + the signal, so SIGINT (2) gives 130.
void OnSignal(int signal_number) {
  const int saved_errno = errno;
  received_signal = signal_number;
  if (forwarding != 0) {
    for (int i = 0; i < kChildren; ++i) {
      const pid_t child = children[i];
      if (child > 0) kill(child, signal_number);
    }
    errno = saved_errno;
    return;
  }
  for (int i = kSlots - 1; i >= 0; --i) {
    if (cleanup_used[i] == 0) continue;
    // unlink fails on a folder, so rmdir is tried next; it removes the folder only when it is
    // empty.
    if (unlink(cleanup_paths[i]) != 0) rmdir(cleanup_paths[i]);
  }
  if (message_length > 0) {
    WriteAll(message, static_cast<std::size_t>(message_length));
  } else {
    static const char kLine[] = "zodadoz: interrupted\n";
    WriteAll(kLine, sizeof kLine - 1);
  }
  _exit(128 + signal_number);
}

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void InstallInterruptHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  // While the handler runs, the other two signals are held back, so a second signal cannot start
  // the cleanup again halfway.
  action.sa_mask = InterruptSignals();
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

int InterruptSignal() { return received_signal; }

int RegisterInterruptCleanup(const std::string& path) {
  // Returns -1 for a path of 4200 bytes or more or when all 32 slots are taken; otherwise it
  // returns the lowest free slot.
  if (path.size() >= kPathSize) return -1;
  InterruptsHeld held;
  for (int i = 0; i < kSlots; ++i) {
    if (cleanup_used[i] != 0) continue;
    std::memcpy(cleanup_paths[i], path.c_str(), path.size() + 1);
    cleanup_used[i] = 1;
    return i;
  }
  return -1;
}

void ReleaseInterruptCleanup(int slot) {
  if (slot >= 0 && slot < kSlots) cleanup_used[slot] = 0;
}

void SetInterruptMessage(const std::string& line) {
  InterruptsHeld held;
  const std::size_t size = std::min(line.size(), kPathSize - 1);
  line.copy(message, size);
  message_length = static_cast<sig_atomic_t>(size);
}

void SetForwardingOnly(bool on) { forwarding = on ? 1 : 0; }

// When all 64 entries are in use, the child is not recorded.
void ForwardInterruptsTo(pid_t child) {
  for (int i = 0; i < kChildren; ++i) {
    if (children[i] == 0) {
      children[i] = child;
      return;
    }
  }
}

void StopForwardingTo(pid_t child) {
  for (int i = 0; i < kChildren; ++i) {
    if (children[i] == child) children[i] = 0;
  }
}

void StopForwardingAll() {
  forwarding = 0;
  for (int i = 0; i < kChildren; ++i) children[i] = 0;
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t set = InterruptSignals();
  held_ = pthread_sigmask(SIG_BLOCK, &set, &previous_) == 0;
}

InterruptsHeld::~InterruptsHeld() {
  if (held_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace zodadoz::cli
