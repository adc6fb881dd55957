// The desktop window on displays of every size: made to fit the usable area, the frame scaled
// down into a small window and up into full screen, at the right place, with presses mapped back.
#include <gtest/gtest.h>

#include <memory>

#include "presentation/draw.h"
#include "presentation/frame_fit.h"
#include "support/engine_fixture.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

constexpr Color MARGIN{10, 20, 30};
constexpr Color EDGE{200, 0, 0};
constexpr Color INSIDE{0, 0, 200};

// A play-area frame of INSIDE with a 4-pixel EDGE border, shown on a surface of MARGIN.
TEST(PresentFrameTest, TheFrameScaledDownAndUpLiesInItsPlace) {
  const struct {
    const char* name;
    int surface_w, surface_h;
    bool fill;
  } cases[] = {
      {"down, narrower", 1024, 740, false},
      {"down, lower", 1306, 700, false},
      {"up, full screen", 1920, 1080, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SurfacePtr frame = make_surface(1100, 740, EDGE);
    SDL_Rect inside{4, 4, 1092, 732};
    SDL_FillRect(frame.get(), &inside, SDL_MapRGB(frame->format, INSIDE.r, INSIDE.g, INSIDE.b));
    const SurfacePtr window = make_surface(c.surface_w, c.surface_h, COLORS.WHITE);
    const FramePlacement placement = place_frame(1100, 740, c.surface_w, c.surface_h, c.fill);
    present_frame(frame.get(), window.get(), placement, MARGIN);
    const Rect t = placement.target;
    // The margins on every side, the frame's edge just inside its place, its inside further in.
    for (const auto& [x, y] : {std::pair{t.x - 1, t.centery()}, std::pair{t.right(), t.centery()},
                               std::pair{t.centerx(), t.y - 1}, std::pair{t.centerx(), t.bottom()},
                               std::pair{0, 0}, std::pair{c.surface_w - 1, c.surface_h - 1}}) {
      if (x >= 0 && y >= 0 && x < c.surface_w && y < c.surface_h && !t.contains(x, y)) {
        EXPECT_EQ(pixel(window.get(), x, y), MARGIN) << x << ", " << y;
      }
    }
    for (const auto& [x, y] :
         {std::pair{t.x, t.centery()}, std::pair{t.right() - 1, t.centery()},
          std::pair{t.centerx(), t.y}, std::pair{t.centerx(), t.bottom() - 1}}) {
      EXPECT_EQ(pixel(window.get(), x, y), EDGE) << x << ", " << y;
    }
    EXPECT_EQ(pixel(window.get(), t.x + 12, t.y + 12), INSIDE);
    EXPECT_EQ(pixel(window.get(), t.centerx(), t.centery()), INSIDE);
  }
}

// The game on a 1024 × 768 display: the play area is 1100 × 740, wider than the display.
class SmallDisplayTest : public ::testing::Test {
 protected:
  void make(int play_w, int play_h, Rect room) {
    EngineOptions options = test_options(dir.path(), play_w, play_h);
    options.window_room = [room](SDL_Window*) { return std::optional<Rect>(room); };
    game = std::make_unique<Game>(std::move(options));
  }
  void TearDown() override { drain_events(); }
  // A click where the window shows the play-area point.
  void click_shown(int x, int y) {
    const PointerPos at = to_window(game->frame_placement, {x, y});
    push_click(at.x, at.y);
    run_frame(*game);
  }
  void click_option(int option) {
    const Rect r = game->option_rects.at(static_cast<std::size_t>(option));
    click_shown(r.centerx(), r.centery());
  }

  TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_F(SmallDisplayTest, TheWindowFitsTheRoomAndCentresInIt) {
  make(1440, 900, {10, 40, 1300, 700});
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(game->window.get(), &w, &h);
  SDL_GetWindowPosition(game->window.get(), &x, &y);
  EXPECT_EQ(std::pair(w, h), std::pair(1300, 700));
  EXPECT_EQ(std::pair(x, y), std::pair(10, 40));
  EXPECT_TRUE(game->frame_placement.scaled());

  TearDown();
  make(1440, 900, {0, 0, 1920, 1050});
  SDL_GetWindowSize(game->window.get(), &w, &h);
  EXPECT_EQ(std::pair(w, h), std::pair(1440, 900)) << "a play area that fits keeps its size";
  EXPECT_EQ(game->screen, game->window_surface);
}

// The window manager reports the borders only once the window is shown: the room shrinks then,
// and the window follows it, unless the player has resized it meanwhile.
TEST_F(SmallDisplayTest, TheWindowFollowsTheRoomUntilThePlayerResizesIt) {
  auto room = std::make_shared<Rect>(Rect{0, 0, 1366, 728});
  EngineOptions options = test_options(dir.path(), 1306, 740);
  options.window_room = [room](SDL_Window*) { return std::optional<Rect>(*room); };
  game = std::make_unique<Game>(std::move(options));
  const auto size = [this] {
    std::pair<int, int> wh;
    SDL_GetWindowSize(game->window.get(), &wh.first, &wh.second);
    return wh;
  };
  const auto exposed = [this] {
    push_event(window_event(SDL_WINDOWEVENT_EXPOSED));
    run_frame(*game);
  };
  EXPECT_EQ(size(), std::pair(1306, 728));
  *room = {0, 24, 1366, 700};  // a title bar of 24 and a bottom border of 4
  exposed();
  EXPECT_EQ(size(), std::pair(1306, 700));
  SDL_SetWindowSize(game->window.get(), 900, 600);
  *room = {0, 30, 1366, 690};
  exposed();
  EXPECT_EQ(size(), std::pair(900, 600)) << "the player's own size stays";
}

// A second copy started while one runs: its window lies right and down of the first's, and is
// made smaller where the room holds no more.
TEST_F(SmallDisplayTest, ASecondCopysWindowLiesApartFromTheFirst) {
  const std::string name = "window-fit-test-" + dir.path().filename().string();
  const struct {
    int play_w, play_h;
    Rect room;
    Rect first, second;
  } cases[] = {
      {1100, 740, {0, 0, 1920, 1050}, {410, 155, 1100, 740}, {458, 203, 1100, 740}},
      {1440, 900, {0, 0, 1366, 728}, {0, 0, 1366, 728}, {48, 48, 1318, 680}},
  };
  for (const auto& c : cases) {
    Rect shown[2];
    const CopyNumber running(name);  // one copy runs; a game started now is the second
    for (int copy = 0; copy < 2; ++copy) {
      EngineOptions options = test_options(dir.path(), c.play_w, c.play_h);
      options.window_room = [room = c.room](SDL_Window*) { return std::optional<Rect>(room); };
      options.copies_name = copy == 0 ? "" : name;
      game = std::make_unique<Game>(std::move(options));
      EXPECT_EQ(game->copy_number.number(), copy);
      SDL_GetWindowPosition(game->window.get(), &shown[copy].x, &shown[copy].y);
      SDL_GetWindowSize(game->window.get(), &shown[copy].width, &shown[copy].height);
      game.reset();
    }
    EXPECT_EQ(shown[0], c.first);
    EXPECT_EQ(shown[1], c.second);
  }
}

TEST_F(SmallDisplayTest, TheScaledFrameShowsTheDrawnFrame) {
  make(1100, 740, {0, 0, 1024, 768});
  game->_start_new_game();
  game->_advance_study();
  run_frame(*game);
  ASSERT_EQ(game->window_surface->w, 1024);
  ASSERT_EQ(game->window_surface->h, 740);
  EXPECT_EQ(game->frame_placement.target, (Rect{0, 26, 1024, 688}));
  // The bands above and below are the background; the board is white where the window shows it.
  EXPECT_EQ(pixel(game->window_surface, 512, 10), COLORS.BACKGROUND);
  EXPECT_EQ(pixel(game->window_surface, 512, 730), COLORS.BACKGROUND);
  const Rect board = game->board_rect;
  const PointerPos inside = to_window(game->frame_placement, {board.x + 30, board.y + 8});
  EXPECT_EQ(pixel(game->window_surface, inside.x, inside.y), COLORS.WHITE);
  const PointerPos left = to_window(game->frame_placement, {board.x - 4, board.centery()});
  EXPECT_EQ(pixel(game->window_surface, left.x, left.y), COLORS.BACKGROUND);
  // A still frame is neither drawn nor scaled again.
  SDL_FillRect(game->window_surface, nullptr, 0);
  game->draw();
  EXPECT_EQ(pixel(game->window_surface, 512, 10), (Color{0, 0, 0}));
}

TEST_F(SmallDisplayTest, PressesMapBackInEachMode) {
  make(1100, 740, {0, 0, 1024, 768});
  game->_start_new_game();
  game->_advance_study();
  const Rect option = game->option_rects[2];
  // Scaled down: the option's own coordinates miss it, where it is shown hits it.
  push_click(option.x + 2, option.bottom() - 2);
  run_frame(*game);
  EXPECT_EQ(game->total_trials, 0);
  click_option(2);
  EXPECT_EQ(game->total_trials, 1);
  EXPECT_EQ(game->level_manager->get_current_trial().correct_index == 2, game->total_score == 1);

  // Full screen, by F11: the display's 1024 × 768, the frame centred in it.
  while (game->state == GameState::FEEDBACK) {
    run_frame(*game);
  }
  if (is_windows()) {
    GTEST_SKIP() << "under wine, the offscreen driver's full screen keeps the window's size";
  }
  push_key(SDLK_F11);
  run_frame(*game);
  ASSERT_NE(SDL_GetWindowFlags(game->window.get()) & SDL_WINDOW_FULLSCREEN, 0u);
  ASSERT_EQ(game->window_surface->h, 768);
  EXPECT_EQ(game->frame_placement.target, (Rect{0, 40, 1024, 688}));
  click_option(0);
  EXPECT_EQ(game->total_trials, 2);

  // Alt+Enter leaves full screen and does nothing else.
  const GameState before = game->state;
  push_key(SDLK_RETURN, false, KMOD_LALT);
  run_frame(*game);
  EXPECT_EQ(SDL_GetWindowFlags(game->window.get()) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(game->state, before);
  // The window made the display's size for full screen gets its own size back.
  int w = 0, h = 0;
  SDL_GetWindowSize(game->window.get(), &w, &h);
  EXPECT_EQ(std::pair(w, h), std::pair(1024, 740));
}

TEST_F(SmallDisplayTest, AltEnterOnTheMenuStartsNothing) {
  make(1100, 740, {0, 0, 1024, 768});
  push_key(SDLK_RETURN, false, KMOD_RALT);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::MENU);
  push_key(SDLK_F11);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(SDL_GetWindowFlags(game->window.get()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SmallDisplayTest, TheWholeGamePlaysByMouseAt1024x768) {
  make(1100, 740, {0, 0, 1024, 768});
  click_shown(550, 600);
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    ASSERT_TRUE(game->level_study_active()) << level;
    click_shown(550, 600);
    for (int trial = 0; trial < TRIALS_PER_LEVEL; ++trial) {
      ASSERT_EQ(game->state, GameState::PLAYING) << level << ", " << trial;
      click_option(correct_option(*game));
      ASSERT_EQ(game->state, GameState::FEEDBACK);
      while (game->state == GameState::FEEDBACK) {
        run_frame(*game, false);
      }
    }
    if (level + 1 < TOTAL_LEVELS) {
      ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
      click_shown(550, 600);
    }
  }
  ASSERT_EQ(game->state, GameState::GAME_COMPLETE);
  EXPECT_EQ(game->total_score, 80);
  click_shown(550, 600);
  EXPECT_EQ(game->state, GameState::MENU);
  const std::vector<std::string> lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(split_fields(lines[1]).at(1), "completed");
}

}  // namespace
}  // namespace ramondi::testing
