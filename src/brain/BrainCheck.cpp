#include "brain/Brain.h"

// Not built yet: the terms of this family score nothing.

double Brain::checkValue(const Scene&, Color, const Move&) const { return 0.0; }
void Brain::findCheckmate(const Scene&, MoveList&, Color, Candidates&) {}
