#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "brain/BrainMap.h"

namespace testing_support {

// A brain map read from the given file text, written to a temporary file of this process's own:
// ctest runs each test in a process of its own, several at a time.
inline BrainMap brainMapFrom(const std::string& text) {
  static int counter = 0;
  const std::string name = testing::TempDir() + "brain_map_" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++) + ".txt";
  std::ofstream(name, std::ios::binary) << text;
  return BrainMap(name);
}

}  // namespace testing_support
