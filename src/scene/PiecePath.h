#pragma once

#include <vector>

#include "scene/Move.h"

class Board;
class Piece;
class Scene;

// The route that the brain plans for one piece toward the enemy king: one move per step, each
// starting where the previous one ends. A plan, not a record of moves played.
class PiecePath {
 public:
  explicit PiecePath(Piece* owner);

  // Appends a copy of the step (without a cached scene); a path holds fewer than 4096 steps.
  void addStep(const Move& step);
  int getStepCount() const { return static_cast<int>(steps_.size()); }
  const Move& getStep(int index) const;
  // The step itself, so that a successor can be cached in it.
  Move& getStep(int index);
  // Whether some step has the same squares and move type; promotion and scene are ignored.
  bool containsStep(const Move& move) const;
  // The steps whose destination the owner's opponent attacks in the scene.
  int countAttackedSteps(const Scene& scene) const;
  // The values of the pieces standing on the steps' destinations, once per step.
  int sumStepValues(const Board& board) const;
  Piece* getOwner() const { return owner_; }

 private:
  std::vector<Move> steps_;
  Piece* owner_;
};
