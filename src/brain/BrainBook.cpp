#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

void Brain::scoreBookLearning(const Board&, Color, MoveList&, Candidates&) {}
