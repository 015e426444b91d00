#pragma once

#include <cstdint>

// What happens at each side's first move.
enum class OpeningMode : std::uint8_t { RANDOM, BOOK, NONE };
