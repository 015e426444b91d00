#include "scene/Board.h"

#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/Piece.h"

namespace {

bool onBoard(int x, int y) { return x >= 0 && x <= 7 && y >= 0 && y <= 7; }

}  // namespace

void Board::checkList(std::size_t size, const Piece* first, bool white) {
  // A list may be empty: a side whose last piece, its king, was captured in a position set up
  // by hand has none left.
  CHECK(size <= 16);
  if (first) CHECK(first->getColor() == (white ? Color::WHITE : Color::BLACK));
}

void Board::place(Piece* piece) { grid_[piece->getY() * 8 + piece->getX()] = piece; }

void Board::removePiece(int x, int y) {
  CHECK(y == 3 || y == 4);
  CHECK(getPiece(x, y));
  grid_[y * 8 + x] = nullptr;
}

void Board::movePiece(int fromX, int fromY, int toX, int toY) {
  CHECK(onBoard(fromX, fromY) && onBoard(toX, toY));
  CHECK(fromX != toX || fromY != toY);
  CHECK(grid_[fromY * 8 + fromX]);
  grid_[toY * 8 + toX] = grid_[fromY * 8 + fromX];
  grid_[fromY * 8 + fromX] = nullptr;
}

void Board::applyMove(const Move& move) {
  movePiece(move.getFromX(), move.getFromY(), move.getToX(), move.getToY());
}
