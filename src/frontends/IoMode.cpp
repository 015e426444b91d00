/*
 * Holds what the I/O modes share: the settings passed in by subclasses, a log that appends one
 * timestamped line per call, a line reader for input with CR LF ends, a text picture of the board,
 * and the character tests used by the move parsers. Apart from the three fields set at
 * construction, nothing here keeps state between calls.
 */
#include "frontends/IoMode.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "frontends/Failure.h"
#include "scene/Board.h"
#include "scene/Piece.h"
#include "scene/Varnek.h"

IoMode::IoMode(std::optional<std::string> logFileName, std::optional<std::string> pgnFileName,
               int verbosity)
    : logFileName_(std::move(logFileName)),
      pgnFileName_(std::move(pgnFileName)),
      verbosity_(verbosity) {}

IoMode::~IoMode() = default;

void IoMode::log(const std::string& message) const {
  if (!logFileName_) return;
  // Opened and closed for every line, so the file is complete whenever the program stops.
  std::ofstream file(*logFileName_, std::ios::app);
  // The reason is the text of errno as the failed open left it.
  if (!file.is_open()) throw Varnek::Failure(*logFileName_ + " (" + std::strerror(errno) + ")");
  file << dateText(std::time(nullptr)) << ' ' << message << '\n';
  file.flush();
}

bool IoMode::readLine(std::istream& input, std::string& line) {
  if (!std::getline(input, line)) return false;
  // Without the end-of-input flag the line ended in a line feed.
  if (!input.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string IoMode::dateText(std::time_t when) {
  std::tm local{};
  // localtime_r fills the caller's struct instead of a shared static one.
  localtime_r(&when, &local);
  // The program never sets a locale, so day and month names are the English ones of "C".
  char text[64];
  // strftime returns the length it wrote, or 0 if the text did not fit, which then gives an empty
  // string.
  std::size_t length = std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Z %Y", &local);
  return std::string(text, length);
}

std::vector<std::string> IoMode::boardLines(const Board& board) {
  const std::string separator = "  ---+---+---+---+---+---+---+---";
  std::vector<std::string> lines;
  // Ranks run from 8 down to 1, so White's side is at the bottom; a separator above each rank, one
  // below the last rank and the file letters make 18 lines.
  for (int y = 7; y >= 0; --y) {
    lines.push_back(separator);
    std::string rank(1, static_cast<char>('1' + y));
    rank += ' ';
    for (int x = 0; x < 8; ++x) {
      if (x > 0) rank += '|';
      const Piece* piece = board.getPiece(x, y);
      if (!piece) {
        rank += "   ";
        continue;
      }
      // Every cell is three characters wide: a black knight shows as "*N*" and a white one as " N
      // ", the same width as the three blanks of an empty square.
      char mark = piece->getColor() == Color::BLACK ? '*' : ' ';
      rank += mark + Varnek::pieceLetter(piece->getType(), true) + mark;
    }
    lines.push_back(rank);
  }
  lines.push_back(separator);
  lines.push_back("   A | B | C | D | E | F | G | H ");
  return lines;
}

void IoMode::printBoard(const Board& board) {
  for (const std::string& line : boardLines(board)) std::cout << line << '\n';
  std::cout << std::flush;
}

std::optional<PieceType> IoMode::pieceTypeFromLetter(char letter) {
  switch (letter) {
    case 'P':
    case 'p':
      return PieceType::PAWN;
    case 'R':
    case 'r':
      return PieceType::ROOK;
    case 'N':
    case 'n':
      return PieceType::KNIGHT;
    case 'B':
    case 'b':
      return PieceType::BISHOP;
    case 'Q':
    case 'q':
      return PieceType::QUEEN;
    case 'K':
    case 'k':
      return PieceType::KING;
    default:
      return std::nullopt;
  }
}

bool IoMode::isUpperCaseLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool IoMode::isDigit(char c) { return c >= '0' && c <= '9'; }
