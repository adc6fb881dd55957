// The settings panel on its own, apart from the engine: the item after the toggles where the
// build has one, and the choices following whichever player's files the logger holds now.
#include "engine/settings_panel.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/pixels.h"
#include "support/recording_voice.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* SETTINGS_FILE = "quarlo_65_temporal_order_settings.txt";

struct Panel {
  // The panel works on these same objects: open() changes `state` here, and a logger assigned in
  // place is seen by the next read(). Members are built in the order they stand, so `panel` comes
  // last, after everything it is handed.
  explicit Panel(const std::filesystem::path& dir, bool players_item)
      : logger(GAME, dir), panel(lang, metrics, logger, speech, state, players_item) {}
  LanguageManager lang;
  ScreenMetrics metrics = make_screen_metrics(1440, 900);
  SurfacePtr screen = make_surface(1440, 900, COLORS.BACKGROUND);
  UIRenderer ui{screen.get(), lang, metrics};
  SessionLogger logger;
  RecordingSpeech speech;
  GameState state = GameState::MENU;
  SettingsPanel panel;
};

TEST(SettingsPanel, TheRingReachesThePlayersItemOnlyWhereTheBuildHasOne) {
  TempDir dir;
  // Focus begins on item 0 and stops at the last item instead of going round, so SETTING_COUNT
  // presses of Down end on the players' item, index SETTING_COUNT, or on the last toggle, one
  // lower, where that item is absent.
  const struct {
    bool players_item;
    int focus_after_down;
    bool opens_players;
    bool show_answer_on;
  } cases[] = {
      {true, static_cast<int>(SETTING_COUNT), true, false},
      {false, static_cast<int>(SETTING_COUNT) - 1, false, true},
  };
  for (const auto& c : cases) {
    Panel p(dir.path(), c.players_item);
    p.panel.open();
    ASSERT_EQ(p.state, GameState::SETTINGS);
    for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
      ASSERT_TRUE(p.panel.key(SDLK_DOWN, p.ui));
    }
    EXPECT_EQ(p.panel.focus_index, c.focus_after_down) << c.players_item;
    // A press given no value acts on the focused item: true means that the players' item was
    // chosen, while a toggle answers false and flips its own setting, here show_answer.
    EXPECT_EQ(p.panel.press(std::nullopt, p.ui), c.opens_players) << c.players_item;
    EXPECT_EQ(p.panel.is_on(Setting::show_answer), c.show_answer_on) << c.players_item;
  }
}

TEST(SettingsPanel, TheChoicesFollowTheFilesOfWhicheverPlayerTheLoggerHoldsNow) {
  TempDir first, second;
  Panel p(first.path(), true);
  p.panel.read(p.ui);
  p.panel.toggle(Setting::high_contrast, p.ui);
  EXPECT_EQ(p.ui.palette, &HIGH_CONTRAST_COLORS);

  // Another player takes the logger's place, as the engine's player switch does.
  p.logger = SessionLogger(GAME, second.path());
  p.panel.read(p.ui);
  EXPECT_EQ(p.panel.choices, PlayerSettings{}) << "the new player's own: none kept yet";
  EXPECT_EQ(p.ui.palette, &COLORS) << "and taken into use";
  p.panel.toggle(Setting::sound, p.ui);
  // One toggle writes all four choices, into the folder of the logger held now; high_contrast=off
  // shows that the first player's choice did not come along.
  EXPECT_EQ(read_file(second.path() / SETTINGS_FILE),
            "high_contrast=off\nsound=on\nread_aloud=off\nshow_answer=off\n");
  EXPECT_EQ(read_file(first.path() / SETTINGS_FILE),
            "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=off\n")
      << "the first player's left alone";
}

TEST(SettingsPanel, ItsKeysActOnTheSettingsScreenAloneAndReadAloudOffSilencesTheSpeech) {
  TempDir dir;
  Panel p(dir.path(), true);
  EXPECT_FALSE(p.panel.key(SDLK_1, p.ui)) << "on the menu";
  EXPECT_FALSE(p.panel.is_on(Setting::high_contrast));
  p.panel.open();
  EXPECT_TRUE(p.panel.key(SDLK_3, p.ui));
  EXPECT_TRUE(p.panel.is_on(Setting::read_aloud));
  // A number key also moves the focus to its item: 3 is index 2.
  EXPECT_EQ(p.panel.focus_index, 2);
  EXPECT_FALSE(p.panel.key(SDLK_5, p.ui)) << "left to the players' screens";
  EXPECT_FALSE(p.panel.key(SDLK_ESCAPE, p.ui)) << "left to the engine's table";
  EXPECT_TRUE(p.panel.key(SDLK_3, p.ui));
  // Exactly one entry: turning read-aloud on with the first press of 3 recorded nothing, and the
  // second press stopped the speech.
  EXPECT_EQ(p.speech.said, std::vector<std::string>{std::string(STOPPED)})
      << "turning read-aloud off silences it";
}

}  // namespace
}  // namespace ramondi::testing
