#pragma once

#include <string>

// The program's version texts. The build date is a fixed text of the program, not the time of
// the build or of the run.
class Version {
 public:
  Version() = delete;

  static std::string getVersion() { return "1.12"; }
  static std::string getBuildDate() { return "Sat Jan 20 23:21:36 2007"; }
};
