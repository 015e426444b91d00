/*
 * Calls Varnek::main and Varnek::printCrashReport in process rather than through the executable.
 * One test checks that a game a PgnWriter recorded but never finished is in the file with result
 * "?" once main has returned. The other checks how a thrown value that is no exception is
 * reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneBuilder.h"
#include "app/CrashReport.h"
#include "app/RunVarnek.h"
#include "app/Varnek.h"
#include "frontends/PgnWriter.h"
#include "scene/Scene.h"

namespace {

using testing_support::makeTempDirectory;
using testing_support::readFile;

TEST(VarnekMainTest, NoRecordedGameIsLostWhenTheProcessEnds) {
  std::string path = makeTempDirectory() + "/games.pgn";
  {
    // A game dropped before it was finished, as a protocol session leaves its last game.
    PgnWriter pgn(Color::BLACK, path);
    Scene initial;
    pgn.addMove(initial.getBoard(), *testing_support::find(initial.getMoves(Color::WHITE), "e2e4"));
  }
  // The run's printed usage is captured and dropped, so only the PGN file is judged.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Varnek::main({"--io-mode", "none"}), 1);
  testing::internal::GetCapturedStdout();
  std::string text = readFile(path);
  EXPECT_TRUE(text.ends_with("[Result \"?\"]\n\n1.Pe2e4  ?\n\n")) << text;
}

TEST(VarnekMainTest, FailureWithoutMessage) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // A thrown int carries no message, so the report prints "null" for it and only the type name as
  // its toString line.
  Varnek::printCrashReport(std::make_exception_ptr(42), "test.log");
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Error localized message: null\nError toString: int\n"), std::string::npos)
      << out;
}

}  // namespace
