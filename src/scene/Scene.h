#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "scene/Board.h"
#include "scene/Color.h"
#include "scene/Move.h"
#include "scene/Piece.h"
#include "scene/PieceList.h"
#include "scene/PiecePath.h"
#include "scene/PieceType.h"

// One chess position: both colours' pieces and their pseudo-legal moves. It holds no side to
// move; castling and the pawn's double step follow the pieces' move counts, en passant the last
// move. A scene is never changed to try a move: every move looked at gets a successor scene of
// its own, built from fresh copies of the pieces, which the move may cache.
class Scene {
 public:
  // The initial position.
  Scene();
  // A position given as two lists (each at most sixteen pieces, the white list headed by a white
  // piece and the black one by a black piece); the lists are copied, not kept.
  Scene(const std::vector<Piece>& white, const std::vector<Piece>& black);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene after the move. This scene is not changed and the successor is not cached; the
  // move must outlive the successor, which refers to it as its last move.
  std::unique_ptr<Scene> successor(const Move& move) const;

  // True when the colour has no moves left; asked only after the moves were validated.
  bool hasNoMoves(Color color) const;
  // True when an opponent move ends on the colour's king, or the colour has no king.
  bool isInCheck(Color color) const;
  bool isOpponentPawnAt(int x, int y, Color color) const;
  // Prunes the colour's pseudo-legal moves to the legal ones, caching every successor examined.
  void validateMoves(Color color);
  // The scene's own list: legal once validated for that colour, pseudo-legal before.
  std::vector<Move*>& getMoves(Color color);
  const std::vector<Move*>& getMoves(Color color) const;
  bool isMoveAllowed(const Move& move, Color color) const;
  Board& getBoard() { return board_; }
  const Board& getBoard() const { return board_; }
  Piece* getPiece(int x, int y) const { return board_.getPiece(x, y); }
  Piece* findKing(Color color) const;
  PieceList& getPieces(Color color);
  const PieceList& getPieces(Color color) const;
  // True when some opponent move of this scene ends on the square.
  bool isSquareAttacked(Color color, int x, int y) const;
  PieceList getPiecesOfType(PieceType type, Color color) const;
  // Mean distance between the colour's pieces of the type; -1.0 with fewer than two of them.
  double getMeanDistance(Color color, PieceType type) const;
  // The colour's pieces that some opponent move captures, in piece-list order.
  PieceList getAttackedPieces(Color color) const;
  // Drops the successors cached in this scene's moves and the paths planned for its pieces. For a
  // scene that the game has moved on from: its pieces and moves stay, so the history can still
  // read them and the next scene still refers to the move played.
  void releaseSuccessors();
  // The move that produced this scene; null for the initial and for a given position.
  const Move* getLastMove() const { return lastMove_; }
  bool areMovesValidated() const { return movesValidated_; }

 private:
  Scene(const PieceList& white, const PieceList& black, const Move& move,
        std::size_t expectedMoves);

  void capturePiece(const Piece& victim, Piece& capturer);
  template <typename Pieces>
  void copyPieces(const Pieces& white, const Pieces& black);
  // Places a copy of the piece in the next free slot and returns it.
  Piece* addPiece(const Piece& piece);
  // The piece constructed in storage slot i (below storageUsed_).
  Piece* storedPiece(std::size_t i) {
    return std::launder(reinterpret_cast<Piece*>(storage_ + i * sizeof(Piece)));
  }
  void applyMove(const Move& move);
  void generateAllMoves(std::size_t expectedMoves);
  const std::vector<Move*>& movesFor(Color color) const;
  std::vector<Move*>& movesFor(Color color);

  // Storage of this scene's pieces; the piece lists and the board refer into it. A captured
  // piece leaves its list and the board but keeps its slot.
  // Slots are constructed only as they are used, so a scene pays for no empty pieces.
  alignas(Piece) unsigned char storage_[32 * sizeof(Piece)];
  std::uint8_t storageUsed_ = 0;
  bool movesValidated_ = false;
  Board board_;
  PieceList whitePieces_;
  PieceList blackPieces_;
  // Every generated move, White's first; the two lists refer into it, so pruning a list never
  // moves a move object or the successor cached in it.
  std::vector<Move> moveStore_;
  std::vector<Move*> whiteMoves_;
  std::vector<Move*> blackMoves_;
  const Move* lastMove_ = nullptr;
};
