#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

constexpr int kFeedbackFrames = IS_WEB_PLATFORM ? 60 : 72;

// A game of `total_levels` levels of one study screen and `trials` two-option trials whose right
// answer is option 0.
std::unique_ptr<FakeContent> small_content(int trials = 2, int total_levels = 2,
                                           bool with_study = true) {
  FakeLevel level;
  if (with_study) {
    level.study_screens.push_back({"title", {"1. a", "2. b"}, ""});
  }
  for (int i = 0; i < trials; ++i) {
    level.trials.push_back(make_trial("question " + std::to_string(i), 2, 0));
  }
  return std::make_unique<FakeContent>(std::vector<FakeLevel>{level}, total_levels);
}

class EngineStatesTest : public ::testing::Test {
 protected:
  void make(std::unique_ptr<LevelContent> content) {
    game = std::make_unique<Game>(test_options(dir.path(), 1440, 900, std::move(content)));
  }
  void TearDown() override { drain_events(); }
  // From the menu to the first question.
  void start_and_skip_study() {
    game->_start_new_game();
    while (game->level_study_active()) {
      game->_advance_study();
    }
  }
  // Runs frames until the feedback has ended.
  void finish_feedback() {
    while (game->state == GameState::FEEDBACK) {
      run_frame(*game, false);
    }
  }

  TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_F(EngineStatesTest, FeedbackLineIsDrawnForAllButTheLastFrameOfItsDuration) {
  make(small_content());
  start_and_skip_study();
  push_key(SDLK_SPACE);
  int frames_with_line = 0;
  int frame = 0;
  while (true) {
    ++frame;
    run_frame(*game, false);
    if (game->state != GameState::FEEDBACK) {
      break;
    }
    frames_with_line += game->feedback_timer > 0 ? 1 : 0;
  }
  EXPECT_EQ(frames_with_line, kFeedbackFrames - 1);
  EXPECT_EQ(frame, kFeedbackFrames) << "the next trial shows in the last frame";
  EXPECT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(game->level_manager->get_level_info().question, 2);
}

// The browser stops its frames while the game waits for input, so every frame that would change
// the screen must keep them going: a running feedback line, a queued event, an asked redraw.
TEST_F(EngineStatesTest, GameWaitsForInputOnlyOnAStillScreenWithoutTimerOrEvent) {
  make(small_content());
  run_frame(*game);
  EXPECT_TRUE(game->waits_for_input()) << "the menu, drawn";

  push_key(SDLK_RIGHT);
  EXPECT_FALSE(game->waits_for_input()) << "a key in the queue";
  run_frame(*game);
  EXPECT_TRUE(game->waits_for_input()) << "the key taken";

  game->redraw_needed = true;
  EXPECT_FALSE(game->waits_for_input()) << "a redraw asked for";
  run_frame(*game);
  EXPECT_TRUE(game->waits_for_input()) << "drawn again";

  start_and_skip_study();
  run_frame(*game);
  EXPECT_TRUE(game->waits_for_input()) << "a question";
  push_key(SDLK_SPACE);
  int frames = 0;
  int waiting_frames = 0;
  do {
    run_frame(*game);
    ++frames;
    waiting_frames += game->state == GameState::FEEDBACK && game->waits_for_input() ? 1 : 0;
  } while (game->state == GameState::FEEDBACK && frames < 1000);
  EXPECT_EQ(frames, kFeedbackFrames);
  EXPECT_EQ(waiting_frames, 0) << "the feedback line's frames";
  EXPECT_EQ(game->level_manager->get_level_info().question, 2);
  EXPECT_TRUE(game->waits_for_input()) << "the next question";
}

TEST_F(EngineStatesTest, RightAndWrongAnswersAreCountedAndShown) {
  make(small_content());
  start_and_skip_study();
  game->_handle_choice(0);
  EXPECT_EQ(game->feedback_text, "맞았습니다.");
  EXPECT_EQ(game->feedback_color, COLORS.SUCCESS);
  EXPECT_EQ(game->feedback_timer, kFeedbackFrames);
  EXPECT_TRUE(game->pending_advance);
  finish_feedback();
  game->_handle_choice(1);
  EXPECT_EQ(game->feedback_text, "일이 있었던 차례를 다시 떠올려 보세요.");
  EXPECT_EQ(game->feedback_color, COLORS.ERROR);
  EXPECT_EQ(game->total_trials, 2);
  EXPECT_EQ(game->total_score, 1);
  EXPECT_EQ(game->session_logger.metrics.at("correct_actions"), 1);
  EXPECT_EQ(game->session_logger.metrics.at("wrong_actions"), 1);
  EXPECT_EQ(game->session_logger.metrics.at("score"), 1);
  finish_feedback();
  EXPECT_EQ(game->state, GameState::LEVEL_COMPLETE) << "a wrong answer moves on as a right one";
  EXPECT_EQ(game->summary_lines, (std::vector<std::string>{"이번 단계 점수 1 / 2", "1 / 2 단계"}));
}

TEST_F(EngineStatesTest, LevelSummaryCountsThreeOfFourAndSaysHowFarTheGameIs) {
  make(small_content(4));
  start_and_skip_study();
  for (int answer : {0, 0, 1, 0}) {
    game->_handle_choice(answer);
    finish_feedback();
  }
  EXPECT_EQ(game->summary_lines, (std::vector<std::string>{"이번 단계 점수 3 / 4", "1 / 2 단계"}));
}

TEST_F(EngineStatesTest, ChoicesOutsideAnsweringOrOutOfRangeCountNothing) {
  make(small_content());
  game->_handle_choice(0);  // menu
  game->_start_new_game();
  game->_handle_choice(0);  // study screen
  game->_advance_study();
  game->_handle_choice(2);  // equal to the number of options
  game->_handle_choice(-1);
  EXPECT_EQ(game->total_trials, 0);
  EXPECT_EQ(game->state, GameState::PLAYING);
  game->_handle_choice(1);
  game->_handle_choice(0);  // during the feedback
  EXPECT_EQ(game->total_trials, 1);
}

TEST_F(EngineStatesTest, EscapeDuringFeedbackWritesTheAnswerAndClearsTheLine) {
  make(small_content());
  start_and_skip_study();
  push_key(SDLK_SPACE);
  run_frame(*game);
  ASSERT_EQ(game->state, GameState::FEEDBACK);
  push_key(SDLK_ESCAPE);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->feedback_timer, 0);
  EXPECT_TRUE(game->feedback_text.empty());
  const std::vector<std::string> lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> row = split_fields(lines[1]);
  EXPECT_EQ(row[1], "stopped");
  EXPECT_EQ(row[7], "1");   // correct_actions
  EXPECT_EQ(row[11], "1");  // score

