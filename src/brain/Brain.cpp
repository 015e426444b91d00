#include "brain/Brain.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "brain/BrainMap.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/Scene.h"
#include "scene/SceneMove.h"
#include "scene/Varnek.h"

namespace {

// The seed: the low 32 bits of the wall clock in milliseconds, read as a signed 32-bit number and
// widened with its sign.
std::uint64_t clockSeed() {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(millis));
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(low));
}

// A brain-map number as a 32-bit integer: toward zero, NaN as 0, saturated at the range's ends.
int toInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

Brain::Brain(BrainMode mode, const BrainMap& map, OpeningMode opening, OpeningBook* book)
    : randomEnabled_(mode == BrainMode::RANDOM),
      brainMode_(mode),
      brainMap_(map),
      openingMode_(opening),
      random_(clockSeed()),
      openingBook_(book) {}

bool Brain::coinFlip() {
  CHECK(randomEnabled_);
  const int max = toInt(brainMap_.get("f1_max"));
  const int split = toInt(brainMap_.get("f1_split"));
  const int draw = nextInt(max);
  return std::abs(draw) < split;
}

int Brain::nextInt(int bound) {
  // The bound comes from the brain-map file, so a bad one is refused as input, not checked.
  if (bound <= 0)
    throw std::runtime_error("The random bound must be positive (brain-map key f1_max): " +
                             std::to_string(bound));
  return std::uniform_int_distribution<int>(0, bound - 1)(random_);
}

std::int32_t Brain::nextFullInt() { return static_cast<std::int32_t>(random_() >> 32); }

std::optional<MoveChoice> Brain::chooseMove(int moveNumber, const History& history, Scene* scene,
                                            Color color) {
  CHECK(scene);
  MoveList& ownMoves = scene->getMoves(color);
  MoveList& opponentMoves = scene->getMoves(Varnek::opposite(color));
  Candidates candidates;

  // Every term reads the result scene of every own move.
  for (Move* move : ownMoves)
    if (!move->getResultScene()) move->setResultScene(scene->successor(*move));
  if (ownMoves.empty()) return std::nullopt;

  bool chosen = false;
  if (moveNumber == 1) {
    if (openingMode_ == OpeningMode::RANDOM) {
      applyBrainMode(history, *scene, color, BrainMode::RANDOM, ownMoves, candidates);
      chosen = true;
    } else if (openingMode_ == OpeningMode::BOOK && openingBook_) {
      // The first move of each side follows the book alone; the fall-backs decide when the book
      // knows none of the moves.
      scoreBookLearning(scene->getBoard(), color, ownMoves, candidates);
      chosen = true;
    }
  }
  if (!chosen) {
    findCheckmate(*scene, ownMoves, color, candidates);
    if (brainMode_ == BrainMode::COMBINED)
      runCombined(moveNumber, history, *scene, color, ownMoves, opponentMoves, candidates);
    else
      applyBrainMode(history, *scene, color, brainMode_, ownMoves, candidates);
  }

  if (candidates.empty()) scoreShannonBest(color, ownMoves, candidates);
  if (candidates.empty()) scoreRandomMove(ownMoves, candidates);
  return selectWinner(candidates);
}

void Brain::applyBrainMode(const History& history, Scene& scene, Color color, BrainMode mode,
                           MoveList& ownMoves, Candidates& candidates) {
  switch (mode) {
    case BrainMode::RANDOM:
      scoreRandomMove(ownMoves, candidates);
      break;
    case BrainMode::CHOOSE_FIRST_FROM_LIST:
      scoreFirstMove(ownMoves, candidates);
      break;
    case BrainMode::SIMPLE_SHANNON:
      scoreShannonBest(color, ownMoves, candidates);
      break;
    case BrainMode::TARQ_HUNT_KING:
      scoreHuntKing(scene, color, history.empty() ? nullptr : history.back().getMove(), candidates);
      break;
    case BrainMode::TARQ_RESCUE_OBJECTS:
      scoreRescueAttacked(scene, ownMoves, color, candidates);
      break;
    case BrainMode::COMBINED:
      // The combined sequence is run by chooseMove itself.
      break;
  }
}

void Brain::addScore(Candidates& candidates, Move* move, double delta, const std::string& name) {
  for (MoveChoice& candidate : candidates) {
    if (candidate.getMove()->matches(*move, true, false)) {
      candidate.addValue(delta, name);
      return;
    }
  }
  candidates.emplace_back(move, delta, name);
}

