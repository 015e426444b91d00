#pragma once

// Invariant checks. A failed check is a programming error, never a reaction to input: it prints
// the condition, the place and a stack trace on standard error and ends the process at once with
// status 1. Checks stay on in every build type.

namespace Varnek {
[[noreturn, gnu::cold]] void checkFailed(const char* condition, const char* file, int line,
                                         const char* function);
}  // namespace Varnek

#define CHECK(condition)                                               \
  do {                                                                 \
    if (!(condition)) [[unlikely]]                                     \
      ::Varnek::checkFailed(#condition, __FILE__, __LINE__, __func__); \
  } while (false)

// For a place that no valid state reaches.
#define CHECK_FAILED(text) ::Varnek::checkFailed(text, __FILE__, __LINE__, __func__)
