#pragma once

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

std::vector<std::string> lines(const std::string& text);
std::string readFile(const std::string& path);

}  // namespace testing_support
