#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "scene/MoveType.h"
#include "scene/PieceType.h"

class Piece;
class Scene;

// One move of one side. The squares of a castling move are the king's; an en passant move carries
// the capturing pawn's squares. A move may cache (and then owns) the scene it leads to; that scene
// refers back to this very move as its last move.
class Move {
 public:
  Move(int fromX, int fromY, int toX, int toY, MoveType type, std::unique_ptr<Scene> resultScene,
       std::optional<PieceType> promoteTo);
  Move(Move&&) noexcept;
  Move& operator=(Move&&) noexcept;
  ~Move();

  // Debug form: "from: E2, to: E4, movetype: REGULAR, next scene known: no, ".
  std::string toString() const;

  int getFromX() const { return fromX_; }
  int getFromY() const { return fromY_; }
  int getToX() const { return toX_; }
  int getToY() const { return toY_; }
  MoveType getType() const { return type_; }
  std::optional<PieceType> getPromoteTo() const { return promoteTo_; }
  Scene* getResultScene() const { return resultScene_.get(); }
  // Stores the successor; a move caches at most one.
  void setResultScene(std::unique_ptr<Scene> scene);
  // The moved piece after the move (the king for castling, the new piece for a promotion).
  Piece* getMovedPiece() const;
  // Same squares and type; unless ignored, also the same cached scene and promotion piece type.
  bool matches(const Move& other, bool ignoreScene, bool ignorePromotion) const;

 private:
  std::int8_t fromX_;
  std::int8_t fromY_;
  std::int8_t toX_;
  std::int8_t toY_;
  MoveType type_;
  std::optional<PieceType> promoteTo_;
  std::unique_ptr<Scene> resultScene_;
};