  push_key(SDLK_SPACE);
  run_frame(*game);
  EXPECT_EQ(game->total_score, 0);
  EXPECT_EQ(game->total_trials, 0);
  EXPECT_EQ(game->feedback_timer, 0);
  EXPECT_TRUE(game->session_active);
}

TEST_F(EngineStatesTest, LastLevelCompletesTheSessionOnce) {
  make(small_content(1, 2));
  start_and_skip_study();
  game->_handle_choice(0);
  finish_feedback();
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  game->_go_next_level();
  EXPECT_TRUE(game->level_study_active()) << "the next level opens with its study screen";
  game->_advance_study();
  game->_handle_choice(1);
  finish_feedback();
  EXPECT_EQ(game->state, GameState::GAME_COMPLETE);
  EXPECT_FALSE(game->session_active);
  push_key(SDLK_RETURN);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::MENU);
  const std::vector<std::string> lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<std::string> row = split_fields(lines[1]);
  EXPECT_EQ(row[1], "completed");
  // levels_cleared: both levels of the short game had their last answer.
  EXPECT_EQ((std::vector<std::string>{row[6], row[7], row[8], row[9], row[10], row[11]}),
            (std::vector<std::string>{"2", "1", "1", "0", "0", "1"}));

  game->_start_new_game();
  EXPECT_TRUE(game->session_active);
  EXPECT_EQ(game->session_logger.metrics.at("correct_actions"), 0);
}

TEST_F(EngineStatesTest, LevelWithoutStudyScreenOpensWithItsFirstTrial) {
  make(small_content(2, 2, false));
  game->_start_new_game();
  EXPECT_FALSE(game->level_study_active());
  EXPECT_EQ(game->option_rects.size(), 2u);
  push_key(SDLK_SPACE);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::FEEDBACK);
}

TEST_F(EngineStatesTest, StudyTextOpensTheTrialWithItsPanel) {
  FakeLevel level{{}, {make_trial("q", 2, 1)}};
  level.trials[0].study_text = "remember this";
  make(std::make_unique<FakeContent>(std::vector<FakeLevel>{level}));
  game->_start_new_game();
  EXPECT_TRUE(game->study_phase);
  push_key(SDLK_DOWN);
  push_key(SDLK_SPACE);
  run_frame(*game);
  EXPECT_FALSE(game->study_phase);
  EXPECT_EQ(game->keyboard_focus_index, 0) << "arrows do nothing while the panel shows";
  EXPECT_EQ(game->state, GameState::PLAYING);
  push_click(720, game->option_rects[1].centery());
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::FEEDBACK);
  EXPECT_EQ(game->total_score, 1);
}

TEST_F(EngineStatesTest, TrialWithoutOptionsWaitsForEscape) {
  make(std::make_unique<FakeContent>(std::vector<FakeLevel>{{{}, {make_trial("q", 0)}}}));
  game->_start_new_game();
  for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_DOWN}) {
    push_key(key);
  }
  push_click(720, 500);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(game->total_trials, 0);
  push_key(SDLK_ESCAPE);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::MENU);
}

TEST_F(EngineStatesTest, ASessionWithNoDirectoryForItsFileStillPlaysAndItsRowWaits) {
  write_file(dir.path() / "not-a-directory", "x");
  auto content = small_content();
  FakeContent* fake = content.get();
  game = std::make_unique<Game>(
      test_options(dir.path() / "not-a-directory" / "logs", 1440, 900, std::move(content)));
  game->_start_new_game();
  EXPECT_TRUE(game->session_active);
  EXPECT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(fake->starts, 1);
  game->_leave_game();
  EXPECT_FALSE(game->session_active);
  EXPECT_EQ(game->session_logger.unwritten_rows.size(), 1u);
}

TEST_F(EngineStatesTest, FinishWithoutSessionWritesNothing) {
  make(small_content());
  game->_finish_session("stopped");
  EXPECT_FALSE(std::filesystem::exists(game->session_logger.file_path()));
}

}  // namespace
}  // namespace ramondi::testing
