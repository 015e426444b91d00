#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "SceneBuilder.h"
#include "app/RunVarnek.h"
#include "frontends/CleanupThread.h"
#include "frontends/Failure.h"
#include "frontends/PgnWriter.h"
#include "scene/Scene.h"

namespace {

using testing_support::find;
using testing_support::makeTempDirectory;
using testing_support::readFile;
using testing_support::scene;

const std::string kEngine = "VARNEK v1.12 (Sat Jan 20 23:21:36 2007)";

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y.%m.%d", &local);
  return text;
}

std::string tags(const std::string& white, const std::string& black) {
  return "[Event \"" + white + " versus " + black + "\"]\n[Site \"?\"]\n[Date \"" + today() +
         "\"]\n[Round \"1\"]\n[White \"" + white + "\"]\n[Black \"" + black + "\"]\n";
}

// Plays coordinate moves from the initial position, recording each from the given index on with
// the board before it.
void playOpening(PgnWriter& pgn, const std::vector<std::string>& moves,
                 std::size_t recordFrom = 0) {
  std::vector<std::unique_ptr<Scene>> scenes;
  scenes.push_back(std::make_unique<Scene>());
  Color side = Color::WHITE;
  for (const std::string& text : moves) {
    Scene& current = *scenes.back();
    current.validateMoves(side);
    Move* move = find(current.getMoves(side), text);
    ASSERT_NE(move, nullptr) << text;
    if (scenes.size() > recordFrom) pgn.addMove(current.getBoard(), *move);
    scenes.push_back(current.successor(*move));
    side = Varnek::opposite(side);
  }
}

TEST(PgnWriterTest, FinishedGameReadBackFromTheFile) {
  std::string path = makeTempDirectory() + "/games.pgn";
  PgnWriter pgn(Color::WHITE, path);
  playOpening(pgn, {"e2e4", "e7e5", "g1f3"});
  pgn.finish("1-0");
  EXPECT_EQ(readFile(path),
            tags(kEngine, "opponent") + "[Result \"1-0\"]\n\n1.Pe2e4 Pe7e5 2.Ng1f3  1-0\n\n");
  // Nothing recorded since: a second finish writes nothing.
  pgn.finish("*");
  // Moves after a finish start a new move text from 1, written without the six tags.
  playOpening(pgn, {"d2d4"});
  pgn.finish("1/2-1/2");
  EXPECT_EQ(readFile(path), tags(kEngine, "opponent") +
                                "[Result \"1-0\"]\n\n1.Pe2e4 Pe7e5 2.Ng1f3  1-0\n\n"
                                "[Result \"1/2-1/2\"]\n\n1.Pd2d4  1/2-1/2\n\n");
}

TEST(PgnWriterTest, GameWithoutMovesIsItsTagsAndAnEmptyLine) {
  std::string path = makeTempDirectory() + "/games.pgn";
  PgnWriter pgn(Color::BLACK, path);
  pgn.finish("*");
  // The engine plays Black, so the names change places.
  EXPECT_EQ(readFile(path), tags("opponent", kEngine) + "\n");
}

TEST(PgnWriterTest, MoveForms) {
  PgnWriter pgn(Color::WHITE, std::nullopt);
  auto castling = scene("Ke1 Ra1 Rh1", "Ke8 Ra8 Rh8");
  auto captures = scene("Ke1 Pg7 Pe5", "Ke8 Nh8 Pd7");
  Move* shortWhite = find(castling->getMoves(Color::WHITE), "e1g1");
  Move* longBlack = find(castling->getMoves(Color::BLACK), "e8c8");
  Move* promotion = find(captures->getMoves(Color::WHITE), "g7h8q");
  ASSERT_TRUE(shortWhite && longBlack && promotion);
  // Castling has no letter and no squares, whichever side castles.
  pgn.addMove(castling->getBoard(), *shortWhite);
  pgn.addMove(castling->getBoard(), *longBlack);
  pgn.addMove(captures->getBoard(), *promotion);
  auto passant = captures->successor(*find(captures->getMoves(Color::BLACK), "d7d5"));
  Move* enPassant = find(passant->getMoves(Color::WHITE), "e5d6");
  ASSERT_TRUE(enPassant);
  // Only a piece on the destination makes a capture "x": en passant carries none.
  pgn.addMove(passant->getBoard(), *enPassant);
  EXPECT_EQ(pgn.getMoveText(), "1.O-O O-O-O 2.Pg7xh8=Q Pe5d6 ");
}

TEST(PgnWriterTest, FirstMoveCountsAsWhitesWhoeverMoves) {
  PgnWriter pgn(Color::WHITE, std::nullopt);
  auto blackToMove = scene("Ke1", "Ke8 Pa7");
  pgn.addMove(blackToMove->getBoard(), *find(blackToMove->getMoves(Color::BLACK), "a7a6"));
  EXPECT_EQ(pgn.getMoveText(), "1.Pa7a6 ");
}

