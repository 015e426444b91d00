/*
 * Formats a move for debugging, stores and reads the successor scene a move caches, and compares
 * moves; SceneDeleter is defined here, where Scene is a complete type.
 */
#include "scene/Move.h"

#include "scene/Check.h"
#include "scene/Scene.h"

namespace {

// Capital file letter, then rank digit: x 4, y 1 gives "E2".
std::string squareText(int x, int y) {
  return {static_cast<char>('A' + x), static_cast<char>('1' + y)};
}

}  // namespace

void SceneDeleter::operator()(Scene* scene) const { delete scene; }

std::string Move::toString() const {
  std::string text = "from: " + squareText(fromX_, fromY_) + ", to: " + squareText(toX_, toY_) +
                     ", movetype: " + std::string(::toString(type_)) +
                     ", next scene known: " + (resultScene_ ? "yes" : "no") + ", ";
  if (promoteTo_) text += "promotes to: " + std::string(::toString(*promoteTo_));
  return text;
}

void Move::setResultScene(std::unique_ptr<Scene> scene) {
  CHECK(!resultScene_);
  // Ownership passes from the default deleter into the ScenePtr, so SceneDeleter destroys the
  // scene from now on.
  resultScene_.reset(scene.release());
}

Piece* Move::getMovedPiece() const {
  CHECK(resultScene_);
  return resultScene_->getPiece(toX_, toY_);
}

bool Move::matches(const Move& other, bool ignoreScene, bool ignorePromotion) const {
  if (fromX_ != other.fromX_ || fromY_ != other.fromY_ || toX_ != other.toX_ ||
      toY_ != other.toY_ || type_ != other.type_)
    return false;
  // Cached scenes compare by address; two moves that cache no scene pass this test.
  if (!ignoreScene && resultScene_ != other.resultScene_) return false;
  if (!ignorePromotion && promoteTo_ != other.promoteTo_) return false;
  return true;
}
