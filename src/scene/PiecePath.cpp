/*
 * Stores a piece's planned steps as copies and answers queries over them against a scene or a
 * board. Steps are appended in order and read back by index, and the mutable accessor lets a
 * caller cache a successor scene in a step.
 */
#include "scene/PiecePath.h"

#include "scene/Board.h"
#include "scene/Check.h"
#include "scene/Piece.h"
#include "scene/Scene.h"

PiecePath::PiecePath(Piece* owner) : owner_(owner) { CHECK(owner_); }

void PiecePath::addStep(const Move& step) {
  steps_.emplace_back(step.getFromX(), step.getFromY(), step.getToX(), step.getToY(),
                      step.getType(), nullptr, step.getPromoteTo());
  CHECK(steps_.size() < 4096);
}

const Move& PiecePath::getStep(int index) const {
  CHECK(index >= 0 && index < getStepCount());
  return steps_[static_cast<std::size_t>(index)];
}

Move& PiecePath::getStep(int index) {
  CHECK(index >= 0 && index < getStepCount());
  return steps_[static_cast<std::size_t>(index)];
}

bool PiecePath::containsStep(const Move& move) const {
  for (const Move& step : steps_)
    if (step.matches(move, true, true)) return true;
  return false;
}

int PiecePath::countAttackedSteps(const Scene& scene) const {
  int count = 0;
  for (const Move& step : steps_) {
    // isSquareAttacked is given the owner's colour and looks at the opponent's moves, so a step
    // counts when the enemy can reach its destination.
    if (scene.isSquareAttacked(owner_->getColor(), step.getToX(), step.getToY())) {
      ++count;
      CHECK(count < 1024);
    }
  }
  return count;
}

int PiecePath::sumStepValues(const Board& board) const {
  int sum = 0;
  for (const Move& step : steps_)
    if (const Piece* piece = board.getPiece(step.getToX(), step.getToY())) sum += piece->getValue();
  return sum;
}
