/*
 * Builds chess positions with their move lists, and derives each next position by copying the
 * pieces into a fresh scene and applying one move to the copies. Every constructor works in the
 * same order: it copies the pieces into inline storage, builds the board over them, applies a move
 * if there is one, and then generates all pseudo-legal moves into one store that the per-colour
 * pointer lists index. validateMoves later prunes a colour's list, building and caching a
 * successor for each move it tests. releaseSuccessors drops those caches once the scene has become
 * history.
 */
#include "scene/Scene.h"

#include <cmath>
#include <new>

#include "scene/Check.h"
#include "scene/Varnek.h"

namespace {

// Room for the moves of a typical scene, so that generation rarely reallocates.
constexpr std::size_t kInitialMoveReserve = 64;

// Appends eight pawns and then the back row in rook, knight, bishop, queen, king order. This
// emplacement order becomes the piece-list order and so the order of move generation.
void addInitialPieces(std::vector<Piece>& pieces, Color color) {
  const int pawnRow = color == Color::WHITE ? 1 : 6;
  const int backRow = color == Color::WHITE ? 0 : 7;
  for (int x = 0; x < 8; ++x) pieces.emplace_back(PieceType::PAWN, x, pawnRow, color, false, false);
  struct Placement {
    PieceType type;
    int x;
  };
  constexpr Placement kBackRow[] = {{PieceType::ROOK, 0},   {PieceType::ROOK, 7},
                                    {PieceType::KNIGHT, 1}, {PieceType::KNIGHT, 6},
                                    {PieceType::BISHOP, 2}, {PieceType::BISHOP, 5},
                                    {PieceType::QUEEN, 3},  {PieceType::KING, 4}};
  for (Placement placement : kBackRow)
    pieces.emplace_back(placement.type, placement.x, backRow, color, false, false);
}

}  // namespace

Scene::Scene() {
  std::vector<Piece> white;
  std::vector<Piece> black;
  addInitialPieces(white, Color::WHITE);
  addInitialPieces(black, Color::BLACK);
  // The vectors are temporaries: copyPieces copies every piece into the scene's own storage before
  // they are destroyed.
  copyPieces(white, black);
  board_ = Board(whitePieces_, blackPieces_);
  generateAllMoves(kInitialMoveReserve);
}

Scene::Scene(const std::vector<Piece>& white, const std::vector<Piece>& black) {
  copyPieces(white, black);
  board_ = Board(whitePieces_, blackPieces_);
  generateAllMoves(kInitialMoveReserve);
}

Scene::Scene(const PieceList& white, const PieceList& black, const Move& move,
             std::size_t expectedMoves) {
  copyPieces(white, black);
  board_ = Board(whitePieces_, blackPieces_);
  // The move is applied before generation, so the new moves, including en passant through
  // lastMove_, see the position after it.
  applyMove(move);
  lastMove_ = &move;
  generateAllMoves(expectedMoves);
}

// With 20 moves in the parent's store, the successor reserves room for 28.
std::unique_ptr<Scene> Scene::successor(const Move& move) const {
  // A successor has about as many moves as its parent.
  return std::unique_ptr<Scene>(new Scene(whitePieces_, blackPieces_, move, moveStore_.size() + 8));
}

// Records the capture on the capturer and removes the victim from the opposite colour's list. The
// victim stays constructed in its storage slot, so pointers to it remain usable. Failing to find
// it is reported as a failed check.
void Scene::capturePiece(const Piece& victim, Piece& capturer) {
  CHECK(victim.getColor() != capturer.getColor());
  capturer.addVictim(victim);
  PieceList& list = capturer.getColor() == Color::WHITE ? blackPieces_ : whitePieces_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->equals(victim)) {
      // erase keeps the remaining pieces in order, so move generation order does not shift.
      list.erase(i);
      return;
    }
  }
  CHECK_FAILED("the captured piece is in its colour's list");
}

namespace {

const Piece& asPiece(const Piece& piece) { return piece; }
const Piece& asPiece(const Piece* piece) { return *piece; }

}  // namespace

template <typename Pieces>
void Scene::copyPieces(const Pieces& white, const Pieces& black) {
  CHECK(whitePieces_.empty() && blackPieces_.empty());
  CHECK(white.size() <= 16 && black.size() <= 16);
  // asPiece lets the same loop read vectors of pieces and lists of piece pointers.
  for (const auto& piece : white) whitePieces_.push_back(addPiece(asPiece(piece)));
  for (const auto& piece : black) blackPieces_.push_back(addPiece(asPiece(piece)));
}

Piece* Scene::addPiece(const Piece& piece) {
  CHECK(storageUsed_ < 32);
  // Each slot is sizeof(Piece) bytes, so with storageUsed_ at 3 the piece is built at byte 3 *
  // sizeof(Piece). The counter only grows, so captured pieces still take up their slots among the
  // thirty-two.
  void* slot = storage_ + storageUsed_++ * sizeof(Piece);
  return new (slot) Piece(piece.copy());
}

