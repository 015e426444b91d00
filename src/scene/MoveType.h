#pragma once

#include <cstdint>
#include <string_view>

// REGULAR also covers captures, the pawn's double step and promotions.
enum class MoveType : std::uint8_t { REGULAR, SHORT_CASTLING, LONG_CASTLING, EN_PASSANT };

std::string_view toString(MoveType type);
