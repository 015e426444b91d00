#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs the real executable, as a user would, and captures what it prints.
namespace testing_support {

struct RunResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  int signal = 0;   // the signal that ended the program, if one did
  bool timedOut = false;
  bool stoppedAtOutputLimit = false;
  std::string out;
  std::string err;
};

// A new empty directory under the system's temporary directory. Not for use from several
// threads at once.
std::string makeTempDirectory();

// Runs VARNEK_EXECUTABLE with the words and the standard input in the directory. It is stopped
// after the time limit, or once it has printed at least the output limit (0: no limit). Several
// threads may run programs at once, each in a directory made beforehand.
RunResult runVarnek(const std::vector<std::string>& args, const std::string& input = "",
                    const std::string& directory = makeTempDirectory(), int timeLimitSeconds = 60,
                    std::size_t outputLimit = 0);

// Signals sent to a running program once its output shows it has come far enough.
struct Stop {
  using Predicate = std::function<bool(const std::string& out)>;
  // Looked at after every piece of output; true once the program is where the signals should
  // reach it.
  Predicate when;
  // Sent one right after the other.
  std::vector<int> signals;
  // Signals the program starts with ignored, as under nohup; the others start with their
  // default action, whatever the test runner was started with.
  std::vector<int> ignoredAtStart = {};
};

// Runs VARNEK_EXECUTABLE like runVarnek, but its standard input stays open after the input, so
// the program waits where the input ends; it runs until the signals of stop end it, or until the
// time or output limit stops a program that went on.
RunResult runVarnekAndStop(const std::vector<std::string>& args, const std::string& input,
                           const Stop& stop, const std::string& directory = makeTempDirectory(),
                           int timeLimitSeconds = 60, std::size_t outputLimit = 0);

std::vector<std::string> lines(const std::string& text);
std::string readFile(const std::string& path);

}  // namespace testing_support