TEST(PgnWriterTest, WithoutFileNameNothingIsWritten) {
  std::string directory = makeTempDirectory();
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  {
    PgnWriter pgn(Color::WHITE, std::nullopt);
    playOpening(pgn, {"e2e4"});
    pgn.finish("1-0");
    pgn.finish("0-1");
    playOpening(pgn, {"e2e4"});
  }
  PgnWriter::runPendingCleanups();
  std::filesystem::current_path(old);
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST(PgnWriterTest, ReplacingWriterContinuesTheGameUnderItsOwnTags) {
  std::string path = makeTempDirectory() + "/games.pgn";
  auto replaced = std::make_unique<PgnWriter>(Color::BLACK, path);
  playOpening(*replaced, {"g1f3"});
  PgnWriter writer(Color::WHITE, path);
  writer.takeMovesFrom(*replaced);
  // The replaced writer is left with nothing to write, tags included.
  PgnWriter::discard(std::move(replaced));
  PgnWriter::runPendingCleanups();
  EXPECT_FALSE(std::filesystem::exists(path));
  // The numbering goes on from the moves taken over: the next move is Black's.
  playOpening(writer, {"g1f3", "g8f6"}, 1);
  writer.finish("*");
  EXPECT_EQ(readFile(path), tags(kEngine, "opponent") + "[Result \"*\"]\n\n1.Ng1f3 Ng8f6  *\n\n");

  // A writer whose moves are written already hands nothing over.
  PgnWriter finished(Color::WHITE, std::nullopt);
  playOpening(finished, {"e2e4"});
  finished.finish("1-0");
  PgnWriter next(Color::BLACK, std::nullopt);
  next.takeMovesFrom(finished);
  EXPECT_EQ(next.getMoveText(), "");
}

TEST(PgnWriterTest, TakenBackMovesLeaveTheMoveTextAndItsNumbering) {
  std::string path = makeTempDirectory() + "/games.pgn";
  PgnWriter pgn(Color::WHITE, path);
  playOpening(pgn, {"e2e4", "e7e5", "g1f3"});
  pgn.takeBack(1);
  EXPECT_EQ(pgn.getMoveText(), "1.Pe2e4 Pe7e5 ");
  playOpening(pgn, {"e2e4", "e7e5", "b1c3"}, 2);
  EXPECT_EQ(pgn.getMoveText(), "1.Pe2e4 Pe7e5 2.Nb1c3 ");
  // Back to White's move: the next move is Black's first.
  pgn.takeBack(2);
  playOpening(pgn, {"e2e4", "d7d5"}, 1);
  EXPECT_EQ(pgn.getMoveText(), "1.Pe2e4 Pd7d5 ");
  // More than it holds takes back all; the next move is White's first again.
  pgn.takeBack(5);
  EXPECT_EQ(pgn.getMoveText(), "");
  playOpening(pgn, {"d2d4"});
  pgn.finish("*");
  // Moves already written stay written.
  pgn.takeBack(1);
  pgn.finish("?");
  EXPECT_EQ(readFile(path), tags(kEngine, "opponent") + "[Result \"*\"]\n\n1.Pd2d4  *\n\n");

  // A replacing writer continues a game whose moves were all taken back: one record, its tags.
  auto emptied = std::make_unique<PgnWriter>(Color::BLACK, path);
  playOpening(*emptied, {"e2e4"});
  emptied->takeBack(1);
  PgnWriter next(Color::WHITE, path);
  next.takeMovesFrom(*emptied);
  PgnWriter::discard(std::move(emptied));
  PgnWriter::runPendingCleanups();
  next.finish("*");
  EXPECT_EQ(readFile(path), tags(kEngine, "opponent") + "[Result \"*\"]\n\n1.Pd2d4  *\n\n" +
                                tags(kEngine, "opponent") + "\n");
}

TEST(PgnWriterTest, FileThatCannotBeOpenedFailsOnFinishButNotInACleanUp) {
  std::string path = makeTempDirectory() + "/missing/games.pgn";
  {
    PgnWriter failing(Color::WHITE, path);
    EXPECT_THROW(failing.finish("1-0"), Varnek::Failure);
    // Dropped still holding its game, it is handed to the clean-up, which fails silently.
  }
  PgnWriter::discard(std::make_unique<PgnWriter>(Color::WHITE, path));
  EXPECT_NO_THROW(PgnWriter::runPendingCleanups());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PgnWriterTest, DiscardedWritersWriteTheirGamesWithAQuestionMark) {
  std::string path = makeTempDirectory() + "/games.pgn";
  auto explicitlyDiscarded = std::make_unique<PgnWriter>(Color::WHITE, path);
  playOpening(*explicitlyDiscarded, {"e2e4"});
  PgnWriter::discard(std::move(explicitlyDiscarded));
  {
    // Dropped by its owner, as when a failure unwinds a game.
    PgnWriter dropped(Color::BLACK, path);
    playOpening(dropped, {"d2d4", "d7d5"});
  }
  {
    // Finished and nothing recorded since: nothing left to write.
    PgnWriter finished(Color::WHITE, path);
    finished.finish("1-0");
  }
  // The clean-ups are pending, not done, until something runs them.
  EXPECT_EQ(readFile(path), tags(kEngine, "opponent") + "\n");
  CleanupThread().start();
  CleanupThread::waitForAll();
  EXPECT_EQ(readFile(path), tags(kEngine, "opponent") + "\n" + tags(kEngine, "opponent") +
                                "[Result \"?\"]\n\n1.Pe2e4  ?\n\n" + tags("opponent", kEngine) +
                                "[Result \"?\"]\n\n1.Pd2d4 Pd7d5  ?\n\n");
  // Each clean-up runs once.
  std::string cleanedUp = readFile(path);
  PgnWriter::runPendingCleanups();
  EXPECT_EQ(readFile(path), cleanedUp);
}

}  // namespace
