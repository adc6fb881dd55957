// Continuing on its own, on a logger of its own: the kept level only rises until the game is
// finished, a place that refuses the file costs only the way back, and the level follows
// whichever player's files the logger holds now.
#include "engine/continuing.h"

#include <gtest/gtest.h>

#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi {
namespace {

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* FILE_NAME = "quarlo_65_temporal_order_progress.txt";
constexpr int LEVELS = 20;

class ContinuingTest : public ::testing::Test {
 protected:
  SessionLogger logger(const std::filesystem::path& dir) {
    return SessionLogger(
        GAME, dir, std::nullopt, [] { return LocalDateTime{}; }, env_);
  }
  std::string kept() const { return testing::read_file(dir_.path() / FILE_NAME); }

  testing::TempDir dir_;
  testing::FaultySessionEnv env_;
  SessionLogger log_ = logger(dir_.path());
  Continuing continuing_{log_};
};

TEST_F(ContinuingTest, TheKeptLevelOnlyRisesUntilTheGameIsFinished) {
  const struct {
    std::optional<int> keep;
    std::optional<int> level;
    bool offered;
  } steps[] = {
      {1, 1, false},                // level 1's summary: nothing worth offering yet
      {5, 5, true},  {3, 5, true},  // a game from level 1 again loses no way back
      {5, 5, true},  {6, 6, true}, {std::nullopt, std::nullopt, false},  // finished
      {2, 2, true},
  };
  for (const auto& step : steps) {
    continuing_.keep(step.keep);
    EXPECT_EQ(continuing_.level(), step.level) << step.keep.value_or(0);
    EXPECT_EQ(continuing_.offered(), step.offered) << step.keep.value_or(0);
    Continuing fresh(log_);
    fresh.read(LEVELS);
    EXPECT_EQ(fresh.level(), step.level) << "as the next start reads it";
  }
  EXPECT_EQ(continuing_.start_index(), 1);
  EXPECT_EQ(continuing_.label(LanguageManager()), "C: 이어서 하기 (2단계부터)");
}

TEST_F(ContinuingTest, APlaceThatRefusesTheFileCostsOnlyTheWayBack) {
  continuing_.keep(4);
  env_.fault = testing::FaultySessionEnv::Fault::full_disk;
  env_.faulty_dir = dir_.path();
  continuing_.keep(9);
  EXPECT_EQ(continuing_.level(), 9) << "kept for this run";
  EXPECT_EQ(kept(), "quarlo_65_temporal_order progress 1\ncontinue_level=4\n");
}

TEST_F(ContinuingTest, TheLevelFollowsWhicheverPlayersFilesTheLoggerHoldsNow) {
  continuing_.keep(7);
  const testing::TempDir other;
  log_ = logger(other.path());  // as the engine's player switch replaces its logger
  continuing_.read(LEVELS);
  EXPECT_EQ(continuing_.level(), std::nullopt) << "the other player's: none yet";
  continuing_.keep(3);
  EXPECT_EQ(testing::read_file(other.path() / FILE_NAME),
            "quarlo_65_temporal_order progress 1\ncontinue_level=3\n");
  EXPECT_EQ(kept(), "quarlo_65_temporal_order progress 1\ncontinue_level=7\n");
}

}  // namespace
}  // namespace ramondi
