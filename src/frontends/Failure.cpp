/*
 * Records the stack at the point where an exception object is built, and renders it as text only
 * on demand. The constructor stores raw return addresses from backtrace, and stackTrace hands them
 * to describeFrames. That function turns each address into a symbol line with backtrace_symbols
 * and demangles the function name found between "(" and "+".
 */
#include "frontends/Failure.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Varnek {

namespace {

// "./varnek(_ZN6Varnek4mainEv+0x2a) [0x55d0]" becomes "./varnek(Varnek::main()+0x2a) [0x55d0]".
std::string demangleFrame(const std::string& frame) {
  std::size_t open = frame.find('(');
  std::size_t plus = frame.find('+', open);
  // A text without "(", without a "+" after it, or with nothing between them has no name to
  // demangle and is returned as given.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return frame;
  std::string mangled = frame.substr(open + 1, plus - open - 1);
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free; any nonzero status keeps the
  // frame unchanged.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return frame;
  return frame.substr(0, open + 1) + name.get() + frame.substr(plus);
}

}  // namespace

// There is room for 64 addresses; on a deeper stack, backtrace keeps the innermost 64.
Failure::Failure(const std::string& message) : std::runtime_error(message), frames_(64) {
  int count = backtrace(frames_.data(), static_cast<int>(frames_.size()));
  frames_.resize(static_cast<std::size_t>(count));
  // The innermost frame is this constructor; the trace starts where the failure was raised.
  if (!frames_.empty()) frames_.erase(frames_.begin());
}

std::vector<std::string> Failure::stackTrace() const {
  return describeFrames(frames_.data(), static_cast<int>(frames_.size()));
}

std::vector<std::string> describeFrames(void* const* frames, int count) {
  std::vector<std::string> lines;
  if (count <= 0) return lines;
  // backtrace_symbols returns one malloc'd block that holds the pointer array and all the strings,
  // so a single free releases it; a null result gives no lines.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  if (!symbols) return lines;
  for (int i = 0; i < count; ++i) lines.push_back(demangleFrame(symbols.get()[i]));
  return lines;
}

}  // namespace Varnek
