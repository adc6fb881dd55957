// Choosing who plays when several people share one copy: the chooser opens in the settings of
// the one who played last, keys, presses and pages choose, the menu names who plays and offers
// to switch, and each one's rows go to their own file. A copy nobody shares shows none of it.
#include <gtest/gtest.h>

#include "engine/read_aloud.h"
#include "player_data/player_roster.h"
#include "support/engine_fixture.h"
#include "support/files.h"
#include "support/recording_voice.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

// Runs a whole Game over a temporary directory and checks its state, its menu lines and the rows
// it leaves on disk. The roster and settings are written first, because the Game takes its opening
// screen and settings from them. Keys then go through the SDL queue and a frame, while presses go
// straight to the pointer handler. Player 1's files lie in the directory itself, those of the
// others under players and their number, so the path of a row tells whose it is.
constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";
constexpr const char* SETTINGS = "quarlo_65_temporal_order_settings.txt";
constexpr const char* ANSWERS = "quarlo_65_temporal_order_answers.csv";

class PlayerChooser : public ::testing::Test {
 protected:
  // The SDL queue belongs to the process and outlives the fixture, so events left in it would
  // reach the next test's Game.
  void TearDown() override { drain_events(); }
  // 김영희 (the first), 박철수 and 이순자, who played last with high contrast on.
  void make_three() {
    // This roster is gone before a Game is built, so the names and the last choice reach the Game
    // through the disk alone. A failed ASSERT in here leaves just this function, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
    roster.load();
    ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
    bool kept = false;
    ASSERT_EQ(roster.add("박철수", kept), 2);
    ASSERT_EQ(roster.add("이순자", kept), 3);
    ASSERT_TRUE(roster.chosen(3));
    // Player 3 alone gets a settings file, and its high contrast shows whose settings are in
    // force.
    write_file(dir.path() / "players" / "3" / SETTINGS,
               "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=off\n");
  }
  std::unique_ptr<Game> program(int width = 1440, int height = 900) {
    return std::make_unique<Game>(test_options(dir.path(), width, height));
  }
  static void key(Game& game, SDL_Keycode code) {
    push_key(code);
    run_frame(game, false);
  }
  // No frame runs here, so a test that reads the menu's lines after a press calls run_frame first.
  static void press(Game& game, Rect rect) {
    game._pointer_pressed({rect.centerx(), rect.centery()});
  }
  // Starts from the menu and ends there again. The study steps are run through without waiting,
  // one choice is answered correctly, and Escape closes the session, so a call yields one session
  // row and one answer row, saved or still waiting.
  static void play_one_answer_and_leave(Game& game) {
    key(game, SDLK_SPACE);
    while (game.level_study_active()) {
      game._advance_study();
    }
    game.study_phase = false;
    game._handle_choice(correct_option(game));
    key(game, SDLK_ESCAPE);
  }

  TempDir dir;
};

