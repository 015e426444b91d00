#pragma once

#include <ctime>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/Color.h"
#include "scene/PieceType.h"

class Board;
class Move;

// The abstract base of the three I/O modes: the settings they share, the log file, the board
// picture and the move-text parsers.
class IoMode {
 public:
  virtual ~IoMode();

  // Plays the mode's whole game or protocol exchange.
  virtual void run() = 0;
  // Appends one line (local date and time, a blank, the message) to the log file, if there is one.
  // A log file that cannot be opened throws Varnek::Failure.
  void log(const std::string& message) const;
  // The local date and time of a log line: "Sat Jan 20 23:21:36 CET 2007".
  static std::string dateText(std::time_t when);

  // Reads one line without its line end into line; false at the end of input. A line that ends in
  // CR LF loses the CR too; a CR anywhere else stays, also one that the input ends with.
  static bool readLine(std::istream& input, std::string& line);

  // The 18 lines of the board picture, top line first.
  static std::vector<std::string> boardLines(const Board& board);
  static void printBoard(const Board& board);
  // P R N B Q K in either case; none for any other character.
  static std::optional<PieceType> pieceTypeFromLetter(char letter);
  // Exactly "A" to "Z".
  static bool isUpperCaseLetter(char c);
  // Exactly "0" to "9".
  static bool isDigit(char c);

  // Coordinate notation (e2e4, e7e8q, o-o). On success a new move equal to a legal move; on
  // failure one message is appended to the errors and none is returned.
  static std::unique_ptr<Move> parseCoordinateMove(const std::string& text, const Board& board,
                                                   Color color,
                                                   const std::vector<Move*>& legalMoves,
                                                   std::string& errors);
  // Algebraic notation (Nf3, exd5, e8=Q, Rad1, O-O). On success the legal list's own move; on
  // failure one message is appended to the errors and null is returned.
  static Move* parseSanMove(const std::string& text, const Board& board, Color color,
                            const std::vector<Move*>& legalMoves, std::string& errors);

 protected:
  IoMode(std::optional<std::string> logFileName, std::optional<std::string> pgnFileName,
         int verbosity);

  std::optional<std::string> logFileName_;
  std::optional<std::string> pgnFileName_;
  int verbosity_;
};
