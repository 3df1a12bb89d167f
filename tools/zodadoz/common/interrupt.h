// SIGINT, SIGTERM and SIGHUP for commands that write files. What a command
// has only half written must not survive it: the handler removes the paths
// registered here (async-signal-safely, newest first), prints the registered
// message and ends the process with 128 + the signal's number. A process that
// runs jobs in child processes instead forwards the signal to them and
// carries on until they have ended; it then asks InterruptSignal().
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace zodadoz::cli {

// Installs the handler for the three signals (once per process).
void InstallInterruptHandlers();

// The signal that interrupted the process, or 0.
int InterruptSignal();

// A path the handler removes (a file, or an empty folder once the files in
// it are gone); the number releases it again.
int RegisterInterruptCleanup(const std::string& path);
void ReleaseInterruptCleanup(int slot);

// The line the handler prints on standard error ("zodadoz: error: day.dat:
// interrupted; no output written"); empty for "zodadoz: interrupted".
void SetInterruptMessage(const std::string& line);

// In a process that runs its jobs in children, the handler only passes the
// signal on to the children named here and returns; the process finishes
// what it was doing and asks InterruptSignal().
void SetForwardingOnly(bool on);
void ForwardInterruptsTo(pid_t child);
void StopForwardingTo(pid_t child);
// For a new child process: it cleans up and ends itself again.
void StopForwardingAll();

// Holds the three signals back on this thread while it lives, for a step
// that must not be cut in half (renaming finished files into place) or for a
// thread that must leave them to the main one.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  bool held_ = false;
  sigset_t previous_;
};

}  // namespace zodadoz::cli
