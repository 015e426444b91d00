// Paths to the king: the greedy walk of probes toward a king, and the two terms built on it
// (hunt king, king distance).

#include <bitset>
#include <cmath>
#include <limits>
#include <vector>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/PiecePath.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

// Start values of the walk's distance and of the best path's key and value: above anything real.
constexpr double kFarDistance = 1073741824.0;
constexpr int kWorstRank = 1073741824;

// What PiecePath::containsStep compares (squares and move type), packed into one number below
// kStepKeys, so the walk can look its steps up without comparing whole moves.
constexpr std::size_t kStepKeys = 64 * 64 * 4;
std::size_t stepKey(const Move& move) {
  return static_cast<std::size_t>(
      ((move.getFromY() * 8 + move.getFromX()) * 64 + move.getToY() * 8 + move.getToX()) * 4 +
      static_cast<int>(move.getType()));
}

}  // namespace

std::unique_ptr<PiecePath> Brain::pathTo(Piece& piece, Scene& scene, const Piece& king,
                                         const Move* lastMove) {
  auto path = std::make_unique<PiecePath>(&piece);
  int x = piece.getX();
  int y = piece.getY();
  int moveCount = piece.getMoveCount();
  std::vector<Move> candidates;
  // The keys of the path's steps. A walk can take over a hundred steps, and every candidate of
  // every step is looked up, so the lookup must not grow with the path.
  std::bitset<kStepKeys> steps;
  for (;;) {
    candidates.clear();
    const Move* best = nullptr;
    double bestDistance = kFarDistance;
    bool kingReached = false;
    // The probe stands on no board: the real piece keeps its square, and the probe's moves are
    // generated against the unchanged scene. The target king takes the place of the own king,
    // so the probe never castles.
    Piece probe(piece.getType(), x, y, piece.getColor(), moveCount, true, false);
    probe.generateMoves(scene, candidates, &king, lastMove);
    lastMove = nullptr;
    for (const Move& candidate : candidates) {
      if (candidate.getToX() == king.getX() && candidate.getToY() == king.getY()) {
        kingReached = true;
        break;
      }
      if (steps.test(stepKey(candidate))) continue;
      const double dx = king.getX() - candidate.getToX();
      const double dy = king.getY() - candidate.getToY();
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance < bestDistance ||
          (distance == bestDistance && isRandomEnabled() && coinFlip())) {
        best = &candidate;
        bestDistance = distance;
      }
    }
    // The capture of the king is not a step of the path.
    if (kingReached) return path;
    if (!best) return nullptr;
    path->addStep(*best);
    steps.set(stepKey(*best));
    x = best->getToX();
    y = best->getToY();
    ++moveCount;
  }
}

void Brain::assignPathsToKing(Scene& scene, Color color, const Move* lastMove) {
  const Piece* king = scene.findKing(Varnek::opposite(color));
  CHECK(king);
  for (Piece* piece : scene.getPieces(color))
    piece->setPath(pathTo(*piece, scene, *king, lastMove));
}

Move* Brain::firstStepOfBestPath(Scene& scene, Color color, bool allowAttacked) {
  Move* bestStep = nullptr;
  int bestKey = kWorstRank;
  int bestValue = kWorstRank;
  for (Piece* piece : scene.getPieces(color)) {
    PiecePath* path = piece->getPath();
    // A path without steps belongs to a piece that could take the king where it stands (only a
    // position set up by hand has one); it has no first step to play.
    if (!path || path->getStepCount() == 0) continue;
    const int key = path->getStepCount() + path->countAttackedSteps(scene);
    const int value = path->sumStepValues(scene.getBoard());
    // The path owns its steps; the first one caches its successor there, so that a second
    // look at the same paths reuses it.
    Move& step = path->getStep(0);
    if (!step.getResultScene()) step.setResultScene(scene.successor(step));
    if (!allowAttacked &&
        step.getResultScene()->isSquareAttacked(color, step.getToX(), step.getToY()))
      continue;
    if (!scene.isMoveAllowed(step, color)) continue;
    if (key < bestKey || (key == bestKey && value < bestValue) ||
        (key == bestKey && value == bestValue && isRandomEnabled() && coinFlip())) {
      bestStep = &step;
      bestKey = key;
      bestValue = value;
    }
  }
  return bestStep;
}

double Brain::averagePathToKing(Scene& scene, Color color) {
  const Piece* king = scene.findKing(color);
  CHECK(king);
  double sum = 0.0;
  int count = 0;
  for (Piece* piece : scene.getPieces(Varnek::opposite(color))) {
    // Walked without a last move, so no first step captures en passant; the paths are dropped.
    std::unique_ptr<PiecePath> path = pathTo(*piece, scene, *king, nullptr);
    if (!path) continue;
    sum += path->getStepCount();
    ++count;
  }
  if (count == 0) return std::numeric_limits<double>::quiet_NaN();
  return sum / count;
}

void Brain::scoreHuntKing(Scene& scene, Color color, const Move* lastMove, Candidates& candidates) {
  assignPathsToKing(scene, color, lastMove);
  if (Move* step = firstStepOfBestPath(scene, color, false))
    addScore(candidates, step, brainMap_.get("f6_1_offset") / brainMap_.get("f6_1_div"), "f6_1");
  if (Move* step = firstStepOfBestPath(scene, color, true))
    addScore(candidates, step, brainMap_.get("f6_2_offset") / brainMap_.get("f6_2_div"), "f6_2");
}

void Brain::scoreKingDistance(const Board& board, MoveList& ownMoves, Color color,
                              Candidates& candidates) {
  double bestMean = 0.0;
  Move* bestMove = nullptr;
  for (Move* move : ownMoves) {
    const Piece* mover = board.getPiece(move->getFromX(), move->getFromY());
    if (mover->getType() == PieceType::KING) continue;
    CHECK(move->getResultScene());
    // NaN (no enemy piece has a path) fails both comparisons and never wins.
    const double mean = averagePathToKing(*move->getResultScene(), color);
    if (mean > bestMean || (mean == bestMean && isRandomEnabled() && coinFlip())) {
      bestMove = move;
      bestMean = mean;
    }
  }
  if (bestMove)
    addScore(candidates, bestMove,
             bestMean / brainMap_.get("f16_div") + brainMap_.get("f16_offset"), "f16");
}
