// The players' screens on their own, without a window: each key or press asks the engine for
// the screen to show and names the player chosen, and choosing switches nobody by itself, since
// the rows of the one playing must be out of the way first (the engine's part).
#include "engine/player_screens.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr const char* GAME = "quarlo_65_temporal_order";

class PlayerScreensTest : public ::testing::Test {
 protected:
  // 김영희 (the first), 박철수 and 이순자, who played last: the chooser lists 이순자 first.
  void SetUp() override {
    PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
    roster.load();
    ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
    bool kept = false;
    ASSERT_EQ(roster.add("박철수", kept), 2);
    ASSERT_EQ(roster.add("이순자", kept), 3);
    ASSERT_TRUE(roster.chosen(3));
    screens.turns().load();
  }

  TempDir dir;
  ScreenMetrics metrics = make_screen_metrics(1440, 900);
  LanguageManager lang;
  PlayerScreens screens{
      PlayerTurns(GAME, dir.path(), std::nullopt, system_session_file_env(), local_now, steady_now),
      metrics, lang};
};

TEST_F(PlayerScreensTest, TheChooserNamesWhomItChoseAndLeavesTakingTheirFilesToTheEngine) {
  const struct {
    const char* name;
    std::vector<SDL_Keycode> keys;  // the last one's step is checked
    std::optional<GameState> state;
    std::optional<int> chosen;
  } cases[] = {
      {"the first button: the one who played last", {SDLK_1}, GameState::MENU, 3},
      {"the third button", {SDLK_3}, GameState::MENU, 2},
      {"a number past the page's players", {SDLK_4}, std::nullopt, std::nullopt},
      {"Space on the focused button", {SDLK_DOWN, SDLK_SPACE}, GameState::MENU, FIRST_PLAYER},
      {"Escape keeps the one playing", {SDLK_RIGHT, SDLK_ESCAPE}, GameState::MENU, std::nullopt},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(screens.open_chooser().state, GameState::CHOOSE_PLAYER);
    std::optional<PlayersStep> step;
    for (const SDL_Keycode key : c.keys) {
      step = screens.key(GameState::CHOOSE_PLAYER, key);
      ASSERT_TRUE(step) << c.name << ": the chooser keeps its keys";
    }
    EXPECT_EQ(step->state, c.state) << c.name;
    EXPECT_EQ(step->chosen, c.chosen) << c.name;
    EXPECT_EQ(screens.turns().current(), 3) << c.name << ": nobody switched yet";
  }
  EXPECT_FALSE(screens.key(GameState::CHOOSE_PLAYER, SDLK_a)) << "A reads the screen again";
}

TEST_F(PlayerScreensTest, ThePlayersAndTheNameScreensAskForTheScreenEachKeyLeadsTo) {
  ASSERT_EQ(screens.open_players().state, GameState::PLAYERS);
  const struct {
    GameState on;
    SDL_Keycode key;
    std::optional<GameState> to;
  } steps[] = {
      {GameState::PLAYERS, SDLK_2, std::nullopt},            // the focus moves
      {GameState::PLAYERS, SDLK_e, GameState::PLAYER_NAME},  // a new name for 박철수
      {GameState::PLAYER_NAME, SDLK_a, std::nullopt},        // a letter, not read-again
      {GameState::PLAYER_NAME, SDLK_ESCAPE, GameState::PLAYERS},
      {GameState::PLAYERS, SDLK_n, GameState::PLAYER_NAME},  // the first has a name: a new one
      {GameState::PLAYER_NAME, SDLK_RETURN, std::nullopt},   // a blank name is refused
      {GameState::PLAYER_NAME, SDLK_ESCAPE, GameState::PLAYERS},
      {GameState::PLAYERS, SDLK_ESCAPE, GameState::SETTINGS},
  };
  for (const auto& s : steps) {
    const std::optional<PlayersStep> step = screens.key(s.on, s.key);
    ASSERT_TRUE(step) << SDL_GetKeyName(s.key);
    EXPECT_EQ(step->state, s.to) << SDL_GetKeyName(s.key);
    EXPECT_FALSE(step->chosen);
  }
  EXPECT_EQ(screens.name_view().message, "이름을 한 글자 이상 적어 주세요.")
      << "why the blank was refused";
  EXPECT_FALSE(screens.key(GameState::MENU, SDLK_p)) << "the menu's keys are the engine's";
}

}  // namespace
}  // namespace ramondi::testing
