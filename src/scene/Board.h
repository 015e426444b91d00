#pragma once

#include <array>

#include "scene/Check.h"

class Move;
class Piece;

// The square-by-square view of one scene. grid_[y * 8 + x] is the piece on file x, rank y
// (0 is a1, 7 is h1, 8 is a2, 63 is h8), or null; the pieces belong to the scene.
class Board {
 public:
  Board() = default;  // all squares empty
  // Places the white pieces, then the black ones; each list holds at most 16 pieces and, when it
  // holds any, begins with a piece of its own colour.
  template <typename PieceList>
  Board(const PieceList& white, const PieceList& black);

  Piece* getPiece(int x, int y) const {
    CHECK(((x | y) & ~7) == 0);  // both in 0..7
    return grid_[y * 8 + x];
  }
  // Empties the square of a pawn captured en passant.
  void removePiece(int x, int y);
  // The destination takes the source's piece, dropping whatever stood there.
  void movePiece(int fromX, int fromY, int toX, int toY);
  void applyMove(const Move& move);

 private:
  void place(Piece* piece);
  static void checkList(std::size_t size, const Piece* first, bool white);

  std::array<Piece*, 64> grid_{};
};

template <typename PieceList>
Board::Board(const PieceList& white, const PieceList& black) {
  checkList(white.size(), white.empty() ? nullptr : white[0], true);
  checkList(black.size(), black.empty() ? nullptr : black[0], false);
  for (Piece* piece : white) place(piece);
  for (Piece* piece : black) place(piece);
}