TEST_F(PlayerChooser, ACopyNobodySharesOpensOnTheMenuWithNothingNew) {
  const auto game = program();
  EXPECT_EQ(game->state, GameState::MENU);
  key(*game, SDLK_p);
  EXPECT_EQ(game->state, GameState::MENU);
  for (const MenuButtonPlace& button : game->menu_buttons.places(*game->ui_renderer)) {
    EXPECT_NE(button.key, SDLK_p);
  }
  run_frame(*game);
  EXPECT_EQ(game->ui_renderer->menu_player_line, "");
  EXPECT_FALSE(fs::exists(dir.path() / "quarlo_65_temporal_order_players.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "players"));
}

TEST_F(PlayerChooser, TheChooserOpensInTheLastPlayersSettingsAndTheChosenPlaysInTheirOwnFiles) {
  ASSERT_NO_FATAL_FAILURE(make_three());
  const auto game = program();
  ASSERT_EQ(game->state, GameState::CHOOSE_PLAYER);
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::high_contrast))
      << "the one who played last";
  EXPECT_EQ(game->player_screens.chooser_view().title, "어느 분이 하시겠어요?");
  // The digit is the place on the page, not the player's number. The last one chosen stands first
  // and those not chosen yet follow by number, here 3, 1, 2, so key 3 below picks 박철수, who is
  // player 2 and writes under players/2.
  EXPECT_EQ(game->player_screens.chooser_view().names,
            (std::vector<std::string>{"1  이순자", "2  김영희", "3  박철수"}));
  run_frame(*game);

  key(*game, SDLK_3);
  ASSERT_EQ(game->state, GameState::MENU);
  EXPECT_FALSE(game->settings_panel.choices.is_on(Setting::high_contrast)) << "박철수's own";
  run_frame(*game);
  EXPECT_EQ(game->ui_renderer->menu_player_line, "박철수 님");
  play_one_answer_and_leave(*game);
  EXPECT_EQ(session_lines(dir.path() / "players" / "2" / SESSIONS).size(), 2U);
  EXPECT_FALSE(fs::exists(dir.path() / SESSIONS));

  // The menu's button, then a press on the first player's button.
  const auto buttons = game->menu_buttons.places(*game->ui_renderer);
  const auto to_chooser = std::find_if(buttons.begin(), buttons.end(),
                                       [](const MenuButtonPlace& b) { return b.key == SDLK_p; });
  ASSERT_NE(to_chooser, buttons.end());
  EXPECT_EQ(to_chooser->text, "P: 다른 분으로 바꾸기");
  press(*game, to_chooser->rect);
  ASSERT_EQ(game->state, GameState::CHOOSE_PLAYER);
  EXPECT_EQ(game->player_screens.chooser_view().names[0], "1  박철수")
      << "the one who played last first";
  // A choice moves its player to the front: after 이순자 and then 박철수 the order is 박철수, 이순자, 김영희, and
  // the third button is 김영희's.
  const std::vector<Rect> rects = chooser_button_rects(game->metrics, 3);
  press(*game, rects[2]);
  ASSERT_EQ(game->state, GameState::MENU);
  run_frame(*game);
  EXPECT_EQ(game->ui_renderer->menu_player_line, "김영희 님");
  play_one_answer_and_leave(*game);
  EXPECT_EQ(session_lines(dir.path() / SESSIONS).size(), 2U) << "the first player's own file";
  EXPECT_EQ(session_lines(dir.path() / "players" / "2" / SESSIONS).size(), 2U);

  // Arrows and Space; Escape keeps the one who plays.
  key(*game, SDLK_p);
  // 김영희 has just played and stands first, where the selection begins, so one step down lands on
  // 박철수.
  key(*game, SDLK_DOWN);
  key(*game, SDLK_SPACE);
  run_frame(*game);
  EXPECT_EQ(game->ui_renderer->menu_player_line, "박철수 님");
  key(*game, SDLK_p);
  key(*game, SDLK_ESCAPE);
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->player_screens.turns().current(), 2);
}

TEST_F(PlayerChooser, WithReadAloudOnForTheOneWhoPlayedLastTheChooserReadsTheNames) {
  ASSERT_NO_FATAL_FAILURE(make_three());
  // Replaces the settings from make_three, and has to do so before the Game is built.
  write_file(dir.path() / "players" / "3" / SETTINGS,
             "high_contrast=off\nsound=off\nread_aloud=on\nshow_answer=off\n");
  const auto game = program();
  run_frame(*game);
  const std::vector<std::string>& said = dynamic_cast<RecordingSpeech&>(*game->speech).said;
  // The last four are compared, so whatever was said before the title does not matter.
  EXPECT_EQ(
      std::vector<std::string>(said.end() - 4, said.end()),
      (std::vector<std::string>{"어느 분이 하시겠어요?", "1  이순자", "2  김영희", "3  박철수"}));
}

TEST_F(PlayerChooser, RowsStillUnsavedKeepTheirPlayerUntilTheyAreSaved) {
  ASSERT_NO_FATAL_FAILURE(make_three());
  const fs::path third = dir.path() / "players" / "3" / "quarlo_65_temporal_order_sessions.csv";
  // A directory under the file's name cannot be opened for writing, so the row stays in
  // unwritten_rows.
  fs::create_directories(third);  // takes no row
  const auto game = program();
  key(*game, SDLK_ESCAPE);  // 이순자, who played last
  play_one_answer_and_leave(*game);
  ASSERT_EQ(game->session_logger.unwritten_rows.size(), 1U);
  key(*game, SDLK_p);
  // Place 2 is 김영희, but the switch is refused while a row waits: the chooser closes to the menu
  // and player 3 stays.
  key(*game, SDLK_2);
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->player_screens.turns().current(), 3) << "the row belongs in 이순자's file";
  // Frees the name for a real file. The same two keys now succeed, because the waiting row is
  // written before the player changes.
  fs::remove(third);
  key(*game, SDLK_p);
  key(*game, SDLK_2);
  EXPECT_EQ(game->player_screens.turns().current(), FIRST_PLAYER);
  EXPECT_EQ(session_lines(third).size(), 2U) << "written before the switch";
}

