// Positional terms: open lines, promotion, centre, castling, gathering, development, rook cuts
// king, mobility, rook before castling, early queen and king.

#include <cstdlib>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

namespace {

// The mover: the piece on the move's from-square of the current scene.
Piece& moverOf(const Board& board, const Move& move) {
  // Every move must start on an occupied square of the given board.
  Piece* mover = board.getPiece(move.getFromX(), move.getFromY());
  CHECK(mover);
  return *mover;
}

// Only moves whose result scene has already been built may be passed.
Scene& resultOf(const Move& move) {
  CHECK(move.getResultScene());
  return *move.getResultScene();
}

// True only for the four middle squares, where both coordinates are 3 or 4.
bool isCentre(int x, int y) { return (x == 3 || x == 4) && (y == 3 || y == 4); }

}  // namespace

// The square (x, y) itself is not looked at, so a piece standing there does not block.
bool Brain::aloneOnRank(const Board& board, int x, int y) {
  for (int i = x - 1; i >= 0; --i)
    if (board.getPiece(i, y)) return false;
  for (int i = x + 1; i <= 7; ++i)
    if (board.getPiece(i, y)) return false;
  return true;
}

bool Brain::aloneOnFile(const Board& board, int x, int y) {
  for (int i = y - 1; i >= 0; --i)
    if (board.getPiece(x, i)) return false;
  for (int i = y + 1; i <= 7; ++i)
    if (board.getPiece(x, i)) return false;
  return true;
}

// One move can earn both f9_x and f9_y.
void Brain::scoreOpenLines(MoveList& ownMoves, const Board& board, Candidates& candidates) {
  for (Move* move : ownMoves) {
    const PieceType type = moverOf(board, *move).getType();
    if (type != PieceType::ROOK && type != PieceType::QUEEN) continue;
    // Only a piece that shares both its rank and its file opens a line by leaving them. The
    // destination is judged on the current board, where the mover still stands on its square.
    if (aloneOnRank(board, move->getFromX(), move->getFromY()) ||
        aloneOnFile(board, move->getFromX(), move->getFromY()))
      continue;
    // The mover still stands on its from-square, so a move along its own rank never finds that
    // rank empty and never earns f9_x. The same holds for f9_y along its file.
    if (aloneOnRank(board, move->getToX(), move->getToY()))
      addScore(candidates, move, brainMap_.get("f9_x"), "f9_x");
    if (aloneOnFile(board, move->getToX(), move->getToY()))
      addScore(candidates, move, brainMap_.get("f9_y"), "f9_y");
  }
}

void Brain::scorePromotion(MoveList& ownMoves, Scene& scene, Color color, Candidates& candidates) {
  for (Move* move : ownMoves) {
    // Only the mover's type is checked. Any pawn move from row 6 to 7 or from row 1 to 0 counts,
    // whatever its colour.
    if (moverOf(scene.getBoard(), *move).getType() != PieceType::PAWN) continue;
    const bool promotes = (move->getFromY() == 6 && move->getToY() == 7) ||
                          (move->getFromY() == 1 && move->getToY() == 0);
    if (!promotes) continue;
    // f10_o is given only when isSquareAttacked for color reports the destination as not attacked.
    // Otherwise the defender test below decides.
    if (!scene.isSquareAttacked(color, move->getToX(), move->getToY())) {
      addScore(candidates, move, brainMap_.get("f10_o"), "f10_o");
      continue;
    }
    // On an attacked square the new piece must be defended more cheaply than the captured piece
    // was; a promotion onto an empty square never is.
    const Piece* captured = scene.getPiece(move->getToX(), move->getToY());
    const int f = captured ? captured->getLowestDefenderValue() : 0;
    const int h = move->getMovedPiece()->getLowestDefenderValue();
    if (h < f || (h == f && isRandomEnabled() && coinFlip()))
      addScore(candidates, move, brainMap_.get("f10_t"), "f10_t");
  }
}

