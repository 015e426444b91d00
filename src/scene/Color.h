#pragma once

#include <cstdint>
#include <string_view>

// The two sides; White moves first.
enum class Color : std::uint8_t { WHITE, BLACK };

std::string_view toString(Color color);