TEST_F(PlayerChooser, EachAnswerGoesBesideTheFileOfTheOneWhoPlaysAndStaysTheirsUntilSaved) {
  ASSERT_NO_FATAL_FAILURE(make_three());
  const fs::path third = dir.path() / "players" / "3" / ANSWERS;
  // Blocks the answers file alone; the sessions file beside it still takes its row, so the answer
  // by itself must hold back the switch.
  fs::create_directories(third);  // takes no row
  const auto game = program();
  key(*game, SDLK_ESCAPE);  // 이순자, who played last
  play_one_answer_and_leave(*game);
  ASSERT_EQ(game->answer_log.unwritten_rows.size(), 1U);
  EXPECT_TRUE(game->session_logger.unwritten_rows.empty()) << "the session's row is kept";
  key(*game, SDLK_p);
  key(*game, SDLK_2);
  EXPECT_EQ(game->player_screens.turns().current(), 3) << "the answer belongs in 이순자's file";
  fs::remove(third);
  key(*game, SDLK_p);
  key(*game, SDLK_2);
  ASSERT_EQ(game->player_screens.turns().current(), FIRST_PLAYER);
  EXPECT_EQ(session_lines(third).size(), 2U) << "written before the switch";

  play_one_answer_and_leave(*game);  // 김영희's
  EXPECT_EQ(session_lines(dir.path() / ANSWERS).size(), 2U) << "the first player's own file";
  // Still the two lines from before: the answer log has moved on to 김영희's file and adds nothing
  // here.
  EXPECT_EQ(session_lines(third).size(), 2U);
  EXPECT_FALSE(fs::exists(dir.path() / "players" / "2" / ANSWERS)) << "박철수 has not played";
}

TEST_F(PlayerChooser, AReadsTheChooserAndThePlayersScreenAgainButIsALetterInAName) {
  ASSERT_NO_FATAL_FAILURE(make_three());
  write_file(dir.path() / "players" / "3" / SETTINGS,
             "high_contrast=off\nsound=off\nread_aloud=on\nshow_answer=off\n");
  const auto game = program();
  run_frame(*game);
  auto& said = dynamic_cast<RecordingSpeech&>(*game->speech).said;
  said.clear();
  key(*game, SDLK_a);
  // A cuts off what is being said before it starts again from the title.
  EXPECT_EQ(said, (std::vector<std::string>{"<stop>", "어느 분이 하시겠어요?", "1  이순자",
                                            "2  김영희", "3  박철수"}));
  EXPECT_EQ(game->state, GameState::CHOOSE_PLAYER);
  // Place 1 is 이순자, whose settings have reading aloud on, so A can still speak on the screens that
  // follow. S then opens the settings and 5 the players' screen.
  key(*game, SDLK_1);
  key(*game, SDLK_s);
  key(*game, SDLK_5);
  ASSERT_EQ(game->state, GameState::PLAYERS);
  EXPECT_EQ(screen_words(*game).lines, (std::vector<std::string>{"함께 하시는 분"}));
  said.clear();
  key(*game, SDLK_a);
  EXPECT_EQ(said, (std::vector<std::string>{"<stop>", "함께 하시는 분"}));
  key(*game, SDLK_n);
  ASSERT_EQ(game->state, GameState::PLAYER_NAME);
  EXPECT_EQ(screen_words(*game).lines,
            (std::vector<std::string>{"새로 오신 분의 이름을 적어 주세요"}));
  said.clear();
  key(*game, SDLK_a);
  // Not even the stop is recorded, so the key never got as far as the reading.
  EXPECT_TRUE(said.empty()) << "typing a name says nothing again";
}

