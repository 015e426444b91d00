// The check value of a move and the find-checkmate term that every brain mode runs first.

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

double Brain::checkValue(const Scene& scene, Color color, const Move& move) const {
  const Scene* after = move.getResultScene();
  CHECK(after);
  const Color opponent = Varnek::opposite(color);
  // The move lists of a result scene are pseudo-legal: "no moves" there means none at all.
  double value = 0;
  if (!scene.isInCheck(opponent) && after->isInCheck(opponent)) value += brainMap_.get("f8_ka");
  if (after->getMoves(opponent).empty()) value += 100000;
  if (after->getMoves(color).empty()) value -= 100000;
  return value;
}

void Brain::findCheckmate(const Scene& scene, MoveList& ownMoves, Color color,
                          Candidates& candidates) {
  // Only whether the value is 0 counts; NaN is not 0 and earns the bonus too.
  for (Move* move : ownMoves)
    if (checkValue(scene, color, *move) != 0) addScore(candidates, move, 10000, "find checkmate");
}
