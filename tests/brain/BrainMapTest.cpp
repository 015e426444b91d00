#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include "brain/BrainMap.h"

namespace {

// Writes the text to a fresh file of this process's own (ctest runs tests side by side) in the
// temporary directory and returns its name.
std::string writeFile(const std::string& text) {
  static int counter = 0;
  const std::string name = testing::TempDir() + "brainmap_" + std::to_string(getpid()) + "_" +
                           std::to_string(counter++) + ".txt";
  std::ofstream(name, std::ios::binary) << text;
  return name;
}

double f3From(const std::string& text) { return BrainMap(writeFile(text)).get("f3"); }

// The message of the failure that reading the text raises; "no failure" when it reads.
std::string failureOf(const std::string& text) {
  try {
    BrainMap map(writeFile(text));
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no failure";
}

}  // namespace

TEST(BrainMapTest, DefaultsWithoutFile) {
  const BrainMap map(std::nullopt);
  EXPECT_EQ(map.get("f1_max"), 10.0);
  EXPECT_EQ(map.get("f1_split"), 5.0);
  EXPECT_EQ(map.get("f2_k"), 3.0);
  EXPECT_EQ(map.get("f2_m"), 0.1);
  EXPECT_EQ(map.get("f5_div"), 52.6);
  EXPECT_EQ(map.get("f13_cmin"), -0.5);
  EXPECT_EQ(map.get("f18_div"), 9.0);  // read by no term, still a key
  EXPECT_EQ(map.get("f20_div"), 400.0);
  EXPECT_EQ(map.get("f23"), -3.0);
  EXPECT_EQ(map.get("f28_3_offset"), 0.15);
  EXPECT_EQ(map.get("f32_off"), 0.0);
}

TEST(BrainMapTest, FileOverridesOnlyTheKeysItNames) {
  const BrainMap map(writeFile("f3 0.5\nf18_offset 7\n"));
  EXPECT_EQ(map.get("f3"), 0.5);
  EXPECT_EQ(map.get("f18_offset"), 7.0);
  EXPECT_EQ(map.get("f4"), 0.01);
  EXPECT_EQ(BrainMap(writeFile("")).get("f3"), 0.2);  // an empty file keeps every default
}

TEST(BrainMapTest, AcceptedLines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double f3;
  };
  // clang-format off
  const Case cases[] = {
    {"f3 0.5",                 0.5},
    {"f3 0.5\nf3 0.7",         0.7},   // the later line wins
    {"f3   0.5",               0.5},   // several blanks
    {"f3 0.5   ",              0.5},   // trailing blanks
    {"f3 0.5\t",               0.5},   // trailing tab
    {"f3 0.5\r\nf4 1\r\n",     0.5},   // CR LF line ends
    {"f4 1\rf3 0.25",          0.25},  // CR alone ends a line; last line without an end
    {"f3 1e-3",                0.001},
    {"f3 -2.5E+2",             -250.0},
    {"f3 +7",                  7.0},
    {"f3 5.",                  5.0},
    {"f3 .5",                  0.5},
    {"f3 -0",                  -0.0},
    {"f3 NaN",                 nan},
    {"f3 -NaN",                nan},
    {"f3 Infinity",            inf},
    {"f3 -Infinity",           -inf},
    {"f3 +Infinity",           inf},
    {"f3 1e400",               inf},   // too large for a double
    {"f3 -1e400",              -inf},
    {"f3 1e-400",              0.0},   // too small for a double
    {"f3 4.9e-324",            4.9e-324},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double f3 = f3From(c.text);
    if (std::isnan(c.f3)) {
      EXPECT_TRUE(std::isnan(f3));
    } else {
      EXPECT_EQ(f3, c.f3);
      EXPECT_EQ(std::signbit(f3), std::signbit(c.f3));
    }
  }
}

TEST(BrainMapTest, RefusedLines) {
  struct Case {
    const char* text;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
    // No blank, or a key outside the table: a failure without a message.
    {"\n",                     ""},
    {"f3 0.5\n\nf4 1",         ""},    // an empty line in the middle
    {"f3",                     ""},
    {"f3\t0.5",                ""},
    {"F3 0.5",                 ""},    // keys are case-sensitive
    {"f99 0.5",                ""},
    {" f3 0.5",                ""},    // the empty key
    {"f99 abc",                ""},    // the key is tested before the number
    {"# comment",              ""},
    // A value that is no number: the message names the text.
    {"f3 abc",                 "Not a number: \"abc\""},
    {"f3 0.5 # note",          "Not a number: \"0.5 # note\""},
    {"f3 ",                    "Not a number: \"\""},
    {"f3 1.0f",                "Not a number: \"1.0f\""},
    {"f3 1d",                  "Not a number: \"1d\""},
    {"f3 0x10",                "Not a number: \"0x10\""},
    {"f3 0x1p3",               "Not a number: \"0x1p3\""},
    {"f3 .",                   "Not a number: \".\""},
    {"f3 1e",                  "Not a number: \"1e\""},
    {"f3 e5",                  "Not a number: \"e5\""},
    {"f3 --1",                 "Not a number: \"--1\""},
    {"f3 1,5",                 "Not a number: \"1,5\""},
    {"f3 nan",                 "Not a number: \"nan\""},
    {"f3 inf",                 "Not a number: \"inf\""},
    {"f3 Infinityx",           "Not a number: \"Infinityx\""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failureOf(c.text), c.message);
  }
}

TEST(BrainMapTest, UnreadableFileNamesTheFile) {
  const std::string missing = testing::TempDir() + "no_such_brain_map.txt";
  try {
    BrainMap map(missing);
    FAIL() << "a missing file was read";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), missing + " (No such file or directory)");
  }
  try {
    BrainMap map(testing::TempDir());
    FAIL() << "a directory was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Is a directory"), std::string::npos);
  }
}

TEST(BrainMapDeathTest, MissingKeyIsAProgrammingError) {
  const BrainMap map(std::nullopt);
  EXPECT_DEATH(map.get("f99"), "");
}
