// Practice over weeks: the level a player stopped at is kept beside the session file, a new
// program offers to continue there, the summaries let the player leave, and the menu says what
// was answered today.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

constexpr const char* PROGRESS = "quarlo_65_temporal_order_progress.txt";

class ProgressTest : public ::testing::Test {
 protected:
  void TearDown() override { drain_events(); }
  std::unique_ptr<Game> program(std::unique_ptr<LevelContent> content = nullptr) {
    return std::make_unique<Game>(test_options(dir.path(), 1440, 900, std::move(content)));
  }
  // From the level's study screen to its summary, every answer right.
  static void play_level(Game& game) {
    while (game.level_study_active()) {
      game._advance_study();
    }
    const GameState before = game.state;
    ASSERT_EQ(before, GameState::PLAYING);
    while (game.state == GameState::PLAYING || game.state == GameState::FEEDBACK) {
      if (game.state == GameState::PLAYING) {
        game.study_phase = false;
        game._handle_choice(correct_option(game));
      }
      run_frame(game, false);
    }
  }
  static void key(Game& game, SDL_Keycode code) {
    push_key(code);
    run_frame(game, false);
  }
  std::string progress() const { return read_file(dir.path() / PROGRESS); }
  int level_shown(const Game& game) const { return game.level_manager->get_level_info().level; }

  TempDir dir;
};

TEST_F(ProgressTest, ALevelFinishedIsContinuedByTheNextProgramFromTheNextLevel) {
  {
    const auto first = program();
    EXPECT_FALSE(first->continuing.offered()) << "nothing kept yet";
    key(*first, SDLK_c);
    EXPECT_EQ(first->state, GameState::MENU) << "C does nothing without a kept level";
    key(*first, SDLK_SPACE);
    ASSERT_NO_FATAL_FAILURE(play_level(*first));
    ASSERT_EQ(first->state, GameState::LEVEL_COMPLETE);
    EXPECT_EQ(first->summary_lines.at(1), "1 / 20 단계") << "below the score";
    EXPECT_EQ(progress(), "quarlo_65_temporal_order progress 1\ncontinue_level=2\n");
    key(*first, SDLK_ESCAPE);
    EXPECT_EQ(first->state, GameState::MENU) << "Escape leaves the level summary";
    EXPECT_FALSE(first->session_active);
  }
  {
    const auto second = program();
    ASSERT_EQ(second->continuing.level(), 2);
    EXPECT_EQ(second->continuing.label(second->language_manager), "C: 이어서 하기 (2단계부터)");
    key(*second, SDLK_c);
    ASSERT_EQ(second->state, GameState::PLAYING);
    EXPECT_TRUE(second->level_study_active()) << "at the level's study screen";
    EXPECT_EQ(level_shown(*second), 2);
    EXPECT_EQ(second->total_trials, 0);
    EXPECT_TRUE(second->session_active) << "a session of its own";
    // Left during level 2: the next program continues at the start of level 2 again.
    key(*second, SDLK_ESCAPE);
    EXPECT_EQ(progress(), "quarlo_65_temporal_order progress 1\ncontinue_level=2\n");
    key(*second, SDLK_SPACE);
    EXPECT_EQ(level_shown(*second), 2) << "Space continues too";
    key(*second, SDLK_ESCAPE);
    key(*second, SDLK_n);
    EXPECT_EQ(level_shown(*second), 1) << "N starts again from level 1";
    key(*second, SDLK_ESCAPE);
  }
  const std::vector<std::string> lines =
      session_lines(dir.path() / "quarlo_65_temporal_order_sessions.csv");
  ASSERT_EQ(lines.size(), 5u) << "the header and one row per session";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = split_fields(lines[i]);
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[1], "stopped");
  }
  EXPECT_EQ(split_fields(lines[1])[6], "1") << "levels_cleared: level 1 was finished";
  EXPECT_EQ(split_fields(lines[2])[6], "0") << "left during level 2";
  EXPECT_EQ(split_fields(lines[1])[7], "4") << "level 1's four answers";
}

