#include "frontends/CleanupThread.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "frontends/PgnWriter.h"

namespace {

struct Running {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

// The started threads. Ended ones are joined when the next one starts, so a long protocol
// session does not pile them up.
struct Threads {
  std::mutex mutex;
  std::list<Running> running;
};

// Never destroyed, so a thread still running while the process ends is no fault.
Threads& threads() {
  static Threads* all = new Threads;
  return *all;
}

}  // namespace

void CleanupThread::start() {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::list<Running> ended;
  Threads& all = threads();
  {
    std::lock_guard<std::mutex> lock(all.mutex);
    for (auto it = all.running.begin(); it != all.running.end();) {
      auto next = std::next(it);
      if (it->done->load()) ended.splice(ended.end(), all.running, it);
      it = next;
    }
    all.running.push_back({std::thread([done] {
                             run();
                             done->store(true);
                           }),
                           done});
  }
  for (Running& thread : ended) thread.thread.join();
}

void CleanupThread::run() {
  PgnWriter::runPendingCleanups();
  try {
    // The standard library's sleep resumes after a signal; this only guards the unexpected.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  } catch (const std::exception& error) {
    std::cout << "Thread.sleep(500) failed with an exception: " << error.what() << std::endl;
    std::cerr << "  (raised by the sleep of the cleanup thread)" << std::endl;
  }
  malloc_trim(0);
}

void CleanupThread::waitForAll() {
  std::list<Running> all;
  {
    Threads& started = threads();
    std::lock_guard<std::mutex> lock(started.mutex);
    all.swap(started.running);
  }
  for (Running& thread : all) thread.thread.join();
}
