/*
 * Generates a piece's pseudo-legal moves into a list shared by the whole scene, writing counts on
 * this piece and on the pieces its moves meet. generateMoves picks the generator by type; sliders
 * walk rays through addRayMoves and tryAddMove, steppers call tryAddMove once per direction, and
 * each move goes through addMove, which appends it and counts moves, captures and the target's
 * attackers. The count getters answer only after generateMoves has run.
 */
#include "scene/Piece.h"

#include "scene/Board.h"
#include "scene/Check.h"
#include "scene/Move.h"
#include "scene/PiecePath.h"
#include "scene/Scene.h"

namespace {

// A bit above the low three is set exactly when a coordinate is negative or above 7: -1 and 8 both
// fail.
bool onBoard(int x, int y) { return ((x | y) & ~7) == 0; }

struct Direction {
  int dx;
  int dy;
};

// Direction tables; the order of each is the order of the generated moves.
constexpr Direction kKnightJumps[] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2},
                                      {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
constexpr Direction kBishopRays[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr Direction kRookRays[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr Direction kQueenRays[] = {{0, 1}, {1, 0},  {0, -1}, {-1, 0},
                                    {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The four promotion moves of a pawn are appended in this order, queen first.
constexpr PieceType kPromotionOrder[] = {PieceType::QUEEN, PieceType::BISHOP, PieceType::ROOK,
                                         PieceType::KNIGHT};

}  // namespace

Piece::Piece(PieceType type, int x, int y, Color color, bool phantom, bool promoted)
    : Piece(type, x, y, color, 0, phantom, promoted) {}

void Piece::moveTo(int x, int y) {
  CHECK(onBoard(x, y));
  x_ = static_cast<std::int8_t>(x);
  y_ = static_cast<std::int8_t>(y);
  // The count decides the pawn's double step, castling, the en passant test (a count of 1) and
  // equals.
  ++moveCount_;
}

void Piece::applyMove(const Move& move) {
  CHECK(move.getFromX() == x_ && move.getFromY() == y_);
  moveTo(move.getToX(), move.getToY());
}

void Piece::addVictim(const Piece&) { ++victimCount_; }

void Piece::addDefender(const Piece& defender) { recordDefender(defender); }

// Generation records thousands of moves per scene: its steps are inlined into the generators.
[[gnu::always_inline]] inline void Piece::recordDefender(const Piece& defender) {
  ++defenderCount_;
  int value = defender.getValue();
  // Starts at kNoDefenderValue, so the first defender always lowers it: a knight, then a pawn,
  // leave 1.
  if (value < lowestDefenderValue_) lowestDefenderValue_ = static_cast<std::uint8_t>(value);
}

void Piece::generateMoves(Scene& scene, std::vector<Move>& moves, const Piece* king,
                          const Move* lastMove) {
  CHECK(!king || king->getType() == PieceType::KING);
  const Board& board = scene.getBoard();
  switch (type_) {
    case PieceType::PAWN:
      generatePawnMoves(board, moves, lastMove);
      break;
    case PieceType::ROOK:
      generateRookMoves(board, moves, king);
      break;
    case PieceType::KNIGHT:
      generateKnightMoves(board, moves);
      break;
    case PieceType::BISHOP:
      generateBishopMoves(board, moves);
      break;
    case PieceType::QUEEN:
      generateQueenMoves(board, moves);
      break;
    case PieceType::KING:
      generateKingMoves(board, moves);
      break;
  }
  // Unlocks the count getters, which fail their check until this is set.
  movesGenerated_ = true;
}

void Piece::promote(PieceType type) {
  type_ = type;
  promoted_ = true;
}

void Piece::addAttacker(const Piece& attacker) { recordAttacker(attacker); }

[[gnu::always_inline]] inline void Piece::recordAttacker(const Piece& attacker) {
  // Only real pieces collect attackers; a phantom attacker raises attackerCount_ but not
  // realAttackerCount_.
  CHECK(!phantom_);
  ++attackerCount_;
  if (!attacker.isPhantom()) ++realAttackerCount_;
  CHECK(realAttackerCount_ <= 16);
}

int Piece::getAttackerCount() const {
  CHECK(movesGenerated_ && !phantom_);
  return static_cast<int>(attackerCount_);
}

int Piece::getCaptureTargetCount() const {
  CHECK(movesGenerated_ && !phantom_);
  return possibleCaptureCount_;
}

int Piece::getPossibleMoveCount() const {
  CHECK(movesGenerated_ && !phantom_);
  return possibleMoveCount_;
}

int Piece::getValue() const {
  switch (type_) {
    case PieceType::PAWN:
      return 1;
    case PieceType::ROOK:
      return 5;
    case PieceType::KNIGHT:
    case PieceType::BISHOP:
      return 3;
    case PieceType::QUEEN:
      return 9;
    case PieceType::KING:
      return 15;
  }
  CHECK_FAILED("unknown piece type");
}

void Piece::setPath(std::unique_ptr<PiecePath> path) { path_ = std::move(path); }

bool Piece::equals(const Piece& other) const {
  return type_ == other.type_ && x_ == other.x_ && y_ == other.y_ && color_ == other.color_ &&
         moveCount_ == other.moveCount_;
}

[[gnu::always_inline]] inline void Piece::addMove(Piece* occupant, std::vector<Move>& moves,
                                                  int fromX, int fromY, int toX, int toY,
                                                  MoveType type,
                                                  std::optional<PieceType> promotion) {
  // The move is appended before the phantom test, so a phantom piece's moves stay in the list
  // while its counts and its targets' attackers stay untouched.
  moves.emplace_back(fromX, fromY, toX, toY, type, promotion);
  if (phantom_) return;
  ++possibleMoveCount_;
  if (occupant) {
    ++possibleCaptureCount_;
    occupant->recordAttacker(*this);
  }
  // A queen reaches at most 27 squares and a pawn at most 12 moves with promotions, so the
  // counters stay far inside their byte.
  CHECK(possibleMoveCount_ < 64 && possibleCaptureCount_ <= 16);
}

[[gnu::always_inline]] inline bool Piece::tryAddMove(const Board& board, std::vector<Move>& moves,
                                                     int toX, int toY) {
  // True ends a ray: off the board, a capture, or an own piece, which is counted as defended. Only
  // an empty square returns false: a rook on a1 with a2 to a7 empty and an enemy on a8 gets six
  // quiet moves, then the capture.
  if (!onBoard(toX, toY)) return true;
  Piece* occupant = board.getPiece(toX, toY);
  if (!occupant) {
    addMove(nullptr, moves, x_, y_, toX, toY, MoveType::REGULAR, std::nullopt);
    return false;
  }
  if (occupant->color_ != color_) {
    addMove(occupant, moves, x_, y_, toX, toY, MoveType::REGULAR, std::nullopt);
    return true;
  }
  occupant->recordDefender(*this);
  return true;
}

[[gnu::always_inline]] inline void Piece::addRayMoves(const Board& board, std::vector<Move>& moves,
                                                      int dx, int dy) {
  int x = x_ + dx;
  int y = y_ + dy;
  while (!tryAddMove(board, moves, x, y)) {
    x += dx;
    y += dy;
  }
}

[[gnu::always_inline]] inline void Piece::addPawnMove(Piece* occupant, std::vector<Move>& moves,
                                                      int toX, int toY, MoveType type) {
  // A step from rank index 6 to 7 or 1 to 0 promotes: four moves in kPromotionOrder, so a
  // capturing promotion counts the target's attacker four times.
  if ((y_ == 6 && toY == 7) || (y_ == 1 && toY == 0)) {
    for (PieceType promotion : kPromotionOrder)
      addMove(occupant, moves, x_, y_, toX, toY, type, promotion);
  } else {
    addMove(occupant, moves, x_, y_, toX, toY, type, std::nullopt);
  }
}

void Piece::generatePawnMoves(const Board& board, std::vector<Move>& moves, const Move* lastMove) {
  const int d = color_ == Color::WHITE ? 1 : -1;
  const int lastRow = color_ == Color::WHITE ? 7 : 0;

  // Black d7-d5 (fromY 6, toY 4) against a white pawn on e5: fileDistance is 3 - 4 = -1, passedRow
  // 5 and d6 is empty, so e5 takes en passant to d6.
  if (lastMove) {
    Piece* passer = board.getPiece(lastMove->getToX(), lastMove->getToY());
    if (passer && passer->color_ != color_ && passer->type_ == PieceType::PAWN &&
        passer->moveCount_ == 1) {
      bool doubleStep = passer->color_ == Color::BLACK
                            ? lastMove->getFromY() == 6 && lastMove->getToY() == 4
                            : lastMove->getFromY() == 1 && lastMove->getToY() == 3;
      int passedRow = color_ == Color::WHITE ? 5 : 2;
      int fileDistance = lastMove->getToX() - x_;
      if (doubleStep && !board.getPiece(lastMove->getToX(), passedRow) &&
          lastMove->getToY() == y_ && (fileDistance == 1 || fileDistance == -1)) {
        addPawnMove(nullptr, moves, lastMove->getToX(), passedRow, MoveType::EN_PASSANT);
        // The destination is empty, so the captured pawn is recorded as attacked here directly and
        // this pawn's capture count stays unchanged.
        passer->recordAttacker(*this);
      }
    }
  }

  // An unmoved pawn steps two squares only when both squares ahead are empty and the far one lies
  // on the board.
  if (moveCount_ == 0 && onBoard(x_, y_ + 2 * d) && !board.getPiece(x_, y_ + 2 * d) &&
      !board.getPiece(x_, y_ + d))
    addMove(nullptr, moves, x_, y_, x_, y_ + 2 * d, MoveType::REGULAR, std::nullopt);

  // A pawn on its last rank has no square ahead; returning keeps getPiece away from rank -1 or 8,
  // which would fail its check.
  if (y_ == lastRow) return;
  if (!board.getPiece(x_, y_ + d)) addPawnMove(nullptr, moves, x_, y_ + d, MoveType::REGULAR);
  for (int dx : {-1, 1}) {
    int x = x_ + dx;
    if (x < 0 || x > 7) continue;
    Piece* occupant = board.getPiece(x, y_ + d);
    if (!occupant) continue;
    // A diagonal own piece is counted as defended, an enemy one becomes a capture; an empty
    // diagonal gives nothing.
    if (occupant->color_ == color_)
      occupant->recordDefender(*this);
    else
      addPawnMove(occupant, moves, x, y_ + d, MoveType::REGULAR);
  }
}

void Piece::generateRookMoves(const Board& board, std::vector<Move>& moves, const Piece* king) {
  for (Direction ray : kRookRays) addRayMoves(board, moves, ray.dx, ray.dy);

  // Castling is generated by the rook; the legality filter decides whether the king may pass.
  // Only a rook in a corner of its own back rank castles, with the unmoved king of its colour
  // on file e of that rank: positions set up by hand can place unmoved pieces anywhere.
  if (!king || moveCount_ != 0 || !king->hasNotMoved()) return;
  const int backRank = color_ == Color::WHITE ? 0 : 7;
  if (y_ != backRank || king->color_ != color_ || king->x_ != 4 || king->y_ != backRank) return;
  // The a-file rook castles long across b, c and d, the h-file rook short across f and g; the move
  // carries the king's squares, e to c or e to g.
  if (x_ == 0) {
    if (!board.getPiece(1, y_) && !board.getPiece(2, y_) && !board.getPiece(3, y_))
      addMove(nullptr, moves, 4, y_, 2, y_, MoveType::LONG_CASTLING, std::nullopt);
  } else if (x_ == 7) {
    if (!board.getPiece(5, y_) && !board.getPiece(6, y_))
      addMove(nullptr, moves, 4, y_, 6, y_, MoveType::SHORT_CASTLING, std::nullopt);
  }
}

void Piece::generateKnightMoves(const Board& board, std::vector<Move>& moves) {
  for (Direction jump : kKnightJumps) tryAddMove(board, moves, x_ + jump.dx, y_ + jump.dy);
}

void Piece::generateBishopMoves(const Board& board, std::vector<Move>& moves) {
  for (Direction ray : kBishopRays) addRayMoves(board, moves, ray.dx, ray.dy);
}

void Piece::generateQueenMoves(const Board& board, std::vector<Move>& moves) {
  for (Direction ray : kQueenRays) addRayMoves(board, moves, ray.dx, ray.dy);
}

void Piece::generateKingMoves(const Board& board, std::vector<Move>& moves) {
  // The king steps one square along each queen direction; castling comes from the rook.
  for (Direction step : kQueenRays) tryAddMove(board, moves, x_ + step.dx, y_ + step.dy);
}
