/*
 * Constructs a history entry, checking that scene and move are present.
 */
#include "scene/SceneMove.h"

#include "scene/Check.h"

SceneMove::SceneMove(std::shared_ptr<Scene> scene, Move* move)
    : scene_(std::move(scene)), move_(move) {
  CHECK(scene_ && move_);
}
