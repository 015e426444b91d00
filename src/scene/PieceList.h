#pragma once

#include "scene/StaticVector.h"

class Piece;

// A colour's pieces, in set-up order; a colour never has more than sixteen.
using PieceList = StaticVector<Piece*, 16>;
