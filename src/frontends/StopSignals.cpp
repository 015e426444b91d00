#include "frontends/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The first stop signal received, 0 before one arrives.
std::atomic<int> stopSignal{0};
// The waiting thread writes one byte here on the first signal and never reads it back, so the
// read end stays readable: a reader that polls it cannot miss the stop, whenever it polls.
int wakePipe[2] = {-1, -1};
sigset_t stopSet;

void waitForSignals() {
  while (true) {
    int signal = 0;
    if (sigwait(&stopSet, &signal) != 0) continue;
    int none = 0;
    if (!stopSignal.compare_exchange_strong(none, signal)) continue;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
  }
}

// Standard input, read with read(2) once poll(2) finds it readable; it reports the end of input
// once a stop signal has arrived, also to a reader that is already waiting.
class StopAwareInput final : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    while (stopSignal.load() == 0) {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents != 0) break;
      const ssize_t count = read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (count > 0) {
        setg(buffer_, buffer_, buffer_ + count);
        return traits_type::to_int_type(*gptr());
      }
      // The end of input, or an error that reading again would only repeat.
      if (count == 0 || (errno != EINTR && errno != EAGAIN)) break;
    }
    return traits_type::eof();
  }

 private:
  char buffer_[4096];
};

}  // namespace

void StopSignals::install() {
  sigemptyset(&stopSet);
  for (int signal : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      sigaddset(&stopSet, signal);
  }
  if (sigisemptyset(&stopSet) || pipe2(wakePipe, O_CLOEXEC) != 0) return;
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &stopSet, &previous);
  try {
    std::thread(waitForSignals).detach();
  } catch (const std::system_error&) {
    // Without the waiting thread the signals keep their default action.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return;
  }
  // Never destroyed: std::cin may still read through it while the process ends.
  static StopAwareInput* input = new StopAwareInput;
  std::cin.rdbuf(input);
}

int StopSignals::received() { return stopSignal.load(); }

std::string StopSignals::name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "signal " + std::to_string(signal);
}

void StopSignals::endIfStopped() {
  const int signal = received();
  if (signal == 0) return;
  std::cout.flush();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  // Still blocked here, the signal waits for this thread alone (the waiting thread takes only
  // those sent to the process); unblocking it lets its default action end the process.
  raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}