// Rook, bishop and knight moves from outside the four middle squares into them earn a flat f11.
// For example, a knight from (2,2) to (3,4) earns it.
void Brain::scoreCentralize(MoveList& ownMoves, Scene& scene, Candidates& candidates) {
  for (Move* move : ownMoves) {
    const PieceType type = moverOf(scene.getBoard(), *move).getType();
    if (type != PieceType::ROOK && type != PieceType::BISHOP && type != PieceType::KNIGHT) continue;
    if (isCentre(move->getFromX(), move->getFromY()) || !isCentre(move->getToX(), move->getToY()))
      continue;
    addScore(candidates, move, brainMap_.get("f11_offset"), "f11");
  }
}

void Brain::scoreCastling(MoveList& ownMoves, Candidates& candidates, Color color) {
  for (Move* move : ownMoves) {
    if (move->getType() != MoveType::SHORT_CASTLING && move->getType() != MoveType::LONG_CASTLING)
      continue;
    // The king is looked up in the scene after castling. For example, 4 defenders score 4 / 16 +
    // 0.3 = 0.55 with the defaults.
    const Piece* king = resultOf(*move).findKing(color);
    CHECK(king);
    const double defenders = king->getDefenderCount();
    addScore(candidates, move, defenders / brainMap_.get("f12_div") + brainMap_.get("f12_offset"),
             "f12");
  }
}

void Brain::scoreGathering(Scene& scene, Color color, MoveList& ownMoves, Candidates& candidates) {
  // Both means are taken once from the current scene and compared with each rook or bishop move's
  // result scene.
  const double rookBefore = scene.getMeanDistance(color, PieceType::ROOK);
  const double bishopBefore = scene.getMeanDistance(color, PieceType::BISHOP);
  const Piece* king = scene.findKing(color);
  CHECK(king);
  const double k = king->hasNotMoved() ? brainMap_.get("f13_cmin") : 0.0;
  for (Move* move : ownMoves) {
    const Piece& mover = moverOf(scene.getBoard(), *move);
    double before = 0.0;
    if (mover.getType() == PieceType::ROOK)
      before = rookBefore;
    else if (mover.getType() == PieceType::BISHOP)
      before = bishopBefore;
    else
      continue;
    const double after = resultOf(*move).getMeanDistance(color, mover.getType());
    double gain = 0.0;
    // Only a drop in mean distance earns its size. An unchanged mean earns a gain of 0 on a coin,
    // and any rise is skipped.
    if (before > after)
      gain = before - after;
    else if (!(before == after && isRandomEnabled() && coinFlip()))
      continue;
    // The unmoved-king term applies only to a mover that has not moved either. For example, an
    // unmoved rook moving while the king is unmoved, with a mean going from 4 to 3, scores 1 / 10
    // + 0.3 − 0.5 = −0.1.
    const double m = mover.hasNotMoved() ? k : 0.0;
    addScore(candidates, move, gain / brainMap_.get("f13_div") + (brainMap_.get("f13_offset") + m),
             "f13");
  }
}

void Brain::scoreDevelopment(const Board& board, const PieceList& ownPieces, MoveList& ownMoves,
                             Candidates& candidates) {
  // The check keeps the division below from dividing by zero.
  CHECK(!ownPieces.empty());
  int moveCounts = 0;
  for (const Piece* piece : ownPieces) moveCounts += piece->getMoveCount();
  // Integer division: 15 moves made by 16 pieces average 0.
  const int average = moveCounts / static_cast<int>(ownPieces.size());
  for (Move* move : ownMoves) {
    const Piece& mover = moverOf(board, *move);
    // An unmoved pawn earns f14p and an unmoved piece other than a pawn or king earns f14. The
    // king earns neither. The below-average bonus is separate and can add to either.
    if (mover.hasNotMoved()) {
      if (mover.getType() == PieceType::PAWN)
        addScore(candidates, move, brainMap_.get("f14_offset_p"), "f14p");
      else if (mover.getType() != PieceType::KING)
        addScore(candidates, move, brainMap_.get("f14_offset"), "f14");
    }
    if (mover.getMoveCount() < average)
      addScore(candidates, move, brainMap_.get("f14_offset_a"), "f14a");
  }
}

