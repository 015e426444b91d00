#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "scene/Check.h"
#include "scene/MoveType.h"
#include "scene/PieceType.h"

class Piece;
class Scene;

// Deletes a cached successor; defined with Scene, so that Move needs only its declaration.
struct SceneDeleter {
  void operator()(Scene* scene) const;
};
using ScenePtr = std::unique_ptr<Scene, SceneDeleter>;

// One move of one side. The squares of a castling move are the king's; an en passant move carries
// the capturing pawn's squares. A move may cache (and then owns) the scene it leads to; that scene
// refers back to this very move as its last move.
class Move {
 public:
  Move(int fromX, int fromY, int toX, int toY, MoveType type, ScenePtr resultScene,
       std::optional<PieceType> promoteTo)
      : Move(fromX, fromY, toX, toY, type, promoteTo) {
    resultScene_ = std::move(resultScene);
  }
  // A move without a cached successor, as move generation and the parsers make them.
  Move(int fromX, int fromY, int toX, int toY, MoveType type, std::optional<PieceType> promoteTo)
      : fromX_(static_cast<std::int8_t>(fromX)),
        fromY_(static_cast<std::int8_t>(fromY)),
        toX_(static_cast<std::int8_t>(toX)),
        toY_(static_cast<std::int8_t>(toY)),
        type_(type),
        promoteTo_(promoteTo) {
    CHECK(((fromX | fromY | toX | toY) & ~7) == 0);  // all four in 0..7
    CHECK(!promoteTo || (*promoteTo != PieceType::PAWN && *promoteTo != PieceType::KING));
  }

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
  // Drops the cached successor, for a move of a scene that nothing will look ahead from again.
  void releaseResultScene() { resultScene_.reset(); }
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
  ScenePtr resultScene_;
};
