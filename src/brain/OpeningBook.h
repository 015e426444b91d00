#pragma once

#include <string>
#include <vector>

#include "scene/Color.h"

class Board;
class Move;

// The opening book: a learning store in a MySQL-compatible database table `book`, and the moves
// of the game in progress that wait for its result.
class OpeningBook {
 public:
  // Opens the connection; a failure throws std::runtime_error (its message never holds the
  // password).
  OpeningBook(const std::string& url, const std::string& user, const std::string& password);
  ~OpeningBook();

  static std::string sceneKey(const Board& board);
  void resetPending();
  void remember(const Board& before, Color color, const Move& move);
  void commitResult(int whiteWins, int draws, int blackWins);
  double bookValue(const Board& board, Color color, const Move& move);
};
