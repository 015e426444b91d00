#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "scene/Check.h"
#include "scene/Color.h"
#include "scene/MoveType.h"
#include "scene/PiecePath.h"
#include "scene/PieceType.h"

class Board;
class Move;
class Scene;

// One chess piece placed in one scene, with the bookkeeping that the scene's move generation
// writes: its move and capture counts, and how often opponent pieces can capture it (attackers)
// and pieces of its own colour cover its square (defenders).
//
// The bookkeeping lists are kept as what their readers ask of them: capture targets, attackers,
// defenders and victims as counts, and the defenders as their lowest value besides. So nothing a
// piece holds refers to another object, and probes of the path search can add defender entries to
// the pieces of a scene and disappear afterwards without leaving a dangling reference.
class Piece {
 public:
  // The value answered for a piece that nobody defends: one above the king's value, so that an
  // undefended piece never counts as cheaply defended.
  static constexpr int kNoDefenderValue = 16;

  Piece() = default;  // empty storage slot of a scene
  Piece(PieceType type, int x, int y, Color color, bool phantom, bool promoted);
  Piece(PieceType type, int x, int y, Color color, int moveCount, bool phantom, bool promoted)
      : type_(type),
        x_(static_cast<std::int8_t>(x)),
        y_(static_cast<std::int8_t>(y)),
        color_(color),
        phantom_(phantom),
        promoted_(promoted),
        moveCount_(moveCount) {
    CHECK(((x | y) & ~7) == 0);  // both in 0..7
    CHECK(moveCount >= 0);
  }

  void moveTo(int x, int y);
  void applyMove(const Move& move);
  void addVictim(const Piece& victim);
  int getVictimCount() const { return victimCount_; }
  void addDefender(const Piece& defender);
  int getDefenderCount() const { return static_cast<int>(defenderCount_); }
  int getLowestDefenderValue() const { return lowestDefenderValue_; }
  // A fresh piece with this piece's type, square, colour, move count and flags, no annotations.
  Piece copy() const { return Piece(type_, x_, y_, color_, moveCount_, phantom_, promoted_); }
  PieceType getType() const { return type_; }
  Color getColor() const { return color_; }
  int getX() const { return x_; }
  int getY() const { return y_; }
  bool hasNotMoved() const { return moveCount_ == 0; }
  int getMoveCount() const { return moveCount_; }
  // Appends this piece's pseudo-legal moves to the list and writes the bookkeeping of this piece
  // and of the pieces it meets. The king decides castling; without a king there is none.
  void generateMoves(Scene& scene, std::vector<Move>& moves, const Piece* king,
                     const Move* lastMove);
  void promote(PieceType type);
  void addAttacker(const Piece& attacker);
  int getAttackerCount() const;
  // The number of generated moves of this piece whose destination holds a piece.
  int getCaptureTargetCount() const;
  int getPossibleMoveCount() const;
  int getValue() const;
  void setPath(std::unique_ptr<PiecePath> path);
  PiecePath* getPath() const { return path_.get(); }
  bool isPromoted() const { return promoted_; }
  bool isPhantom() const { return phantom_; }
  // Value equality: type, square, colour and move count; flags and annotations are ignored.
  bool equals(const Piece& other) const;

 private:
  void recordDefender(const Piece& defender);
  void recordAttacker(const Piece& attacker);
  // Records one move; the occupant is the piece on the destination, if any.
  void addMove(Piece* occupant, std::vector<Move>& moves, int fromX, int fromY, int toX, int toY,
               MoveType type, std::optional<PieceType> promotion);
  bool tryAddMove(const Board& board, std::vector<Move>& moves, int toX, int toY);
  void addRayMoves(const Board& board, std::vector<Move>& moves, int dx, int dy);
  void addPawnMove(Piece* occupant, std::vector<Move>& moves, int toX, int toY, MoveType type);
  void generatePawnMoves(const Board& board, std::vector<Move>& moves, const Move* lastMove);
  void generateRookMoves(const Board& board, std::vector<Move>& moves, const Piece* king);
  void generateKnightMoves(const Board& board, std::vector<Move>& moves);
  void generateBishopMoves(const Board& board, std::vector<Move>& moves);
  void generateQueenMoves(const Board& board, std::vector<Move>& moves);
  void generateKingMoves(const Board& board, std::vector<Move>& moves);

  PieceType type_ = PieceType::PAWN;
  std::int8_t x_ = 0;
  std::int8_t y_ = 0;
  Color color_ = Color::WHITE;
  bool phantom_ = false;
  bool promoted_ = false;
  bool movesGenerated_ = false;
  std::uint8_t possibleMoveCount_ = 0;
  std::uint8_t possibleCaptureCount_ = 0;
  std::uint8_t victimCount_ = 0;
  std::uint8_t lowestDefenderValue_ = kNoDefenderValue;
  // Attacker entries of real pieces, at most 16. Probe entries (en passant) are counted only in
  // attackerCount_, since the probes are walked again on every move choice on the scene.
  std::uint8_t realAttackerCount_ = 0;
  std::int32_t moveCount_ = 0;
  std::uint32_t attackerCount_ = 0;
  std::uint32_t defenderCount_ = 0;
  std::unique_ptr<PiecePath> path_;
};
