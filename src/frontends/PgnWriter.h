#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/Color.h"

class Board;
class Move;

// Collects one game in PGN form (tag lines, an empty line, the move text with the result) and
// appends it to the PGN file. It numbers the moves by alternating colours on its own, starting
// with White, whoever really moved.
//
// Discarding: a writer that its owner drops while it still holds an unfinished game (recorded
// moves or unwritten tag lines) is handed to the pending clean-ups, which finish it with the
// result "?" off the main thread (CleanupThread), and at the latest before the process exits, so
// no recorded game is lost.
class PgnWriter final {
 public:
  // The engine colour names the engine White or Black in the tags. Without a file name nothing
  // is ever written.
  PgnWriter(Color engineColor, std::optional<std::string> fileName);
  PgnWriter(const PgnWriter&) = delete;
  PgnWriter& operator=(const PgnWriter&) = delete;
  // Dropping a writer that holds an unfinished game discards it (see discard).
  ~PgnWriter();

  // Records one move; the board is the one before the move and holds a piece on its from-square.
  void addMove(const Board& before, const Move& move);
  // Completes the game with the result ("1-0", "0-1", "1/2-1/2", "*", "?") and appends everything
  // not yet written to the file; afterwards the writer takes the moves of another game. A file
  // that cannot be opened throws Varnek::Failure.
  void finish(const std::string& result);
  // The clean-up of a discarded writer: finish("?"); a failure is dropped.
  void finalize() noexcept;
  // Continues the game that the writer this one replaces has begun: its moves not yet written,
  // with their numbering, move over here, and its own tag lines are dropped, so it writes
  // nothing and the game stays one record under this writer's tags, also when all its moves
  // were taken back. A writer that recorded no move since it was built or finished is left as
  // it is.
  void takeMovesFrom(PgnWriter& replaced);
  // Takes the last moves recorded back out of the move text, as many as it holds that are not
  // written yet (up to the count): the numbering and colours go on as if they had never been
  // recorded. Moves already written stay in the file.
  void takeBack(int count);

  // Hands a writer that its owner no longer needs to the pending clean-ups, if it holds an
  // unfinished game; otherwise it is simply destroyed.
  static void discard(std::unique_ptr<PgnWriter> writer);
  // Runs every pending clean-up on the calling thread and returns when they are done. The cleanup
  // thread calls it, and the entry point once more before the process exits.
  static void runPendingCleanups();

  // The collected text not yet written (tag lines, and after finish the rest of the game).
  const std::string& getText() const { return text_; }
  // The move text of the current game, each move followed by a blank.
  const std::string& getMoveText() const { return moveText_; }

 private:
  PgnWriter(PgnWriter&& other) noexcept;
  bool holdsUnfinishedGame() const;
  void appendLine(const std::string& line);
  void appendTag(const std::string& name, const std::string& value);

  std::string text_;
  std::string moveText_;
  // Where each move of moveText_ begins, oldest first, so a move can be taken back.
  std::vector<std::size_t> moveStarts_;
  // A move was recorded since the writer was built or finished, though it may have been taken
  // back: the writer holds a game begun.
  bool gameBegun_ = false;
  std::optional<Color> lastColor_;
  int moveNumber_ = 0;
  std::optional<std::string> fileName_;
};