// Rewards a rook move onto a file or rank next to the enemy king, unless it already stood on one
// or another own rook does.
void Brain::scoreRookCutsKing(Scene& scene, MoveList& ownMoves, Color color,
                              Candidates& candidates) {
  const Piece* enemyKing = scene.findKing(Varnek::opposite(color));
  CHECK(enemyKing);
  // On a file or a rank adjacent to the enemy king's.
  auto nextToKing = [enemyKing](int x, int y) {
    // Either coordinate alone suffices. With the king on (4,7), a rook going to (0,6) qualifies by
    // its rank.
    return std::abs(enemyKing->getX() - x) == 1 || std::abs(enemyKing->getY() - y) == 1;
  };
  // The rooks are listed from the current scene, so other rooks are judged on their present
  // squares.
  const PieceList rooks = scene.getPiecesOfType(PieceType::ROOK, color);
  for (Move* move : ownMoves) {
    const Piece& mover = moverOf(scene.getBoard(), *move);
    if (mover.getType() != PieceType::ROOK) continue;
    // The destination is tested with isSquareAttacked for color in the scene after the move.
    if (resultOf(*move).isSquareAttacked(color, move->getToX(), move->getToY())) continue;
    if (nextToKing(move->getFromX(), move->getFromY())) continue;
    if (!nextToKing(move->getToX(), move->getToY())) continue;
    // Another rook already cuts the king off.
    bool otherRookCuts = false;
    for (const Piece* rook : rooks)
      if (rook != &mover && nextToKing(rook->getX(), rook->getY())) otherRookCuts = true;
    if (otherRookCuts) continue;
    addScore(candidates, move, brainMap_.get("f17"), "f17");
  }
}

void Brain::scoreMobilityGain(MoveList& ownMoves, Color color, Candidates& candidates) {
  // For example, 20 moves now and 30 after a move score 10 / 50 + 0.01 = 0.21.
  const double before = static_cast<double>(ownMoves.size());
  for (Move* move : ownMoves) {
    // The result scene's list is pseudo-legal, the current one legal.
    const double after = static_cast<double>(resultOf(*move).getMoves(color).size());
    if (after > before)
      addScore(candidates, move,
               (after - before) / brainMap_.get("f21_div") + brainMap_.get("f21_offset"), "f21");
  }
}

void Brain::scoreRookBeforeCastling(const Piece* ownKing, Scene& scene, MoveList& ownMoves,
                                    Candidates& candidates) {
  CHECK(ownKing);
  // The term applies only while the own king has not moved.
  if (!ownKing->hasNotMoved()) return;
  for (Move* move : ownMoves) {
    // Only REGULAR moves are weighed, so castling itself never draws the f27 weight, −0.5 by
    // default.
    if (move->getType() != MoveType::REGULAR) continue;
    const Piece& mover = moverOf(scene.getBoard(), *move);
    if (mover.getType() == PieceType::ROOK && mover.hasNotMoved())
      addScore(candidates, move, brainMap_.get("f27"), "f27");
  }
}

void Brain::scoreEarlyQueenKing(Scene& scene, Color color, MoveList& ownMoves, int moveNumber,
                                Candidates& candidates) {
  // With the default of 4, move numbers 0 to 3 pass. The negated comparison also returns when
  // f20_idx is NaN.
  if (!(static_cast<double>(moveNumber) < brainMap_.get("f20_idx"))) return;
  scoreMovesOfPieces(scene.getPiecesOfType(PieceType::QUEEN, color), ownMoves, moveNumber,
                     "f20_idx", "f20_div", candidates);
  scoreMovesOfPieces(scene.getPiecesOfType(PieceType::KING, color), ownMoves, moveNumber, "f20_idx",
                     "f20_div", candidates);
}

// Each move starting on a listed piece's square scores (n − firstKey) / secondKey and is labelled
// with firstKey. For example, n = 1 gives (1 − 4) / 400 = −0.0075, a penalty that shrinks as n
// nears f20_idx.
void Brain::scoreMovesOfPieces(const PieceList& pieces, MoveList& moves, int n,
                               const std::string& firstKey, const std::string& secondKey,
                               Candidates& candidates) {
  for (const Piece* piece : pieces) {
    for (Move* move : moves) {
      if (move->getFromX() != piece->getX() || move->getFromY() != piece->getY()) continue;
      addScore(candidates, move, (n - brainMap_.get(firstKey)) / brainMap_.get(secondKey),
               firstKey);
    }
  }
}
