// A summary drawn again (after a window event, on a surface that lost its pixels) shows exactly
// what it showed; a summary that changed is drawn anew.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

SurfacePtr copy_of(SDL_Surface* surface) {
  return SurfacePtr(SDL_DuplicateSurface(surface));
}

// A game at the level summary, its window fitted to `room` when one is given.
std::unique_ptr<Game> at_level_summary(const TempDir& dir, std::optional<Rect> room) {
  FakeLevel level{{}, {make_trial("q", 4, 1)}};
  EngineOptions options =
      test_options(dir.path(), 1100, 740,
                   std::make_unique<FakeContent>(std::vector<FakeLevel>{level, level}, 2));
  if (room) {
    options.window_room = [room](SDL_Window*) { return room; };
  }
  auto game = std::make_unique<Game>(std::move(options));
  game->_start_new_game();
  game->_handle_choice(1);
  while (game->state == GameState::FEEDBACK) {
    game->engine_update();
  }
  return game;
}

TEST(SummaryPictureTest, AScaledSummaryIsShownAgainAsItWasShown) {
  TempDir dir;
  const std::unique_ptr<Game> game = at_level_summary(dir, Rect{0, 0, 1024, 768});
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  ASSERT_TRUE(game->frame_placement.scaled());
  game->draw();
  const SurfacePtr shown = copy_of(game->window_surface);
  SDL_FillRect(game->window_surface, nullptr, 0);
  game->redraw_needed = true;
  game->draw();
  EXPECT_EQ(first_difference(game->window_surface, shown.get()), std::nullopt);
  game->_finish_session("stopped");
}

TEST(SummaryPictureTest, DrawnAgainAsItWasUntilItChanges) {
  TempDir dir;
  FakeLevel level{{}, {make_trial("q", 4, 1)}};
  Game game(test_options(dir.path(), 1440, 900,
                         std::make_unique<FakeContent>(std::vector<FakeLevel>{level, level}, 2)));
  game._start_new_game();
  game._handle_choice(1);
  while (game.state == GameState::FEEDBACK) {
    game.engine_update();
  }
  ASSERT_EQ(game.state, GameState::LEVEL_COMPLETE);
  game.draw();
  const SurfacePtr shown = copy_of(game.screen);

  SDL_FillRect(game.screen, nullptr, 0);  // what a replaced surface might hold
  game.redraw_needed = true;
  game.draw();
  EXPECT_EQ(first_difference(game.screen, shown.get()), std::nullopt);

  game.summary_lines = {"이번 단계 점수 0 / 1"};
  game.draw();
  EXPECT_NE(first_difference(game.screen, shown.get()), std::nullopt) << "the new line is drawn";

  // The game summary over the same plain background is its own picture.
  game.state = GameState::GAME_COMPLETE;
  game.draw();
  const SurfacePtr game_summary = copy_of(game.screen);
  EXPECT_NE(first_difference(game_summary.get(), shown.get()), std::nullopt);
  game.redraw_needed = true;
  game.draw();
  EXPECT_EQ(first_difference(game.screen, game_summary.get()), std::nullopt);
  game._finish_session("stopped");
}

}  // namespace
}  // namespace ramondi::testing
