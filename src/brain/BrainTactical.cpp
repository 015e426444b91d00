#include <string>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "scene/Board.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

// The tactical terms: what a move wins, saves, risks or prevents, judged one move of either side
// ahead. Counts and values enter the formulas as doubles, in the order the formulas are written.

namespace {

// A tie scores (or replaces) only on a coin won with the random switch on; the coin is not asked
// otherwise, so a game without the switch draws nothing from the generator here.
bool wonCoinFlip(Brain& brain) { return brain.isRandomEnabled() && brain.coinFlip(); }

bool isCastling(const Move& move) {
  return move.getType() == MoveType::SHORT_CASTLING || move.getType() == MoveType::LONG_CASTLING;
}

Piece* mover(const Board& board, const Move& move) {
  Piece* piece = board.getPiece(move.getFromX(), move.getFromY());
  CHECK(piece);
  return piece;
}

// Every own move must carry its successor before a term reads it.
Scene& resultOf(const Move& move) {
  CHECK(move.getResultScene());
  return *move.getResultScene();
}

bool destinationAttacked(const Move& move, Color color) {
  return resultOf(move).isSquareAttacked(color, move.getToX(), move.getToY());
}

}  // namespace

void Brain::scoreRescueAttacked(Scene& scene, MoveList& ownMoves, Color color,
                                Candidates& candidates) {
  Move* bestMove = nullptr;
  const Piece* bestPiece = nullptr;
  for (const Piece* attacked : scene.getAttackedPieces(color)) {
    for (Move* move : ownMoves) {
      const Scene& result = resultOf(*move);
      const bool destinationSafe = !result.isSquareAttacked(color, move->getToX(), move->getToY());
      bool rescues = false;
      if (move->getFromX() == attacked->getX() && move->getFromY() == attacked->getY()) {
        // The attacked piece itself moves: safe on its new square, or better covered there.
        const Piece* moved = result.getPiece(move->getToX(), move->getToY());
        CHECK(moved);
        rescues =
            destinationSafe || moved->getDefenderCount() > attacked->getDefenderCount() ||
            (!bestMove && moved->getDefenderCount() == attacked->getDefenderCount() &&
             (moved->getAttackerCount() < attacked->getAttackerCount() ||
              (moved->getAttackerCount() == attacked->getAttackerCount() && wonCoinFlip(*this))));
      } else {
        // Another piece moves: the attack must be gone, and the rescuer may only risk itself
        // when it is worth less than what it saves.
        rescues =
            !result.isSquareAttacked(color, attacked->getX(), attacked->getY()) &&
            (destinationSafe || mover(scene.getBoard(), *move)->getValue() < attacked->getValue());
      }
      if (!rescues) continue;
      if (!bestPiece || attacked->getValue() > bestPiece->getValue() ||
          (attacked->getValue() == bestPiece->getValue() && wonCoinFlip(*this))) {
        bestMove = move;
        bestPiece = attacked;
      }
    }
  }
  if (bestMove)
    addScore(candidates, bestMove,
             static_cast<double>(bestPiece->getValue()) / brainMap_.get("f7_div") +
                 brainMap_.get("f7_offset"),
             "f7");
}

void Brain::scoreCaptures(const Board& board, MoveList& ownMoves, Color color,
                          Candidates& candidates) {
  for (Move* move : ownMoves) {
    const Piece* captured = board.getPiece(move->getToX(), move->getToY());
    if (!captured) continue;
    if (!destinationAttacked(*move, color)) {
      addScore(candidates, move,
               (static_cast<double>(captured->getValue()) -
                static_cast<double>(mover(board, *move)->getValue())) /
                       brainMap_.get("f15_1_div") +
                   brainMap_.get("f15_1_offset"),
               "f15_1");
    } else {
      // An exchange: worth it when our recapturer is cheaper than theirs.
      const double lowestTheirs = captured->getLowestDefenderValue();
      const double lowestOurs = move->getMovedPiece()->getLowestDefenderValue();
      if (lowestOurs < lowestTheirs) {
        addScore(candidates, move,
                 (lowestTheirs - lowestOurs) / brainMap_.get("f15_2_div") +
                     brainMap_.get("f15_2_offset"),
                 "f15_2");
      } else if (lowestOurs == lowestTheirs && wonCoinFlip(*this)) {
        addScore(candidates, move,
                 (lowestTheirs - lowestOurs) / brainMap_.get("f15_3_div") +
                     brainMap_.get("f15_3_offset"),
                 "f15_3");
      }
    }
    const double targets = captured->getCaptureTargetCount();
    if (targets > 0)
      addScore(candidates, move,
               targets / brainMap_.get("f15_4_div") + brainMap_.get("f15_4_offset"), "f15_4");
  }
}

