#pragma once

#include <string>
#include <vector>

// The entry point's part of the Varnek namespace.
namespace Varnek {

// The banner line of the start-up output, the logs and the crash report.
const std::string& banner();

// Runs the program for the command-line words after the program name and returns the exit
// status: 0 when the mode's run returns and after a crash report, 1 after the message for an
// unrecognised option, a bad opening mode or a bad I/O mode. Before it returns, every pending
// PGN clean-up has run and every cleanup thread has ended.
int main(const std::vector<std::string>& args);

// The four lines of the usage text.
void printUsage();

}  // namespace Varnek