TEST_F(PlayerChooser, ThePlayerChosenContinuesFromTheirLevelAndTheMenusButtonsLieApart) {
  ASSERT_NO_FATAL_FAILURE(make_three());
  write_file(dir.path() / "players" / "2" / "quarlo_65_temporal_order_progress.txt",
             "quarlo_65_temporal_order progress 1\ncontinue_level=3\n");
  // Both passes share one directory, so the second finds what the first left: 박철수 has moved from
  // third place to first, which is why his place is looked up by name.
  for (const auto& [width, height] : {std::pair{1440, 900}, std::pair{1100, 740}}) {
    const auto game = program(width, height);
    const std::vector<std::string> names = game->player_screens.chooser_view().names;
    const auto his = std::find_if(names.begin(), names.end(),
                                  [](const std::string& name) { return name.ends_with("박철수"); });
    ASSERT_NE(his, names.end());
    // SDL's digit keycodes are consecutive: index 2 gives SDLK_3 in the first pass, index 0 gives
    // SDLK_1 in the second.
    key(*game, SDLK_1 + static_cast<int>(his - names.begin()));
    ASSERT_EQ(game->state, GameState::MENU);
    // The first pass ends with a game begun at level 1 and left at once; the kept level must still
    // be 3 afterwards.
    ASSERT_EQ(game->continuing.level(), 3);
    const auto buttons = game->menu_buttons.places(*game->ui_renderer);
    std::vector<SDL_Keycode> keys;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      keys.push_back(buttons[i].key);
      EXPECT_LE(buttons[i].rect.right(), width);
      // Starting at i + 1 compares each pair once and no button with itself.
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_TRUE(buttons[i].rect.intersection(buttons[j].rect).empty())
            << buttons[i].text << " and " << buttons[j].text << " at " << width;
      }
    }
    // C is there because a level above 1 is kept, and P because the copy is shared.
    EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_c, SDLK_n, SDLK_i, SDLK_p, SDLK_r, SDLK_s}));
    key(*game, SDLK_SPACE);
    EXPECT_EQ(game->state, GameState::PLAYING);
    EXPECT_EQ(game->level_manager->get_level_info().level, 3) << "the press continues";
    key(*game, SDLK_ESCAPE);
    key(*game, SDLK_p);
    key(*game, SDLK_1);  // 박철수 again, first as the one who played last
    key(*game, SDLK_n);
    EXPECT_EQ(game->level_manager->get_level_info().level, 1) << "N starts from level 1";
    key(*game, SDLK_ESCAPE);
    // TearDown runs once, after both passes, so the queue is emptied here for the second Game.
    drain_events();
  }
}

TEST_F(PlayerChooser, EightAPageWithPagesBeyond) {
  PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
  roster.load();
  ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
  // The first player has number 1, so those added get 2 to 10. Nobody has been chosen, and the
  // pages therefore run by number.
  for (int i = 2; i <= 10; ++i) {
    bool kept = false;
    ASSERT_EQ(roster.add("분 " + std::to_string(i), kept), i);
  }
  const auto game = program();
  ASSERT_EQ(game->state, GameState::CHOOSE_PLAYER);
  EXPECT_EQ(game->player_screens.chooser_view().names.size(), 8U);
  EXPECT_EQ(game->player_screens.chooser_view().previous, "");
  EXPECT_EQ(game->player_screens.chooser_view().next, "다음 쪽");
  const std::vector<Rect> rects = chooser_button_rects(game->metrics, 8);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].x, 0);
    EXPECT_LE(rects[i].right(), game->metrics.SCREEN_WIDTH);
    EXPECT_LE(rects[i].bottom(),
              chooser_page_rect(game->metrics, game->ui_renderer->font_small, "다음 쪽", true).y)
        << "clear of the page buttons";
    for (std::size_t j = 0; j < i; ++j) {
      // Strict comparisons let buttons touch: one ending at x 100 and one starting there do not
      // overlap.
      const bool overlap = rects[i].x < rects[j].right() && rects[j].x < rects[i].right() &&
                           rects[i].y < rects[j].bottom() && rects[j].y < rects[i].bottom();
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
  }
  // Ten players leave two for the second page, where the digits start again at 1, so player 9 is
  // shown as 1.
  key(*game, SDLK_PAGEDOWN);
  EXPECT_EQ(game->player_screens.chooser_view().names,
            (std::vector<std::string>{"1  분 9", "2  분 10"}));
  EXPECT_EQ(game->player_screens.chooser_view().previous, "이전 쪽");
  key(*game, SDLK_3);
  EXPECT_EQ(game->state, GameState::CHOOSE_PLAYER) << "no third on this page";
  press(*game, chooser_page_rect(game->metrics, game->ui_renderer->font_small, "이전 쪽", false));
  EXPECT_EQ(game->player_screens.chooser_view().names.size(), 8U);
  // On the first page place and number agree, so 8 picks player 8.
  key(*game, SDLK_8);
  ASSERT_EQ(game->state, GameState::MENU);
  run_frame(*game);
  EXPECT_EQ(game->ui_renderer->menu_player_line, "분 8 님");
}

}  // namespace
}  // namespace ramondi::testing
