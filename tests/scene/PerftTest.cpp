#include <gtest/gtest.h>

#include "SceneBuilder.h"

using namespace testing_support;

// The rules test: legal move counts from the initial position, depths 1 to 4.
TEST(PerftTest, InitialPositionCounts) {
  const std::uint64_t expected[] = {20, 400, 8902, 197281};
  for (int depth = 1; depth <= 4; ++depth) {
    Scene initial;
    EXPECT_EQ(perft(initial, Color::WHITE, depth), expected[depth - 1]) << "depth " << depth;
  }
}
