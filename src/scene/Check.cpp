#include "scene/Check.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace Varnek {

void checkFailed(const char* condition, const char* file, int line, const char* function) {
  // Whatever the program printed so far stays readable above the failure.
  std::fflush(stdout);
  std::fprintf(stderr, "Invariant failed: %s\n  at %s:%d in %s\n", condition, file, line, function);
  void* frames[64];
  int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace Varnek
