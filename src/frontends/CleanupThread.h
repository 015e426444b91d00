#pragma once

// A one-shot helper thread that the protocol mode starts each time the front-end echoes the
// engine's move: it runs the pending clean-ups of discarded PGN writers, sleeps 500 ms and then
// asks for memory that is no longer in use to be given back to the system. It shares no data
// with the main thread; the process waits for every started one before it exits.
class CleanupThread final {
 public:
  // A new thread, not yet started.
  CleanupThread() = default;

  // Starts the thread; the caller does not wait for it.
  void start();
  // The thread's body.
  static void run();
  // Waits until every cleanup thread started so far has ended.
  static void waitForAll();
};