void Brain::runCombined(int moveNumber, const History& history, Scene& scene, Color color,
                        MoveList& ownMoves, MoveList& opponentMoves, Candidates& candidates) {
  const Board& board = scene.getBoard();
  const PieceList kings = scene.getPiecesOfType(PieceType::KING, color);
  const Piece* ownKing = kings.empty() ? nullptr : kings[0];

  // The terms in their fixed order; by brain-map key f3 to f7 (the brain modes), f9 to f17, f19,
  // f21 to f30, then f20, f31 and f32. The random move (f3) runs only with the random switch on.
  if (randomEnabled_)
    applyBrainMode(history, scene, color, BrainMode::RANDOM, ownMoves, candidates);
  applyBrainMode(history, scene, color, BrainMode::CHOOSE_FIRST_FROM_LIST, ownMoves, candidates);
  applyBrainMode(history, scene, color, BrainMode::SIMPLE_SHANNON, ownMoves, candidates);
  applyBrainMode(history, scene, color, BrainMode::TARQ_HUNT_KING, ownMoves, candidates);
  applyBrainMode(history, scene, color, BrainMode::TARQ_RESCUE_OBJECTS, ownMoves, candidates);
  scoreOpenLines(ownMoves, board, candidates);
  scorePromotion(ownMoves, scene, color, candidates);
  scoreCentralize(ownMoves, scene, candidates);
  scoreCastling(ownMoves, candidates, color);
  scoreGathering(scene, color, ownMoves, candidates);
  scoreDevelopment(board, scene.getPieces(color), ownMoves, candidates);
  scoreCaptures(board, ownMoves, color, candidates);
  scoreKingDistance(board, ownMoves, color, candidates);
  scoreRookCutsKing(scene, ownMoves, color, candidates);
  scoreProtectionChange(board, ownMoves, candidates);
  scoreMobilityGain(ownMoves, color, candidates);
  scoreCaptureCapturer(board, ownMoves, candidates);
  scoreRepetition(scene, history, color, ownMoves, candidates);
  scoreMoveIntoAttack(board, ownMoves, color, candidates);
  scoreCapturePromoted(ownMoves, scene.getPieces(Varnek::opposite(color)), candidates);
  scoreBlockMobilityThreat(scene, color, candidates);
  scoreRookBeforeCastling(ownKing, scene, ownMoves, candidates);
  scoreForkThreat(scene, board, color, ownMoves, opponentMoves, candidates);
  scoreExposure(color, board, ownMoves, candidates);
  scoreCaptureDefence(board, ownMoves, opponentMoves, color, candidates);
  scoreEarlyQueenKing(scene, color, ownMoves, moveNumber, candidates);
  scoreBookLearning(board, color, ownMoves, candidates);

  // The reply-piece term reads the side's own previous move: the history entry before the last.
  // At move 1, and in a game from an edited position that has no such entry yet, it is left out.
  if (moveNumber > 1 && history.size() >= 2) {
    const SceneMove& previous = history[history.size() - 2];
    const Move* previousMove = previous.getMove();
    const Piece* previousMover =
        previous.getScene()->getPiece(previousMove->getFromX(), previousMove->getFromY());
    CHECK(previousMover);
    scoreReplyPiece(color, *previousMover, board, ownMoves, candidates);
  }
}

std::optional<MoveChoice> Brain::selectWinner(const Candidates& candidates) {
  const MoveChoice* best = nullptr;
  for (const MoveChoice& candidate : candidates) {
    CHECK(candidate.getValue());
    bool better = false;
    if (!best) {
      better = true;
    } else {
      const double total = *candidate.getValue();
      const double bestTotal = *best->getValue();
      if (total > bestTotal) {
        better = true;
      } else if (total == bestTotal) {
        // Equal totals: more increments win, then fewer decrements, then the coin.
        const int inc = candidate.getIncrements();
        const int bestInc = best->getIncrements();
        const int dec = candidate.getDecrements();
        const int bestDec = best->getDecrements();
        better = inc > bestInc || (inc == bestInc && dec < bestDec) ||
                 (inc == bestInc && dec == bestDec && randomEnabled_ && coinFlip());
      }
    }
    if (better) best = &candidate;
  }
  if (!best) return std::nullopt;
  return *best;
}
