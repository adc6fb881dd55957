/*
 * Plays scripted levels from memory and wraps other content to count the games opened on it.
 * FakeContent keeps its position in current_level and trial_index: start_level loads the first
 * trial, next_trial steps through the rest, and next_level moves on without loading anything until
 * start_level is called again. CountingContent forwards to the content it owns and copies its
 * public fields back after calls that move it.
 */
#include "support/fake_content.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ramondi::testing {

Trial make_trial(const std::string& prompt, int option_count, int correct) {
  Trial trial;
  trial.prompt = prompt;
  for (int i = 0; i < option_count; ++i) {
    trial.options.push_back("option " + std::to_string(i));
  }
  trial.correct_index = correct;
  // A `correct` outside the options stays in correct_index but leaves the answer unset: 3 options
  // with correct 5 match no option.
  if (correct >= 0 && correct < option_count) {
    trial.answer = trial.options[static_cast<std::size_t>(correct)];
  }
  return trial;
}

FakeContent::FakeContent(std::vector<FakeLevel> levels_, int total_levels_)
    : levels(std::move(levels_)), total_levels(total_levels_) {
  if (levels.empty()) {
    throw std::invalid_argument("FakeContent needs a level");
  }
}

const FakeLevel& FakeContent::level() const {
  // With 2 levels, current_level 5 plays index 1. The constructor's refusal of an empty list keeps
  // the upper bound at 0 or more.
  const int index = std::clamp(current_level, 0, static_cast<int>(levels.size()) - 1);
  return levels[static_cast<std::size_t>(index)];
}

void FakeContent::start_level(int level_index) {
  ++starts;
  current_level = level_index;
  trial_index = 0;
  score = 0;
  // level() reads current_level, so that is set first. A level without trials makes at(0) throw.
  study_screens = level().study_screens;
  current_trial = level().trials.at(0);
}

const Trial& FakeContent::get_current_trial() const {
  return current_trial.value();
}

bool FakeContent::check_answer(int option_index) {
  const bool right = option_index == current_trial->correct_index;
  score += right ? 1 : 0;
  return right;
}

bool FakeContent::next_trial() {
  ++trial_index;
  if (trial_index < static_cast<int>(level().trials.size())) {
    current_trial = level().trials[static_cast<std::size_t>(trial_index)];
    return true;
  }
  // Past the last trial, current_trial keeps that last trial.
  return false;
}

LevelInfo FakeContent::get_level_info() const {
  return {current_level + 1, trial_index + 1, static_cast<int>(level().trials.size()), score};
}

bool FakeContent::is_last_level() const {
  return current_level >= total_levels - 1;
}

void FakeContent::next_level() {
  ++current_level;
}

int FakeContent::get_total_levels() const {
  return total_levels;
}

CountingContent::CountingContent(std::unique_ptr<LevelContent> inner) : inner_(std::move(inner)) {}

void CountingContent::start_level(int level_index) {
  // start_level(0) counts 1; next_level then start_level(1) leaves it at 1; a further
  // start_level(1) makes it 2.
  games_started += advanced_ ? 0 : 1;
  advanced_ = false;
  inner_->start_level(level_index);
  sync();
}

const Trial& CountingContent::get_current_trial() const {
  return inner_->get_current_trial();
}

bool CountingContent::check_answer(int option_index) {
  return inner_->check_answer(option_index);
}

bool CountingContent::next_trial() {
  const bool more = inner_->next_trial();
  sync();
  return more;
}

LevelInfo CountingContent::get_level_info() const {
  return inner_->get_level_info();
}

bool CountingContent::is_last_level() const {
  return inner_->is_last_level();
}

void CountingContent::next_level() {
  advanced_ = true;
  inner_->next_level();
  sync();
}

int CountingContent::get_total_levels() const {
  return inner_->get_total_levels();
}

void CountingContent::sync() {
  current_level = inner_->current_level;
  current_trial = inner_->current_trial;
  study_screens = inner_->study_screens;
}

}  // namespace ramondi::testing
