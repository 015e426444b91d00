/*
 * Tests the book-learning term of the brain against opening-book rows that the book server fixture
 * inserts. The fixture builds a brain with default map weights and the book under test. It runs
 * the term on the initial scene's board and moves for one side and returns what the term printed
 * to standard output while it filled the candidates. Without a book the term prints and scores
 * nothing. With a book it prints its line and adds a candidate for each move of that side whose
 * row has a ratio.
 */
#include <gtest/gtest.h>

#include <optional>

#include "BookServer.h"
#include "SceneBuilder.h"
#include "brain/Brain.h"
#include "brain/BrainMap.h"
#include "brain/OpeningBook.h"

using book_server::kPassword;
using book_server::kUser;
using testing_support::find;

namespace {

// Board text of the initial scene, used as the position key of every inserted row.
const std::string kInitial = "RNBQKBNRPPPPPPPP________________________________pppppppprnbqkbnr";

class BookLearningTest : public book_server::BookTest {
 protected:
  // Runs the term for the side's moves of the initial scene; returns what it printed.
  std::string score(OpeningBook* book, Color color, Candidates& candidates) {
    Brain brain(BrainMode::COMBINED, map_, OpeningMode::NONE, book);
    testing::internal::CaptureStdout();
    brain.scoreBookLearning(initial_.getBoard(), color, initial_.getMoves(color), candidates);
    return testing::internal::GetCapturedStdout();
  }

  BrainMap map_{std::nullopt};
  // A default-constructed scene, whose board and moves the term is run on.
  Scene initial_;
};

TEST_F(BookLearningTest, WithoutBookPrintsAndScoresNothing) {
  Candidates candidates;
  EXPECT_EQ(score(nullptr, Color::WHITE, candidates), "");
  EXPECT_TRUE(candidates.empty());
}

TEST_F(BookLearningTest, EmptyBookPrintsItsLineOnly) {
  OpeningBook book(url(), kUser, kPassword);
  Candidates candidates;
  EXPECT_EQ(score(&book, Color::WHITE, candidates), "Algorithm_LearnWithBook\n");
  EXPECT_TRUE(candidates.empty());
}

TEST_F(BookLearningTest, AddsScaledBookValuesOfTheSide) {
  insertRow(kInitial, "e2e4", "W", 3, 0, 1);  // ratio 2
  insertRow(kInitial, "d2d4", "W", 0, 0, 2);  // ratio -1: average 0.5, scale 4
  insertRow(kInitial, "g1f3", "W", 9, 0, 0);  // no ratio
  insertRow(kInitial, "e7e5", "B", 0, 0, 1);  // Black's row: not White's business
  OpeningBook book(url(), kUser, kPassword);
  Candidates candidates;
  EXPECT_EQ(score(&book, Color::WHITE, candidates), "Algorithm_LearnWithBook\n");
  // g1f3 has no ratio and e7e5 is Black's, so only two of the four rows become candidates.
  ASSERT_EQ(candidates.size(), 2u);
  // Candidates follow the move list: the d-pawn comes before the e-pawn.
  EXPECT_EQ(Varnek::moveToText(*candidates[0].getMove(), true), "d2d4");
  // Each value is the row's ratio times the scale 4: d2d4's ratio -1 gives -4, and e2e4's ratio 2
  // gives 8.
  EXPECT_EQ(candidates[0].getValue(), -4.0);
  EXPECT_EQ(candidates[0].getChosenBy(), std::vector<std::string>{"f31=>-4.0"});
  EXPECT_EQ(Varnek::moveToText(*candidates[1].getMove(), true), "e2e4");
  EXPECT_EQ(candidates[1].getValue(), 8.0);
  EXPECT_EQ(candidates[1].getChosenBy(), std::vector<std::string>{"f31=>8.0"});
}

}  // namespace
