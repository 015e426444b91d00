#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brain/BrainMode.h"
#include "brain/MoveChoice.h"
#include "brain/OpeningMode.h"
#include "frontends/IoMode.h"
#include "scene/Color.h"
#include "scene/SceneMove.h"

class Brain;
class BrainMap;
class Move;
class OpeningBook;
class PgnWriter;
class Scene;

// The engine behind a graphical chess front-end: the line-based xboard protocol on an input and an
// output stream (standard input and output in the program). Every reply is one line, flushed at
// once; the log gets every line read.
class XboardMode : public IoMode {
 public:
  XboardMode(std::optional<std::string> logFileName, BrainMode brainMode,
             std::shared_ptr<const BrainMap> brainMap, std::optional<std::string> pgnFileName,
             int verbosity, bool random, OpeningMode openingMode, std::shared_ptr<OpeningBook> book,
             std::istream& input = std::cin, std::ostream& output = std::cout);
  ~XboardMode() override;

  // The protocol loop: runs until "quit" or the end of input.
  void run() override;

 protected:
  // Passes the move to the other side; a new full move starts when White is to move again.
  virtual void switchSide();
  // Chooses, records, plays and sends the engine's move for the side to move; null when that side
  // has no legal move (then nothing is sent or recorded).
  virtual Move* makeEngineMove();
  // Reports the result and answers true when a side has no moves.
  virtual bool checkForMate();
  // Greets the opponent once per game, and each name once per run, on a chess server only.
  virtual void greetOpponent(const std::optional<std::string>& name);
  // Makes the game's PGN writer, once per game.
  virtual void startPgn(Color engineColor);

 private:
  // Starts a new game from the scene, or from the initial position when there is none.
  void resetGame(std::unique_ptr<Scene> scene, bool leaveForceMode);
  // Reads the edit sub-protocol up to "."; false when the input ended inside it.
  bool editBoard();
  void reportNotUnderstood(const std::string& line);
  void opponentMove(const std::string& text, const std::optional<std::string>& opponentName);
  void takeBack(int moves);
  void hint();
  // The brain's move for the colour in the current scene; none when the game has ended.
  std::optional<MoveChoice> chooseMove(Color color);
  void result(const std::optional<std::string>& parameter);
  // Prunes the side to move's list to its legal moves (again, where it was pruned already).
  void validateSideToMove();
  // Records a move of the side to move in the history, the PGN and the book, plays it and passes
  // the move to the other side.
  void play(Move& move);
  void reply(const std::string& line);

  std::istream& input_;
  std::ostream& output_;
  std::shared_ptr<Scene> scene_;
  std::unique_ptr<Brain> brain_;
  BrainMode brainMode_;
  std::shared_ptr<const BrainMap> brainMap_;
  OpeningMode openingMode_;
  Color sideToMove_ = Color::WHITE;
  Color engineColor_ = Color::BLACK;
  std::vector<SceneMove> history_;
  bool forceMode_ = false;
  // The coordinate text of the engine's last move in this game, to recognise the front-end's echo.
  std::optional<std::string> lastEngineMove_;
  bool greeted_ = false;
  bool pgnStarted_ = false;
  std::vector<std::optional<std::string>> greetedOpponents_;
  bool onIcs_ = false;
  std::unique_ptr<PgnWriter> pgn_;
  int moveNumber_ = 1;
  std::shared_ptr<OpeningBook> book_;
};
