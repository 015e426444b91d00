#pragma once

#include <optional>
#include <string>
#include <unordered_map>

// The 73 named numbers that tune move choice: built-in defaults, overridden by the lines of an
// optional brain-map file ("key number"). Built once per run, read-only afterwards.
class BrainMap {
 public:
  // Enters the defaults, then applies the file when one is named. A file that cannot be read, a
  // line without a blank, an unknown key or a value that is no number throws std::runtime_error.
  explicit BrainMap(const std::optional<std::string>& fileName);

  // The value of one of the 73 keys; asking for any other key is a programming error.
  double get(const std::string& key) const;

 private:
  std::unordered_map<std::string, double> entries_;
};
