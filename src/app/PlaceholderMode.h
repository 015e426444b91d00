#pragma once

#include <memory>
#include <optional>
#include <string>

#include "brain/BrainMode.h"
#include "brain/OpeningMode.h"
#include "frontends/IoMode.h"

class BrainMap;
class OpeningBook;

// Stands in for the console and protocol modes until they are built: it takes the same eight
// values and its run returns at once without printing anything.
class PlaceholderMode final : public IoMode {
 public:
  PlaceholderMode(std::optional<std::string> logFileName, BrainMode,
                  std::shared_ptr<const BrainMap>, std::optional<std::string> pgnFileName,
                  int verbosity, bool, OpeningMode, std::shared_ptr<OpeningBook>)
      : IoMode(std::move(logFileName), std::move(pgnFileName), verbosity) {}

  void run() override {}
};
