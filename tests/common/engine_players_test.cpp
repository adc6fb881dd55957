// Several people sharing one copy: the one who plays keeps their rows, settings and level to
// continue from in their own folder, and switching back gives the first player theirs again.
#include <gtest/gtest.h>

#include "player_data/player_roster.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";

class EnginePlayers : public ::testing::Test {
 protected:
  // SDL has one event queue for the whole process, so a key left unread by one test would reach
  // the next test's game.
  void TearDown() override { drain_events(); }
  // From the level's study screen to its summary, every answer right.
  static void play_level(Game& game) {
    while (game.level_study_active()) {
      game._advance_study();
    }
    ASSERT_EQ(game.state, GameState::PLAYING);
    // An answer puts the game in FEEDBACK, where the frames run its timer down; the loop ends once
    // a summary, or any other state, is reached.
    while (game.state == GameState::PLAYING || game.state == GameState::FEEDBACK) {
      if (game.state == GameState::PLAYING) {
        // A trial can open with its own study text showing; clearing the flag goes straight to the
        // question.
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

  TempDir dir;
};

TEST_F(EnginePlayers, EachPlayersRowsSettingsAndLevelComeFromAndGoToTheirOwnFolder) {
  PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
  roster.load();
  ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
  bool kept = false;
  // The number returned, 2, is also the name of the new player's folder, players/2. The two files
  // written there stand ready before the switch that reads them.
  ASSERT_EQ(roster.add("박철수", kept), 2);
  const fs::path second = dir.path() / "players" / "2";
  write_file(second / "quarlo_65_temporal_order_settings.txt",
             "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=on\n");
  write_file(second / "quarlo_65_temporal_order_progress.txt",
             "quarlo_65_temporal_order progress 1\ncontinue_level=5\n");

  Game game(test_options(dir.path()));
  if (game.state == GameState::CHOOSE_PLAYER) {
    key(game, SDLK_ESCAPE);  // the desktop's chooser, which keeps the one who played last
  }
  EXPECT_FALSE(game.settings_panel.choices.is_on(Setting::high_contrast)) << "the first player's";
  EXPECT_FALSE(game.continuing.offered());

  // The switch happens inside a running game, so settings, palette and kept level all have to
  // change together: high contrast goes from off to on, and the level to continue from becomes 5.
  game._take_player_files(roster.logger_for(2, game.local_clock));
  EXPECT_TRUE(game.settings_panel.choices.is_on(Setting::high_contrast));
  EXPECT_TRUE(game.settings_panel.choices.is_on(Setting::show_answer));
  EXPECT_EQ(&game.settings_panel.palette(), &palette_for(true)) << "applied at once";
  EXPECT_EQ(game.continuing.level(), 5);
  // C starts at level 5, and finishing it moves the kept level to 6, which the progress file shows
  // below.
  key(game, SDLK_c);
  ASSERT_NO_FATAL_FAILURE(play_level(game));
  // Leaving the summary ends the session and so completes its row; the header and that row make
  // two lines.
  key(game, SDLK_ESCAPE);
  ASSERT_EQ(game.state, GameState::MENU);
  EXPECT_EQ(session_lines(second / SESSIONS).size(), 2U) << "the header and the second's row";
  EXPECT_FALSE(fs::exists(dir.path() / SESSIONS)) << "nothing in the first player's file";
  EXPECT_EQ(read_file(second / "quarlo_65_temporal_order_progress.txt"),
            "quarlo_65_temporal_order progress 1\ncontinue_level=6\n");

  game._take_player_files(roster.logger_for(FIRST_PLAYER, game.local_clock));
  EXPECT_FALSE(game.settings_panel.choices.is_on(Setting::high_contrast));
  EXPECT_EQ(&game.settings_panel.palette(), &palette_for(false));
  EXPECT_FALSE(game.continuing.offered());
  // Nothing is offered to the first player, so Space starts an ordinary new game.
  key(game, SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(play_level(game));
  key(game, SDLK_ESCAPE);
  EXPECT_EQ(session_lines(dir.path() / SESSIONS).size(), 2U);
  EXPECT_EQ(session_lines(second / SESSIONS).size(), 2U) << "the second's rows unchanged";
  // Sound is flipped while the first player is the active one, so the second's file must keep its
  // sound=off.
  game.settings_panel.toggle(Setting::sound, *game.ui_renderer);
  EXPECT_EQ(read_file(second / "quarlo_65_temporal_order_settings.txt"),
            "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=on\n")
      << "a choice goes to the one who plays";
}

}  // namespace
}  // namespace ramondi::testing
