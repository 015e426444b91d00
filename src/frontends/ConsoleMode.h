#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brain/BrainMode.h"
#include "brain/OpeningMode.h"
#include "frontends/IoMode.h"
#include "scene/Color.h"
#include "scene/SceneMove.h"

class Brain;
class BrainMap;
class Move;
class OpeningBook;
class Scene;

// One game between a person at the terminal and the engine: a colour question, typed and
// confirmed moves, board pictures, the engine's moves and its mood after every move.
class ConsoleMode final : public IoMode {
 public:
  ConsoleMode(std::optional<std::string> logFileName, BrainMode brainMode,
              std::shared_ptr<const BrainMap> brainMap, std::optional<std::string> pgnFileName,
              int verbosity, bool random, OpeningMode openingMode,
              std::shared_ptr<OpeningBook> book, std::istream& input = std::cin,
              std::ostream& output = std::cout);
  ~ConsoleMode() override;

  // Plays the game until a side cannot move or the input ends.
  void run() override;

 private:
  // Asks for a move of the colour until a legal one is typed and confirmed; the move as the parser
  // gave it (the scene's own move, or the coordinate parser's new move, then held in typed), or
  // null when the input ended.
  Move* readOpponentMove(Scene& scene, Color color, std::unique_ptr<Move>& typed);
  // The first character of the input that is one of the two letters, in either case; none at the
  // end of the input.
  std::optional<char> readAnswer(char first, char second);
  void say(const std::string& line);

  std::istream& input_;
  std::ostream& output_;
  std::shared_ptr<const BrainMap> brainMap_;
  std::shared_ptr<Scene> scene_;
  std::unique_ptr<Brain> brain_;
  Color sideToMove_ = Color::WHITE;
  std::vector<SceneMove> history_;
  std::shared_ptr<OpeningBook> book_;
};
