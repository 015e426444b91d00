#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Varnek {

// A failure caused by the world outside the program (a file that cannot be opened, a missing
// option value). It records the stack where it was raised, so that the crash report can show
// where it came from and not only where it was caught.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message);

  // The frames of the stack where the failure was raised, innermost first, one text per frame.
  std::vector<std::string> stackTrace() const;

 private:
  std::vector<void*> frames_;
};

// The frames of a raw stack capture as readable texts, with demangled function names.
std::vector<std::string> describeFrames(void* const* frames, int count);

}  // namespace Varnek
