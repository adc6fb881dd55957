// The menu's buttons on their own, apart from the engine: every button's face gives its key, a
// build without buttons has none to press, and the lines around them follow the level kept.
#include "engine/menu_buttons.h"

#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

// Puts a menu's parts together without a Game and asks MenuButtons directly for its places, the
// key under a point and its lines. The level handed to continuing decides whether there is
// something to continue, and set_lines leaves its results in the fields of the UIRenderer passed
// to it, where the test reads them.
struct Menu {
  explicit Menu(const std::filesystem::path& dir, bool shown)
      : logger("quarlo_65_temporal_order", dir),
        continuing(logger),
        players("quarlo_65_temporal_order", dir, std::nullopt, system_session_file_env(), local_now,
                steady_now),
        buttons(metrics, lang, continuing, players, shown) {}
  // Members are initialised in this order, whatever the constructor's list says: ui needs screen,
  // lang and metrics before it, and buttons needs continuing and players, so it stays last.
  LanguageManager lang;
  ScreenMetrics metrics = make_screen_metrics(1440, 900);
  SurfacePtr screen = make_surface(1440, 900, COLORS.BACKGROUND);
  UIRenderer ui{screen.get(), lang, metrics};
  SessionLogger logger;
  Continuing continuing;
  PlayerTurns players;
  MenuButtons buttons;
};

TEST(MenuButtons, EveryButtonsFaceGivesItsKeyAndABuildWithoutButtonsHasNone) {
  TempDir dir;
  Menu desktop(dir.path(), true);
  desktop.continuing.keep(3);
  const std::vector<MenuButtonPlace> places = desktop.buttons.places(desktop.ui);
  ASSERT_EQ(places.size(), 5U) << "continue, new game, guide, records, settings";
  for (const MenuButtonPlace& button : places) {
    EXPECT_EQ(desktop.buttons.key_at({button.rect.centerx(), button.rect.centery()}, desktop.ui),
              button.key)
        << button.text;
    // right() is one past the last column: a button at x 100 and 50 wide covers 100 to 149, so 150
    // gives no key.
    EXPECT_EQ(desktop.buttons.key_at({button.rect.right(), button.rect.centery()}, desktop.ui),
              std::nullopt)
        << "the right edge lies outside: " << button.text;
  }

  Menu browser(dir.path(), false);
  EXPECT_TRUE(browser.buttons.places(browser.ui).empty());
  // This menu has no place to aim at, so the point is one that gave a key on the desktop menu.
  EXPECT_EQ(
      browser.buttons.key_at({places[0].rect.centerx(), places[0].rect.centery()}, browser.ui),
      std::nullopt);
}

TEST(MenuButtons, TheLinesAroundThemFollowTheLevelKept) {
  TempDir dir;
  Menu menu(dir.path(), true);
  // Level 1 gives the same lines as no level kept; 6 is named in both lines.
  const struct {
    std::optional<int> kept;
    const char* start_line;
    const char* continue_label;
  } cases[] = {
      {std::nullopt, "화면을 눌러 시작하세요", ""},
      {1, "화면을 눌러 시작하세요", ""},
      {6, "화면을 누르면 6단계부터 이어서 합니다", "C: 이어서 하기 (6단계부터)"},
  };
  for (const auto& c : cases) {
    menu.continuing.keep(c.kept);
    menu.buttons.set_lines(menu.ui, "오늘 2문제 · 맞힌 비율 50%");
    EXPECT_EQ(menu.ui.menu_start_line, c.start_line);
    EXPECT_EQ(menu.ui.menu_continue_label, c.continue_label);
    EXPECT_EQ(menu.ui.menu_today_line, "오늘 2문제 · 맞힌 비율 50%");
    EXPECT_EQ(menu.ui.menu_player_line, "") << "nobody else shares the copy";
  }
}

}  // namespace
}  // namespace ramondi::testing
