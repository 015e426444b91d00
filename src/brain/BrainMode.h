#pragma once

#include <cstdint>

// Which terms a brain runs. The two TARQ_ modes run only as parts of COMBINED.
enum class BrainMode : std::uint8_t {
  RANDOM,
  CHOOSE_FIRST_FROM_LIST,
  SIMPLE_SHANNON,
  TARQ_HUNT_KING,
  TARQ_RESCUE_OBJECTS,
  COMBINED
};
