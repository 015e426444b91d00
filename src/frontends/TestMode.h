#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brain/Brain.h"
#include "brain/BrainMode.h"
#include "brain/OpeningMode.h"
#include "frontends/IoMode.h"
#include "scene/Color.h"
#include "scene/SceneMove.h"

class BrainMap;
class OpeningBook;
class Scene;

// The engine plays both colours against itself, one game from the initial position, and prints
// the game on standard output as it goes. It writes no log lines.
class TestMode final : public IoMode {
 public:
  TestMode(std::optional<std::string> logFileName, BrainMode brainMode,
           std::shared_ptr<const BrainMap> brainMap, std::optional<std::string> pgnFileName,
           int verbosity, bool random, OpeningMode openingMode, std::shared_ptr<OpeningBook> book);
  ~TestMode() override;

  // Plays the game until a side cannot move or only the two kings are left.
  void run() override;

 private:
  std::shared_ptr<const BrainMap> brainMap_;
  std::shared_ptr<Scene> scene_;
  Brain brain_;
  Color sideToMove_ = Color::WHITE;
  std::vector<SceneMove> history_;
  std::shared_ptr<OpeningBook> book_;
};
