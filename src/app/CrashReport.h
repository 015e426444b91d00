#pragma once

#include <exception>
#include <string>

namespace Varnek {

// The report of a failure that escaped the start-up or the mode's run: a request to send it and
// the log file to the maintainer, the failure, the version and the runtime and machine facts, on
// standard output; the failure's stack trace on standard error. The failure's message is printed
// as it stands: no message names a password, and the report prints no command-line word.
void printCrashReport(std::exception_ptr failure, const std::string& logFileName);

// One line of runtime facts for an aspect ("", "vm.specification.", "vm.", "specification."):
// "C++ <prefix> version/vendor/url: <version> <vendor> <url>".
void printRuntimeInfo(const std::string& prefix);

}  // namespace Varnek