Scene::~Scene() {
  // Only the slots actually constructed are destroyed, matching addPiece's placement new.
  for (std::size_t i = 0; i < storageUsed_; ++i) storedPiece(i)->~Piece();
}

void Scene::releaseSuccessors() {
  // Pruned moves are in the store too: validation cached a successor for every move it tried.
  for (Move& move : moveStore_) move.releaseResultScene();
  // Captured pieces are cleared too, since this walks every used slot rather than the lists.
  for (std::size_t i = 0; i < storageUsed_; ++i) storedPiece(i)->setPath(nullptr);
}

void Scene::applyMove(const Move& move) {
  const int row = move.getFromY();
  switch (move.getType()) {
    case MoveType::SHORT_CASTLING:
    case MoveType::LONG_CASTLING: {
      // The row comes from the move's start square, and the king starts on file 4. Short castling
      // sends it to file 6 and the rook from 7 to 5; long castling sends it to 2 and the rook from
      // 0 to 3.
      const bool isShort = move.getType() == MoveType::SHORT_CASTLING;
      const int kingTo = isShort ? 6 : 2;
      const int rookFrom = isShort ? 7 : 0;
      const int rookTo = isShort ? 5 : 3;
      board_.movePiece(4, row, kingTo, row);
      board_.getPiece(kingTo, row)->moveTo(kingTo, row);
      board_.movePiece(rookFrom, row, rookTo, row);
      board_.getPiece(rookTo, row)->moveTo(rookTo, row);
      return;
    }
    case MoveType::EN_PASSANT: {
      Piece* mover = board_.getPiece(move.getFromX(), move.getFromY());
      CHECK(mover);
      // The captured pawn stands beside the mover, on the destination's file, not on the
      // destination: row 4 for a white capturer, row 3 for a black one. It is removed from the
      // board before the mover arrives.
      const int victimRow = mover->getColor() == Color::WHITE ? 4 : 3;
      Piece* victim = board_.getPiece(move.getToX(), victimRow);
      CHECK(victim);
      capturePiece(*victim, *mover);
      board_.removePiece(move.getToX(), victimRow);
      mover->applyMove(move);
      board_.applyMove(move);
      return;
    }
    case MoveType::REGULAR: {
      Piece* mover = board_.getPiece(move.getFromX(), move.getFromY());
      CHECK(mover);
      if (Piece* victim = board_.getPiece(move.getToX(), move.getToY()))
        capturePiece(*victim, *mover);
      mover->applyMove(move);
      board_.applyMove(move);
      if (mover->getType() == PieceType::PAWN) {
        const int lastRow = mover->getColor() == Color::WHITE ? 7 : 0;
        // A pawn reaching the last row becomes the promotion piece type, or a queen when the move
        // names none.
        if (mover->getY() == lastRow)
          mover->promote(move.getPromoteTo().value_or(PieceType::QUEEN));
      } else {
        CHECK(!move.getPromoteTo());
      }
      return;
    }
  }
  CHECK_FAILED("unknown move type");
}

void Scene::generateAllMoves(std::size_t expectedMoves) {
  // Kings are found before generation and handed to every piece of their colour.
  Piece* whiteKing = findKing(Color::WHITE);
  Piece* blackKing = findKing(Color::BLACK);
  moveStore_.reserve(expectedMoves);
  for (Piece* piece : whitePieces_) piece->generateMoves(*this, moveStore_, whiteKing, lastMove_);
  const std::size_t whiteCount = moveStore_.size();
  for (Piece* piece : blackPieces_) piece->generateMoves(*this, moveStore_, blackKing, lastMove_);
  // Pointers are taken only after both colours have generated, because the store may reallocate
  // while it grows; nothing appends to it afterwards. With 20 white and 20 black moves,
  // whiteMoves_ points at entries 0 to 19 and blackMoves_ at entries 20 to 39.
  Move* const store = moveStore_.data();
  whiteMoves_.resize(whiteCount);
  for (std::size_t i = 0; i < whiteCount; ++i) whiteMoves_[i] = store + i;
  blackMoves_.resize(moveStore_.size() - whiteCount);
  for (std::size_t i = 0; i < blackMoves_.size(); ++i) blackMoves_[i] = store + whiteCount + i;
}

const std::vector<Move*>& Scene::movesFor(Color color) const {
  return color == Color::BLACK ? blackMoves_ : whiteMoves_;
}

std::vector<Move*>& Scene::movesFor(Color color) {
  return color == Color::BLACK ? blackMoves_ : whiteMoves_;
}

bool Scene::hasNoMoves(Color color) const {
  CHECK(movesValidated_);
  return movesFor(color).empty();
}