void Brain::scoreProtectionChange(const Board& board, MoveList& ownMoves, Candidates& candidates) {
  for (Move* move : ownMoves) {
    const int before = mover(board, *move)->getDefenderCount();
    const int after = move->getMovedPiece()->getDefenderCount();
    if (after > before)
      addScore(candidates, move, brainMap_.get("f19_inc"), "f19");
    else if (after < before)
      addScore(candidates, move, brainMap_.get("f19_dec"), "f19");
    else if (wonCoinFlip(*this))
      addScore(candidates, move, brainMap_.get("f19_inc"), "f19");
  }
}

void Brain::scoreCaptureCapturer(const Board& board, MoveList& ownMoves, Candidates& candidates) {
  for (Move* move : ownMoves) {
    const Piece* captured = board.getPiece(move->getToX(), move->getToY());
    // A capturer that took nothing still scores its zero, which creates the candidate.
    if (captured)
      addScore(candidates, move,
               static_cast<double>(captured->getVictimCount()) / brainMap_.get("f22_div"), "f22");
  }
}

void Brain::scoreMoveIntoAttack(const Board& board, MoveList& ownMoves, Color color,
                                Candidates& candidates) {
  for (Move* move : ownMoves) {
    if (destinationAttacked(*move, color))
      addScore(candidates, move,
               brainMap_.get("f24_offset") -
                   static_cast<double>(mover(board, *move)->getValue()) / brainMap_.get("f24_div"),
               "f24");
  }
}

void Brain::scoreCapturePromoted(MoveList& ownMoves, const PieceList& opponentPieces,
                                 Candidates& candidates) {
  for (const Piece* piece : opponentPieces) {
    if (!piece->isPromoted()) continue;
    for (Move* move : movesTo(ownMoves, piece->getX(), piece->getY()))
      addScore(candidates, move, brainMap_.get("f25"), "f25");
  }
}

void Brain::scoreBlockMobilityThreat(Scene& scene, Color color, Candidates& candidates) {
  MoveList& ownMoves = scene.getMoves(color);
  MoveList& opponentMoves = scene.getMoves(Varnek::opposite(color));
  const int ownCount = static_cast<int>(ownMoves.size());
  // Look at every reply except a capture of our king; the successors stay cached on the replies.
  for (Move* reply : opponentMoves) {
    const Piece* target = scene.getPiece(reply->getToX(), reply->getToY());
    if (target && target->getType() == PieceType::KING) continue;
    if (!reply->getResultScene()) reply->setResultScene(scene.successor(*reply));
  }
  int fewest = 99999;
  const Move* threat = nullptr;
  for (const Move* reply : opponentMoves) {
    if (!reply->getResultScene()) continue;
    const int left = static_cast<int>(reply->getResultScene()->getMoves(color).size());
    if (left < fewest || (left == fewest && wonCoinFlip(*this))) {
      fewest = left;
      threat = reply;
    }
  }
  if (!threat || fewest >= ownCount) return;
  // Reward taking the piece whose reply would cramp us most.
  for (Move* move : movesTo(ownMoves, threat->getFromX(), threat->getFromY())) {
    const double moverValue = mover(scene.getBoard(), *move)->getValue();
    addScore(candidates, move,
             brainMap_.get("f26_offset") +
                 (static_cast<double>(ownCount) - static_cast<double>(fewest)) /
                     brainMap_.get("f26_div1") -
                 moverValue / brainMap_.get("f26_div2"),
             "f26");
  }
}

