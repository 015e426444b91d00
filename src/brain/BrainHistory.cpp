#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

void Brain::scoreRepetition(Scene&, const History&, Color, MoveList&, Candidates&) {}
void Brain::scoreReplyPiece(Color, const Piece&, const Board&, MoveList&, Candidates&) {}
