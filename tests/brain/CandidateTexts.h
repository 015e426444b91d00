#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/SceneMove.h"

// Helpers for tests of single evaluation terms.
namespace testing_support {

// One text per candidate, in list order: the move in coordinate form, then its reasons.
inline std::vector<std::string> candidateTexts(const Candidates& candidates) {
  std::vector<std::string> result;
  for (const MoveChoice& candidate : candidates) {
    std::string text = Varnek::moveToText(*candidate.getMove(), true);
    for (const std::string& reason : candidate.getChosenBy()) text += " " + reason;
    result.push_back(text);
  }
  return result;
}

// Plays the move from the side's legal moves of the scene, records it in the history and
// returns the next scene.
inline std::shared_ptr<Scene> play(History& history, const std::shared_ptr<Scene>& scene,
                                   Color color, const std::string& text) {
  scene->validateMoves(color);
  Move* move = find(scene->getMoves(color), text);
  EXPECT_TRUE(move) << text;
  if (!move) return scene;
  history.emplace_back(scene, move);
  return std::shared_ptr<Scene>(scene->successor(*move));
}

// A combined-mode brain with the built-in map and random ties off, and a scene whose side to
// move has validated moves (so every own move has its result scene).
class TermTest : public ::testing::Test {
 protected:
  MoveList& setScene(const std::string& white, const std::string& black, Color color) {
    scene_ = scene(white, black);
    scene_->validateMoves(color);
    return scene_->getMoves(color);
  }
  std::vector<std::string> scored() const { return candidateTexts(candidates_); }

  BrainMap map_{std::nullopt};
  Brain brain_{BrainMode::COMBINED, map_, OpeningMode::NONE, nullptr};
  Candidates candidates_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace testing_support
