#pragma once

#include <cstdint>
#include <string_view>

// The kind of a piece, also the promotion piece type of a move.
enum class PieceType : std::uint8_t { PAWN, ROOK, KNIGHT, BISHOP, QUEEN, KING };

std::string_view toString(PieceType type);