TEST_F(ProgressTest, EscapeOnTheGameSummaryGoesToTheMenuAndTheFinishedGameKeepsNoLevel) {
  const auto game = program(std::make_unique<FakeContent>(
      std::vector<FakeLevel>{{{}, {make_trial("q", 2, 0), make_trial("r", 2, 0)}}}, 2));
  key(*game, SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(play_level(*game));
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(game->continuing.level(), 2);
  key(*game, SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(play_level(*game));
  ASSERT_EQ(game->state, GameState::GAME_COMPLETE);
  EXPECT_EQ(progress(), "quarlo_65_temporal_order progress 1\n") << "nothing left to continue";
  EXPECT_FALSE(game->continuing.offered());
  key(*game, SDLK_ESCAPE);
  EXPECT_EQ(game->state, GameState::MENU);
  const std::vector<std::string> lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 2u) << "the completed row alone: Escape writes no second";
  EXPECT_EQ(split_fields(lines[1])[1], "completed");
}

TEST_F(ProgressTest, ADamagedOrUnwritableProgressFileNeverStopsTheGame) {
  for (const char* text : {"", "junk", "quarlo_65_temporal_order progress 1\ncontinue_level=1\n",
                           "quarlo_65_temporal_order progress 1\ncontinue_level=44\n"}) {
    write_file(dir.path() / PROGRESS, text);
    const auto game = program();
    EXPECT_FALSE(game->continuing.offered()) << text;
    EXPECT_EQ(game->continuing.label(game->language_manager), "") << text;
    key(*game, SDLK_c);
    EXPECT_EQ(game->state, GameState::MENU) << text;
  }
  // A directory where the file belongs: the write fails, the level stays offered for this run.
  std::filesystem::remove(dir.path() / PROGRESS);
  std::filesystem::create_directory(dir.path() / PROGRESS);
  const auto game = program();
  key(*game, SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(play_level(*game));
  EXPECT_EQ(game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(game->continuing.level(), 2);
  key(*game, SDLK_SPACE);
  EXPECT_EQ(level_shown(*game), 2) << "the game goes on";
}

TEST_F(ProgressTest, TheMenuSaysWhatWasAnsweredTodayAndNothingWithoutAnswers) {
  // The test clock reads 2023-11-14, 22:13.
  write_file(dir.path() / "quarlo_65_temporal_order_sessions.csv",
             session_header() + session_row("2023-11-13T10:00:00", 9, 0) +
                 session_row("2023-11-14T09:00:00", 0, 0, "stopped") +
                 session_row("2023-11-15T09:00:00", 5, 5));
  const auto game = program();
  EXPECT_EQ(game->records.today_line(), "")
      << "yesterday's answers, today's empty session, a row of a clock set ahead";
  key(*game, SDLK_SPACE);
  game->_advance_study();
  game->_handle_choice(correct_option(*game));
  run_until_state_changes(*game);
  game->_handle_choice((correct_option(*game) + 1) % static_cast<int>(game->option_rects.size()));
  key(*game, SDLK_ESCAPE);
  EXPECT_EQ(game->records.today_line(), "오늘 2문제 · 맞힌 비율 50%");
}

TEST_F(ProgressTest, APressOnTheMenuContinuesAndTheNewGameButtonStartsLevelOne) {
  if (IS_WEB_PLATFORM) {
    GTEST_SKIP() << "the browser's menu buttons are the host page's";
  }
  write_file(dir.path() / PROGRESS, "quarlo_65_temporal_order progress 1\ncontinue_level=12\n");
  enum class Where { continue_button, new_game_button, elsewhere };
  const struct {
    Where where;
    int level;
  } cases[] = {{Where::continue_button, 12}, {Where::new_game_button, 1}, {Where::elsewhere, 12}};
  for (const auto& c : cases) {
    const auto game = program();
    run_frame(*game);
    const std::vector<MenuButtonPlace> buttons = game->menu_buttons.places(*game->ui_renderer);
    ASSERT_EQ(buttons.size(), 5u);
    ASSERT_EQ(buttons[0].key, SDLK_c) << "the continue button heads the column";
    EXPECT_EQ(buttons[0].text, "C: 이어서 하기 (12단계부터)");
    ASSERT_EQ(buttons[1].key, SDLK_n) << "starting again stands beside it";
    EXPECT_EQ(buttons[1].text, "N: 1단계부터 새로 하기");
    EXPECT_EQ(buttons[1].rect.y, buttons[0].rect.y);
    const Rect button = buttons[0].rect;
    ASSERT_GT(button.width, 0);
    EXPECT_LT(button.bottom(), buttons[2].rect.y) << "above the other buttons";
    const Rect hit = c.where == Where::new_game_button ? buttons[1].rect : button;
    push_click(hit.centerx(), c.where == Where::elsewhere ? hit.bottom() + 200 : hit.centery());
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::PLAYING);
    EXPECT_EQ(level_shown(*game), c.level);
    key(*game, SDLK_ESCAPE);
  }
}

// The menu's keys with a level to continue from and without: without one they are the ones a
// game always had, N doing nothing.
TEST_F(ProgressTest, TheMenuKeysContinueOnlyWhereThereIsALevelToContinueFrom) {
  const struct {
    const char* file;
    SDL_Keycode key;
    std::optional<int> level;  // the level started; none: the menu stays
  } cases[] = {
      {"", SDLK_SPACE, 1},
      {"", SDLK_RETURN, 1},
      {"", SDLK_c, std::nullopt},
      {"", SDLK_n, std::nullopt},
      {"continue_level=7\n", SDLK_SPACE, 7},
      {"continue_level=7\n", SDLK_RETURN, 7},
      {"continue_level=7\n", SDLK_c, 7},
      {"continue_level=7\n", SDLK_n, 1},
  };
  for (const auto& c : cases) {
    write_file(dir.path() / PROGRESS,
               std::string("quarlo_65_temporal_order progress 1\n") + c.file);
    const auto game = program();
    key(*game, c.key);
    if (c.level) {
      ASSERT_EQ(game->state, GameState::PLAYING) << c.file << " " << c.key;
      EXPECT_EQ(level_shown(*game), *c.level) << c.file << " " << c.key;
      key(*game, SDLK_ESCAPE);
    } else {
      EXPECT_EQ(game->state, GameState::MENU) << c.key;
    }
  }
}

// The level to continue from is the furthest reached: a level summary below it keeps it.
TEST_F(ProgressTest, PlayingFromLevelOneAgainNeverLowersTheLevelToContinueFrom) {
  write_file(dir.path() / PROGRESS, "quarlo_65_temporal_order progress 1\ncontinue_level=7\n");
  const auto game = program();
  key(*game, SDLK_n);
  for (int step = 0; step < 100 && game->state != GameState::LEVEL_COMPLETE; ++step) {
    if (game->level_study_active()) {
      game->_advance_study();
    }
    game->study_phase = false;
    game->_handle_choice(correct_option(*game));
    run_until_state_changes(*game);
  }
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(level_shown(*game), 1);
  EXPECT_EQ(game->continuing.level(), 7);
  EXPECT_EQ(progress(), "quarlo_65_temporal_order progress 1\ncontinue_level=7\n");
}

}  // namespace
}  // namespace ramondi::testing
