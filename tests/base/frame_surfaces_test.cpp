// What the frame is drawn on and when the window already shows it, with window surfaces the
// test hands out: the window's own surface while the play area stands unscaled in it, one
// play-area surface kept while the window's pixel format stays, a new one when it changes; and
// a frame drawn again only when its digest changed or a redraw is asked for.
#include "engine/frame_surfaces.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace ramondi::testing {
namespace {

class FrameSurfacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window.reset(SDL_CreateWindow("frame", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static SurfacePtr surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGB888) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  }

  WindowPtr window;
  SDL_Surface* current = nullptr;  // the window's surface the test gives
  FrameSurfaces frames{[this](SDL_Window*) { return current; }};
};

TEST_F(FrameSurfacesTest, TheFrameIsDrawnOnTheWindowOrOnOnePlayAreaSurfacePerFormat) {
  const SurfacePtr large = surface(1600, 1000);
  const SurfacePtr small = surface(1024, 700);
  const SurfacePtr other_small = surface(1000, 640);
  const SurfacePtr other_format = surface(1024, 700, SDL_PIXELFORMAT_ARGB8888);
  const FramePlacement before{1100, 740, {1, 2, 3, 4}};

  current = large.get();
  FrameTarget target = frames.take(window.get(), 1100, 740, before);
  EXPECT_EQ(target.window_surface, large.get());
  EXPECT_EQ(target.screen, large.get()) << "unscaled, the frame is drawn on the window";
  EXPECT_EQ(target.placement.target, (Rect{0, 0, 1100, 740}));

  current = small.get();
  target = frames.take(window.get(), 1100, 740, before);
  ASSERT_NE(target.screen, nullptr);
  EXPECT_NE(target.screen, small.get());
  EXPECT_EQ(std::pair(target.screen->w, target.screen->h), std::pair(1100, 740));
  EXPECT_TRUE(target.placement.scaled());
  SDL_Surface* const play_area = target.screen;

  current = other_small.get();
  EXPECT_EQ(frames.take(window.get(), 1100, 740, before).screen, play_area)
      << "the same format keeps the play-area surface";

  current = other_format.get();
  target = frames.take(window.get(), 1100, 740, before);
  EXPECT_EQ(target.screen->format->format, SDL_PIXELFORMAT_ARGB8888);

  current = nullptr;
  target = frames.take(window.get(), 1100, 740, before);
  EXPECT_EQ(target.window_surface, nullptr);
  EXPECT_EQ(target.screen, nullptr);
  EXPECT_EQ(target.placement.target, before.target) << "without a surface the place stays";
}

TEST_F(FrameSurfacesTest, AFrameIsShownAgainOnlyWhenItChangedOrARedrawIsAsked) {
  const struct {
    std::uint64_t digest;
    bool redraw_needed;
    bool shown_already;
  } frames_drawn[] = {
      {7, false, false},  // the first frame
      {7, false, true},  {7, false, true}, {8, false, false},
      {8, true, false},  {8, false, true}, {7, false, false},
  };
  int frame = 0;
  for (const auto& f : frames_drawn) {
    EXPECT_EQ(frames.shows(f.digest, f.redraw_needed), f.shown_already) << "frame " << frame++;
  }
}

TEST_F(FrameSurfacesTest, AHiddenWindowMayGoWithoutASurfaceForAsLongAsItLikes) {
  for (int frame = 0; frame < 2 * SURFACE_WAIT_FRAMES; ++frame) {
    frames.frame_without_surface(window.get());
  }
  SDL_ShowWindow(window.get());
  frames.frame_with_surface();
  for (int frame = 0; frame < SURFACE_WAIT_FRAMES - 1; ++frame) {
    frames.frame_without_surface(window.get());
  }
  EXPECT_THROW(frames.frame_without_surface(window.get()), std::runtime_error);
}

}  // namespace
}  // namespace ramondi::testing
