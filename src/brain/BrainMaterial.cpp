// Material value of a scene and the three simple terms (random move, first move, best value).

#include <cstdlib>
#include <limits>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Board.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

// Elements of the counts array of countByType.
enum : int { kKings, kQueens, kRooks, kBishops, kKnights, kPawns };

}  // namespace

// Values the scene from color's side, as each own figure minus the opponent's figure. With the
// defaults, one extra own queen adds 9, and ten more own moves than the opponent's add 1.
double Brain::shannonValue(const Scene& scene, Color color) const {
  const Color opponent = Varnek::opposite(color);
  const PieceList& own = scene.getPieces(color);
  const PieceList& other = scene.getPieces(opponent);
  const Board& board = scene.getBoard();

  // countByType only adds to its array, so both arrays must start at zero.
  int ownCounts[6] = {};
  int otherCounts[6] = {};
  countByType(own, ownCounts);
  countByType(other, otherCounts);
  const auto difference = [](int a, int b) {
    return static_cast<double>(a) - static_cast<double>(b);
  };
  // Each side's move count comes from the scene, whichever side is to move there.
  const double ownMoves = static_cast<double>(scene.getMoves(color).size());
  const double otherMoves = static_cast<double>(scene.getMoves(opponent).size());

  // Summed left to right; kings are counted but weigh nothing, "f2_k" weighs the knights.
  double value = brainMap_.get("f2_q") * difference(ownCounts[kQueens], otherCounts[kQueens]);
  value += brainMap_.get("f2_r") * difference(ownCounts[kRooks], otherCounts[kRooks]);
  value += brainMap_.get("f2_b") * difference(ownCounts[kBishops], otherCounts[kBishops]);
  value += brainMap_.get("f2_k") * difference(ownCounts[kKnights], otherCounts[kKnights]);
  value += brainMap_.get("f2_p") * difference(ownCounts[kPawns], otherCounts[kPawns]);
  value += brainMap_.get("f2_lb") * difference(countUnmovedPawns(own), countUnmovedPawns(other));
  value += brainMap_.get("f2_ip") * difference(countStuckPawns(own), countStuckPawns(other));
  value += brainMap_.get("f2_dp") *
           difference(countOwnPawnAhead(own, board), countOwnPawnAhead(other, board));
  value += brainMap_.get("f2_m") * (ownMoves - otherMoves);

  // A side with no moves loses or gains 10000. Check is not looked at, so mate and stalemate score
  // alike.
  if (scene.getMoves(color).empty()) value -= 10000;
  if (scene.getMoves(opponent).empty()) value += 10000;
  return value;
}

// Adds each piece to the slot of its type and never clears counts. The caller supplies six zeroed
// ints.
void Brain::countByType(const PieceList& pieces, int counts[6]) {
  CHECK(counts);
  for (const Piece* piece : pieces) {
    switch (piece->getType()) {
      case PieceType::KING:
        ++counts[kKings];
        break;
      case PieceType::QUEEN:
        ++counts[kQueens];
        break;
      case PieceType::ROOK:
        ++counts[kRooks];
        break;
      case PieceType::BISHOP:
        ++counts[kBishops];
        break;
      case PieceType::KNIGHT:
        ++counts[kKnights];
        break;
      case PieceType::PAWN:
        ++counts[kPawns];
        break;
    }
  }
}

int Brain::countUnmovedPawns(const PieceList& pieces) {
  int count = 0;
  for (const Piece* piece : pieces)
    if (piece->getType() == PieceType::PAWN && piece->hasNotMoved()) ++count;
  return count;
}

// A pawn counts as stuck when its piece reports zero possible moves.
int Brain::countStuckPawns(const PieceList& pieces) {
  int count = 0;
  for (const Piece* piece : pieces)
    if (piece->getType() == PieceType::PAWN && piece->getPossibleMoveCount() == 0) ++count;
  return count;
}

// Counts every own piece of any type that has a pawn of its own colour on the square at y + 1.
// Pieces on row 7 are skipped because there is no row above them.
int Brain::countOwnPawnAhead(const PieceList& pieces, const Board& board) {
  // "Ahead" is toward row 7 for both colours, so Black's back rank never counts.
  int count = 0;
  for (const Piece* piece : pieces) {
    if (piece->getY() > 6) continue;
    const Piece* above = board.getPiece(piece->getX(), piece->getY() + 1);
    if (above && above->getType() == PieceType::PAWN && above->getColor() == piece->getColor())
      ++count;
  }
  return count;
}

void Brain::scoreRandomMove(MoveList& ownMoves, Candidates& candidates) {
  CHECK(!ownMoves.empty());
  // With an empty list the modulo below would divide by zero, so the check guards it.
  const std::int32_t draw = nextFullInt();
  // The most negative draw has no positive counterpart; it takes the first move.
  const std::size_t index = draw == std::numeric_limits<std::int32_t>::min()
                                ? 0
                                : static_cast<std::size_t>(std::abs(draw)) % ownMoves.size();
  addScore(candidates, ownMoves[index], brainMap_.get("f3"), "f3");
}

void Brain::scoreFirstMove(MoveList& ownMoves, Candidates& candidates) {
  CHECK(!ownMoves.empty());
  // Only the first listed move gains the small f4 weight, 0.01 by default.
  addScore(candidates, ownMoves[0], brainMap_.get("f4"), "f4");
}

void Brain::scoreShannonBest(Color color, MoveList& ownMoves, Candidates& candidates) {
  // Starting at -10000 means a move valued below -10000 is never picked. One valued exactly -10000
  // is picked only on a coin. If no move qualifies, nothing is scored.
  double bestValue = -10000;
  Move* bestMove = nullptr;
  for (Move* move : ownMoves) {
    CHECK(move->getResultScene());
    const double value = shannonValue(*move->getResultScene(), color);
    // An equal value replaces the best only on a coin won while the random switch is on.
    if (value > bestValue || (value == bestValue && randomEnabled_ && coinFlip())) {
      bestValue = value;
      bestMove = move;
    }
  }
  if (bestMove)
    addScore(candidates, bestMove, bestValue / brainMap_.get("f5_div") + brainMap_.get("f5_offset"),
             "f5");
}
