#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/Color.h"

class Board;
class Database;
class Move;

// The opening book: a learning store in the table `book` of a MySQL-compatible database, and the
// moves of the game in progress that wait for its result. Every statement's values are bound as
// parameters; the table is created by the user, never by the book.
class OpeningBook {
 public:
  // Opens the connection (URL forms: see Database::parseUrl) and loads the averages. A failure
  // throws std::runtime_error, whose message may name the user but never the password.
  OpeningBook(const std::string& url, const std::string& user, const std::string& password);
  ~OpeningBook();

  // 64 characters, a1 to h1, then a2 to h2, up to h8: the piece letter of each square, upper
  // case for White and lower case for Black, "_" for an empty one. No side to move.
  static std::string sceneKey(const Board& board);
  // Forgets the remembered moves and reloads both averages.
  void resetPending();
  // Keeps the move, its side and the scene key of the board before it until commitResult.
  void remember(const Board& before, Color color, const Move& move);
  // Forgets the last moves remembered, up to the count (fewer when fewer are remembered), so
  // that moves taken back get no result. No database access.
  void forgetLast(std::size_t count);
  // Adds the game's result to the row of every remembered move (inserting missing rows), then
  // resetPending. On a table keyed on scene, move and colour each row's write is atomic, so other
  // processes may learn into the same table. A failing statement throws and leaves the
  // remembered moves in place.
  void commitResult(int whiteWins, int draws, int blackWins);
  // The side's book ratio of the move in that position, scaled by 2 / |the side's average|;
  // 0.0 when the book has no row for it or the side never lost with it.
  double bookValue(const Board& board, Color color, const Move& move);

 private:
  double loadAverage(const std::string& sql);

  std::unique_ptr<Database> connection_;
  std::vector<std::string> pendingScenes_;
  std::vector<std::string> pendingColors_;
  std::vector<std::string> pendingMoves_;
  double whiteAverage_ = 1.0;
  double blackAverage_ = 1.0;
};
