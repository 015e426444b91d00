/*
 * Accumulates one candidate's score: the constructor takes the first contribution and addValue
 * adds the rest, each updating the positive and negative counters and appending a "name=>number"
 * reason. toText renders the move, total, counts and reasons.
 */
#include "brain/MoveChoice.h"

#include <iostream>

#include "brain/NumberText.h"
#include "scene/Check.h"
#include "scene/Move.h"

MoveChoice::MoveChoice(Move* move, std::optional<double> value, const std::string& name)
    : move_(move), value_(value) {
  CHECK(move_);
  countSign(value);
  addReason(name, value);
}

void MoveChoice::addValue(double delta, const std::string& name) {
  // A candidate built without a value cannot take further contributions.
  CHECK(value_);
  *value_ += delta;
  countSign(delta);
  addReason(name, delta);
}

std::string MoveChoice::toText() const {
  std::string text = move_->toString() + ", value: " + Varnek::numberText(value_) +
                     " (# inc: " + std::to_string(increments_) +
                     ", # dec: " + std::to_string(decrements_) + ")\nChosen by: ";
  // Every reason, the last included, is followed by ", " before the final line end.
  for (const std::string& reason : chosenBy_) text += reason + ", ";
  return text + "\n";
}

void MoveChoice::print() const { std::cout << toText() << std::flush; }

void MoveChoice::countSign(std::optional<double> contribution) {
  // Zero and NaN count neither way.
  if (!contribution) return;
  if (*contribution > 0) ++increments_;
  if (*contribution < 0) ++decrements_;
}

void MoveChoice::addReason(const std::string& name, std::optional<double> contribution) {
  chosenBy_.push_back(name + "=>" + Varnek::numberText(contribution));
}
