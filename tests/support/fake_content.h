// A small content module for the engine's tests, able to make what this game's content never
// does: study texts, pictures, levels without study screens, any number of options.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/content_contract.h"

namespace ramondi::testing {

struct FakeLevel {
  std::vector<StudyScreen> study_screens;
  std::vector<Trial> trials;
};

// A trial with `option_count` options "option 0", "option 1", ... and the right one at `correct`.
Trial make_trial(const std::string& prompt, int option_count, int correct = 0);

class FakeContent : public LevelContent {
 public:
  // Level i plays levels[min(i, size − 1)]; `total_levels` levels make a game.
  explicit FakeContent(std::vector<FakeLevel> levels, int total_levels = 2);

  std::vector<FakeLevel> levels;
  int total_levels;
  int trial_index = 0;
  int score = 0;
  int starts = 0;

  void start_level(int level_index) override;
  const Trial& get_current_trial() const override;
  bool check_answer(int option_index) override;
  bool next_trial() override;
  LevelInfo get_level_info() const override;
  bool is_last_level() const override;
  void next_level() override;
  int get_total_levels() const override;

 private:
  const FakeLevel& level() const;
};

// Any content, with the games it was asked to open counted: a game opens at every level start
// that does not follow next_level (level 1, or a continued level).
class CountingContent : public LevelContent {
 public:
  explicit CountingContent(std::unique_ptr<LevelContent> inner);
  int games_started = 0;

  void start_level(int level_index) override;
  const Trial& get_current_trial() const override;
  bool check_answer(int option_index) override;
  bool next_trial() override;
  LevelInfo get_level_info() const override;
  bool is_last_level() const override;
  void next_level() override;
  int get_total_levels() const override;

 private:
  // The contract's public fields mirror the inner content's after every change.
  void sync();
  std::unique_ptr<LevelContent> inner_;
  bool advanced_ = false;  // next_level was called since the last level start
};

}  // namespace ramondi::testing