bool Scene::isInCheck(Color color) const {
  const Piece* king = findKing(color);
  // A missing king counts as check, so validateMoves discards any move after which the king can be
  // captured.
  if (!king) return true;
  // Pseudo-legal opponent moves suffice here: a move that could take the king gives check whatever
  // its own legality.
  for (const Move* move : movesFor(Varnek::opposite(color)))
    if (move->getToX() == king->getX() && move->getToY() == king->getY()) return true;
  return false;
}

bool Scene::isOpponentPawnAt(int x, int y, Color color) const {
  const Piece* piece = getPiece(x, y);
  return piece && piece->getType() == PieceType::PAWN &&
         piece->getColor() == Varnek::opposite(color);
}

void Scene::validateMoves(Color color) {
  std::vector<Move*>& moves = movesFor(color);
  // frontRank is the colour's own second rank, where an enemy pawn beside the passed square
  // attacks it diagonally. For example, when White castles short, black pawns on e2 or g2 cover
  // f1.
  const int frontRank = color == Color::WHITE ? 1 : 6;
  std::size_t i = 0;
  while (i < moves.size()) {
    Move* move = moves[i];
    // A successor is built only once; a later validation reuses the cached scene.
    if (!move->getResultScene()) move->setResultScene(successor(*move));
    // The colour is in check in the successor exactly when some opponent reply there ends on its
    // king.
    bool illegal = move->getResultScene()->isInCheck(color);
    if (!illegal && (move->getType() == MoveType::SHORT_CASTLING ||
                     move->getType() == MoveType::LONG_CASTLING)) {
      CHECK(move->getFromY() == (color == Color::WHITE ? 0 : 7));
      CHECK(move->getFromY() == move->getToY());
      // The king may not pass an attacked square, nor one that an enemy pawn could take.
      const int passedFile = move->getType() == MoveType::LONG_CASTLING ? 3 : 5;
      illegal = isSquareAttacked(color, passedFile, move->getFromY()) ||
                isOpponentPawnAt(passedFile - 1, frontRank, color) ||
                isOpponentPawnAt(passedFile + 1, frontRank, color);
    }
    // i advances only when the move stays, since erasing shifts the next move into position i.
    if (illegal)
      moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  // Castling out of check is removed separately, because the check is in this scene, not in the
  // successor.
  if (isInCheck(color)) {
    std::erase_if(moves, [](const Move* move) {
      return move->getType() == MoveType::SHORT_CASTLING ||
             move->getType() == MoveType::LONG_CASTLING;
    });
  }
  movesValidated_ = true;
}

std::vector<Move*>& Scene::getMoves(Color color) {
  return color == Color::WHITE ? whiteMoves_ : blackMoves_;
}

const std::vector<Move*>& Scene::getMoves(Color color) const {
  return color == Color::WHITE ? whiteMoves_ : blackMoves_;
}

bool Scene::isMoveAllowed(const Move& move, Color color) const {
  return Varnek::containsMove(move, getMoves(color));
}

Piece* Scene::findKing(Color color) const {
  for (Piece* piece : getPieces(color))
    if (piece->getType() == PieceType::KING) return piece;
  return nullptr;
}

PieceList& Scene::getPieces(Color color) {
  return color == Color::WHITE ? whitePieces_ : blackPieces_;
}

const PieceList& Scene::getPieces(Color color) const {
  return color == Color::WHITE ? whitePieces_ : blackPieces_;
}

bool Scene::isSquareAttacked(Color color, int x, int y) const {
  for (const Move* move : getMoves(Varnek::opposite(color)))
    if (move->getToX() == x && move->getToY() == y) return true;
  return false;
}

PieceList Scene::getPiecesOfType(PieceType type, Color color) const {
  PieceList result;
  for (Piece* piece : getPieces(color))
    if (piece->getType() == type) result.push_back(piece);
  return result;
}

// Pairs are taken in both orders, so each distance is summed twice and counted twice, which leaves
// the mean unchanged. For example, rooks on a1 and h1 give sum 14, count 2 and mean 7.0.
double Scene::getMeanDistance(Color color, PieceType type) const {
  double sum = 0.0;
  int count = 0;
  for (const Piece* a : getPieces(color)) {
    if (a->getType() != type) continue;
    for (const Piece* b : getPieces(color)) {
      if (b->getType() != type || b == a) continue;
      const double dy = a->getY() - b->getY();
      const double dx = a->getX() - b->getX();
      sum += std::sqrt(dy * dy + dx * dx);
      ++count;
    }
  }
  return count == 0 ? -1.0 : sum / count;
}

PieceList Scene::getAttackedPieces(Color color) const {
  PieceList result;
  for (Piece* piece : getPieces(color))
    if (piece->getAttackerCount() > 0) result.push_back(piece);
  return result;
}
