/*
 * Adds each own move's opening-book value, divided by brain-map key f31_div, to its candidate as
 * term f31; without a book it adds nothing.
 */
#include <iostream>

#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "brain/OpeningBook.h"

void Brain::scoreBookLearning(const Board& board, Color color, MoveList& ownMoves,
                              Candidates& candidates) {
  if (!openingBook_) return;
  std::cout << "Algorithm_LearnWithBook" << std::endl;
  for (Move* move : ownMoves) {
    const double value = openingBook_->bookValue(board, color, *move);
    // A zero value adds no candidate, so chooseMove's fall-backs pick the move when the book knows
    // none of them.
    if (value != 0.0) addScore(candidates, move, value / brainMap_.get("f31_div"), "f31");
  }
}
