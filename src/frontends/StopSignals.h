#pragma once

#include <string>

// SIGINT, SIGTERM and SIGHUP stop a run the way the end of input stops it, so the game played so
// far is still written; afterwards the process ends by the same signal, as a stopped program is
// expected to.
//
// No signal handler runs: the signals are blocked in every thread and a thread of their own waits
// for them. It records the first one and wakes the main thread, whose standard input then reports
// its end, at once or when it next reads. Later signals are taken and dropped, so they cannot cut
// the writing of the files short.
class StopSignals final {
 public:
  // Call first thing in main(), before any other thread starts: threads inherit the blocked
  // signals. Signals that were ignored when the process started (nohup, background jobs) stay
  // ignored. Standard input (std::cin) reads through a buffer that ends the input on a stop.
  static void install();
  // The signal that stopped the run, or 0 while none has arrived (and always without install).
  static int received();
  // "SIGINT", "SIGTERM" or "SIGHUP".
  static std::string name(int signal);
  // Returns when no signal arrived; otherwise flushes standard output and ends the process by the
  // received signal with its default action restored, so that a shell sees 128 + its number.
  static void endIfStopped();
};
