/*
 * Checks Varnek::numberText against a table of doubles. Values from 0.001 up to below 1.0E7 print
 * in fixed notation, always with at least one decimal. Magnitudes outside that range switch to E
 * notation. Each value prints with the shortest digits that still name it, and NaN and the
 * infinities have their own words. The optional overload prints null when empty.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "brain/NumberText.h"

// Each entry pairs a value with its exact expected text, and the expected text doubles as the
// failure label.
TEST(NumberTextTest, Table) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
    {10000.2,                 "10000.2"},
    {0.01,                    "0.01"},
    {-3.0,                    "-3.0"},
    {0.0,                     "0.0"},
    {-0.0,                    "-0.0"},
    {10000.0,                 "10000.0"},
    {52.6,                    "52.6"},
    {1.0E7,                   "1.0E7"},
    {-1.0E7,                  "-1.0E7"},
    {1.25E7,                  "1.25E7"},
    {1.0E-4,                  "1.0E-4"},
    {0.001,                   "0.001"},
    {0.0012345,               "0.0012345"},
    {9.99E-4,                 "9.99E-4"},
    {9999999.0,               "9999999.0"},
    {9999999.5,               "9999999.5"},
    {123456.789,              "123456.789"},
    {2 / 52.6 + 0.5,          "0.5380228136882129"},
    {0.1 * (0.0 - 3.0),       "-0.30000000000000004"},
    {5.551115123125783E-17,   "5.551115123125783E-17"},
    {1.0E100,                 "1.0E100"},
    {4.9E-324,                "5.0E-324"},  // the shortest digits, one of them
    {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {inf,                     "Infinity"},
    {-inf,                    "-Infinity"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Varnek::numberText(c.value), c.text) << c.text;
  // An empty optional prints "null", the same word MoveChoice shows for a missing total.
  EXPECT_EQ(Varnek::numberText(std::optional<double>()), "null");
  // A present value formats exactly as the plain double overload would.
  EXPECT_EQ(Varnek::numberText(std::optional<double>(0.2)), "0.2");
}