void Brain::scoreForkThreat(Scene& scene, const Board& board, Color color, MoveList& ownMoves,
                            MoveList& opponentMoves, Candidates& candidates) {
  const Move* threat = nullptr;
  int bestDiff = -1;
  // In check, a reply could take our king; such a scene is never built.
  const bool inCheck = scene.isInCheck(color);
  for (Move* reply : opponentMoves) {
    if (!reply->getResultScene() && !inCheck) reply->setResultScene(scene.successor(*reply));
    const Scene* result = reply->getResultScene();
    if (!result) continue;
    const Piece* before = board.getPiece(reply->getFromX(), reply->getFromY());
    const Piece* after = result->getPiece(reply->getToX(), reply->getToY());
    CHECK(before && after);
    const int targetsBefore = before->getCaptureTargetCount();
    const int targetsAfter = after->getCaptureTargetCount();
    const int diff = targetsAfter - targetsBefore;
    // A piece that threatens nothing and starts to threaten wins even against a larger gain.
    if ((targetsBefore == 0 && targetsAfter > 0) || diff > bestDiff ||
        (diff == bestDiff && wonCoinFlip(*this))) {
      threat = reply;
      bestDiff = diff;
    }
  }
  if (!threat) return;
  for (Move* move : ownMoves) {
    if (move->getToX() != threat->getFromX() || move->getToY() != threat->getFromY()) continue;
    if (!destinationAttacked(*move, color))
      addScore(
          candidates, move,
          brainMap_.get("f28_offset") + static_cast<double>(bestDiff) / brainMap_.get("f28_div"),
          "f28");
  }
  scorePreventingMoves(*threat, ownMoves, color, false, "f28_2_offset", candidates);
  scorePreventingMoves(*threat, ownMoves, color, true, "f28_3_offset", candidates);
}

void Brain::scoreExposure(Color color, const Board& board, MoveList& ownMoves,
                          Candidates& candidates) {
  for (Move* move : ownMoves) {
    const Scene& result = resultOf(*move);
    const int moverValue = mover(board, *move)->getValue();
    for (const Piece* exposed : result.getPieces(color)) {
      if (exposed->getX() == move->getToX() && exposed->getY() == move->getToY()) continue;
      const Piece* before = board.getPiece(exposed->getX(), exposed->getY());
      if (!before) {
        // Only the rook of a castling move stands on a square that was empty before.
        CHECK(isCastling(*move));
        continue;
      }
      if (before->getType() != exposed->getType() || before->getColor() != exposed->getColor())
        continue;
      if (!(moverValue < exposed->getValue())) continue;
      if (exposed->getAttackerCount() > before->getAttackerCount() ||
          (exposed->getAttackerCount() == before->getAttackerCount() && wonCoinFlip(*this)))
        addScore(candidates, move,
                 -brainMap_.get("f29_offset") -
                     static_cast<double>(exposed->getValue()) / brainMap_.get("f29_div"),
                 "f29");
    }
  }
}

void Brain::scoreCaptureDefence(const Board& board, MoveList& ownMoves, MoveList& opponentMoves,
                                Color color, Candidates& candidates) {
  // En passant lands on an empty square and is not counted as a capture here.
  for (const Move* reply : opponentMoves)
    if (board.getPiece(reply->getToX(), reply->getToY()))
      scorePreventingMoves(*reply, ownMoves, color, false, "f30", candidates);
}

MoveList Brain::movesTo(const MoveList& moves, int x, int y) {
  MoveList result;
  for (Move* move : moves)
    if (move->getToX() == x && move->getToY() == y) result.push_back(move);
  return result;
}

void Brain::scorePreventingMoves(const Move& threat, MoveList& moves, Color color,
                                 bool allowAttacked, const std::string& key,
                                 Candidates& candidates) {
  const Color opponent = Varnek::opposite(color);
  for (Move* move : moves) {
    const Scene& result = resultOf(*move);
    // The threat survives when the opponent still has a move with its squares, type and
    // promotion.
    if (result.isMoveAllowed(threat, opponent)) continue;
    if (!allowAttacked && result.isSquareAttacked(color, move->getToX(), move->getToY())) continue;
    addScore(candidates, move, brainMap_.get(key), key);
  }
}
