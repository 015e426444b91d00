#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "brain/BrainMode.h"
#include "brain/MoveChoice.h"
#include "brain/OpeningMode.h"
#include "scene/Color.h"
#include "scene/PieceList.h"

class Board;
class BrainMap;
class Move;
class OpeningBook;
class Piece;
class PiecePath;
class Scene;
class SceneMove;

using MoveList = std::vector<Move*>;
using Candidates = std::vector<MoveChoice>;
using History = std::vector<SceneMove>;

// Picks the move of one side in one scene: it looks one move ahead, lets the evaluation terms of
// its brain mode add scores to candidate moves, and returns the candidate with the best total.
// It keeps no game state. The terms live in one source file per family (Brain*.cpp).
class Brain {
 public:
  Brain(BrainMode mode, const BrainMap& map, OpeningMode opening, OpeningBook* book);

  void setRandomEnabled(bool on) { randomEnabled_ = on; }
  bool isRandomEnabled() const { return randomEnabled_; }
  // The random coin; asked only while the random switch is on.
  bool coinFlip();
  // The move of the colour, whose moves the caller validated; none when it has no legal move.
  std::optional<MoveChoice> chooseMove(int moveNumber, const History& history, Scene* scene,
                                       Color color);
  void applyBrainMode(const History& history, Scene& scene, Color color, BrainMode mode,
                      MoveList& ownMoves, Candidates& candidates);
  // The only way the terms touch the candidate list: adds to the candidate of an equal move
  // (squares, type, promotion), or appends a new one.
  static void addScore(Candidates& candidates, Move* move, double delta, const std::string& name);
  // The candidate with the greatest total; equal totals go to more increments, then to fewer
  // decrements, then (random switch on) to a won coin; otherwise the earlier candidate stays.
  std::optional<MoveChoice> selectWinner(const Candidates& candidates);

  // Material and the simple modes.
  double shannonValue(const Scene& scene, Color color) const;
  static void countByType(const PieceList& pieces, int counts[6]);
  static int countUnmovedPawns(const PieceList& pieces);
  static int countStuckPawns(const PieceList& pieces);
  static int countOwnPawnAhead(const PieceList& pieces, const Board& board);
  void scoreRandomMove(MoveList& ownMoves, Candidates& candidates);
  void scoreFirstMove(MoveList& ownMoves, Candidates& candidates);
  void scoreShannonBest(Color color, MoveList& ownMoves, Candidates& candidates);

  // Check.
  double checkValue(const Scene& scene, Color color, const Move& move) const;
  void findCheckmate(const Scene& scene, MoveList& ownMoves, Color color, Candidates& candidates);

  // Paths to the king.
  PiecePath* pathTo(Piece& piece, Scene& scene, const Piece& king, const Move* lastMove);
  void assignPathsToKing(Scene& scene, Color color, const Move* lastMove);
  const Move* firstStepOfBestPath(Scene& scene, Color color, bool allowAttacked);
  double averagePathToKing(Scene& scene, Color color);
  void scoreHuntKing(Scene& scene, Color color, const Move* lastMove, Candidates& candidates);
  void scoreKingDistance(const Board& board, MoveList& ownMoves, Color color,
                         Candidates& candidates);

  // Positional terms.
  void scoreOpenLines(MoveList& ownMoves, const Board& board, Candidates& candidates);
  void scorePromotion(MoveList& ownMoves, Scene& scene, Color color, Candidates& candidates);
  void scoreCentralize(MoveList& ownMoves, Scene& scene, Candidates& candidates);
  void scoreCastling(MoveList& ownMoves, Candidates& candidates, Color color);
  void scoreGathering(Scene& scene, Color color, MoveList& ownMoves, Candidates& candidates);
  void scoreDevelopment(const Board& board, const PieceList& ownPieces, MoveList& ownMoves,
                        Candidates& candidates);
  void scoreRookCutsKing(Scene& scene, MoveList& ownMoves, Color color, Candidates& candidates);
  void scoreMobilityGain(MoveList& ownMoves, Color color, Candidates& candidates);
  void scoreRookBeforeCastling(const Piece* ownKing, Scene& scene, MoveList& ownMoves,
                               Candidates& candidates);
  void scoreEarlyQueenKing(Scene& scene, Color color, MoveList& ownMoves, int moveNumber,
                           Candidates& candidates);
  void scoreMovesOfPieces(const PieceList& pieces, MoveList& moves, int n,
                          const std::string& firstKey, const std::string& secondKey,
                          Candidates& candidates);
  static bool aloneOnRank(const Board& board, int x, int y);
  static bool aloneOnFile(const Board& board, int x, int y);

  // Tactical terms.
  void scoreRescueAttacked(Scene& scene, MoveList& ownMoves, Color color, Candidates& candidates);
  void scoreCaptures(const Board& board, MoveList& ownMoves, Color color, Candidates& candidates);
  void scoreProtectionChange(const Board& board, MoveList& ownMoves, Candidates& candidates);
  void scoreCaptureCapturer(const Board& board, MoveList& ownMoves, Candidates& candidates);
  void scoreMoveIntoAttack(const Board& board, MoveList& ownMoves, Color color,
                           Candidates& candidates);
  void scoreCapturePromoted(MoveList& ownMoves, const PieceList& opponentPieces,
                            Candidates& candidates);
  void scoreBlockMobilityThreat(Scene& scene, Color color, Candidates& candidates);
  void scoreForkThreat(Scene& scene, const Board& board, Color color, MoveList& ownMoves,
                       MoveList& opponentMoves, Candidates& candidates);
  void scoreExposure(Color color, const Board& board, MoveList& ownMoves, Candidates& candidates);
  void scoreCaptureDefence(const Board& board, MoveList& ownMoves, MoveList& opponentMoves,
                           Color color, Candidates& candidates);
  static MoveList movesTo(const MoveList& moves, int x, int y);
  void scorePreventingMoves(const Move& threat, MoveList& moves, Color color, bool allowAttacked,
                            const std::string& key, Candidates& candidates);

  // History terms.
  void scoreRepetition(Scene& scene, const History& history, Color color, MoveList& ownMoves,
                       Candidates& candidates);
  void scoreReplyPiece(Color color, const Piece& previousMover, const Board& board,
                       MoveList& ownMoves, Candidates& candidates);

  // Book learning; does nothing without an opening book.
  void scoreBookLearning(const Board& board, Color color, MoveList& ownMoves,
                         Candidates& candidates);

 private:
  // Runs the terms of the combined mode in their fixed order.
  void runCombined(int moveNumber, const History& history, Scene& scene, Color color,
                   MoveList& ownMoves, MoveList& opponentMoves, Candidates& candidates);
  // A draw from 0 up to but not including the bound; a bound of 0 or less throws
  // std::runtime_error (it comes from the brain-map file).
  int nextInt(int bound);
  // A draw over the whole 32-bit range.
  std::int32_t nextFullInt();

  bool randomEnabled_;
  BrainMode brainMode_;
  const BrainMap& brainMap_;
  OpeningMode openingMode_;
  std::mt19937_64 random_;
  OpeningBook* openingBook_;
};
