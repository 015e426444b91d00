#include "frontends/TestMode.h"

#include <iostream>

#include "brain/BrainMap.h"
#include "brain/OpeningBook.h"
#include "frontends/PgnWriter.h"
#include "frontends/StopSignals.h"
#include "scene/Check.h"
#include "scene/Scene.h"
#include "scene/Varnek.h"

TestMode::TestMode(std::optional<std::string> logFileName, BrainMode brainMode,
                   std::shared_ptr<const BrainMap> brainMap, std::optional<std::string> pgnFileName,
                   int verbosity, bool random, OpeningMode openingMode,
                   std::shared_ptr<OpeningBook> book)
    : IoMode(std::move(logFileName), std::move(pgnFileName), verbosity),
      brainMap_(std::move(brainMap)),
      scene_(std::make_shared<Scene>()),
      brain_(brainMode, *brainMap_, openingMode, book.get()),
      book_(std::move(book)) {
  brain_.setRandomEnabled(random);
}

TestMode::~TestMode() = default;

void TestMode::run() {
  PgnWriter pgn(Color::WHITE, pgnFileName_);
  int moveNumber = 0;
  while (true) {
    // A stop signal ends the game between moves, with every move so far and no result; the book
    // learns nothing from it.
    if (StopSignals::received() != 0) {
      pgn.finish("*");
      return;
    }
    if (sideToMove_ == Color::WHITE) ++moveNumber;
    std::cout << "Move #" << moveNumber << (sideToMove_ == Color::WHITE ? " WHITE" : " BLACK")
              << std::endl;
    scene_->validateMoves(sideToMove_);
    // Only the side to move was validated; the other side is judged on its generated list, and
    // a stalemate ends the game like a mate.
    if (scene_->hasNoMoves(Color::WHITE)) {
      std::cout << "White is check-mate" << std::endl;
      pgn.finish("0-1");
      if (book_) book_->commitResult(0, 0, 1);
      return;
    }
    if (scene_->hasNoMoves(Color::BLACK)) {
      std::cout << "Black is check-mate" << std::endl;
      pgn.finish("1-0");
      if (book_) book_->commitResult(1, 0, 0);
      return;
    }
    if (scene_->getPieces(Color::WHITE).size() <= 1 &&
        scene_->getPieces(Color::BLACK).size() <= 1) {
      std::cout << "Not enough objects to move around." << std::endl;
      pgn.finish("1/2-1/2");
      if (book_) book_->commitResult(0, 1, 0);
      return;
    }
    printBoard(scene_->getBoard());
    std::optional<MoveChoice> choice =
        brain_.chooseMove(moveNumber, history_, scene_.get(), sideToMove_);
    // The side to move has legal moves, so the brain always finds one.
    CHECK(choice);
    if (verbosity_ > 0) choice->print();
    // The brain may answer with an equal move of its own (a path step); the game plays the
    // list's move, which lives as long as the scene.
    Move* move = Varnek::listMove(scene_->getMoves(sideToMove_), *choice->getMove());
    CHECK(move);
    pgn.addMove(scene_->getBoard(), *move);
    history_.emplace_back(scene_, move);
    std::cout << "Will move: " << Varnek::moveToText(*move, false) << std::endl;
    if (book_) book_->remember(scene_->getBoard(), sideToMove_, *move);
    scene_ = scene_->successor(*move);
    sideToMove_ = Varnek::opposite(sideToMove_);
    // From here on the scene left is read only through the history (its pieces and the move
    // played); the successors cached in it would only make a long game's memory grow.
    history_.back().getScene()->releaseSuccessors();
  }
}
