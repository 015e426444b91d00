#pragma once

#include <memory>

class Move;
class Scene;

// One history entry: the scene before a move and the move played from it. The entry keeps the
// scene alive; the move must be one of that scene's own moves, so it lives as long as the scene.
class SceneMove final {
 public:
  SceneMove(std::shared_ptr<Scene> scene, Move* move);

  Scene* getScene() const { return scene_.get(); }
  const std::shared_ptr<Scene>& getSharedScene() const { return scene_; }
  Move* getMove() const { return move_; }

 private:
  std::shared_ptr<Scene> scene_;
  Move* move_;
};
