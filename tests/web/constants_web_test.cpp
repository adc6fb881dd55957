#include <gtest/gtest.h>

#include <SDL.h>

#include "content/constants.h"

namespace ramondi {
namespace {

TEST(ScreenSizeWeb, IsTheFixedCanvasWithoutAskingTheDesktop) {
  bool asked = false;
  const auto size = get_optimal_screen_size([&asked] {
    asked = true;
    return std::optional<std::pair<int, int>>({1024, 768});
  });
  EXPECT_FALSE(asked);
  EXPECT_EQ(size, std::pair(1440, 900));
}

TEST(ScreenSizeWeb, TheRunsMetricsAreTheCanvasAndLeaveSdlAlone) {
  const bool video_was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  const ScreenMetrics& metrics = screen_metrics();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, video_was_up);
  EXPECT_EQ(metrics.SCREEN_WIDTH, 1440);
  EXPECT_EQ(metrics.SCREEN_HEIGHT, 900);
  EXPECT_EQ(metrics.FONT_SIZE_LARGE, 67);
  EXPECT_EQ(metrics.FONT_SIZE_MEDIUM, 49);
  EXPECT_EQ(metrics.FONT_SIZE_SMALL, 34);
}

TEST(ScreenSizeWeb, AViewportTallerThanWideGetsThePortraitAreaWithFontsFromItsWidth) {
  const struct {
    double width, height;
    std::pair<int, int> area;
  } cases[] = {
      {390, 844, {900, 1440}},  {844, 390, {1440, 900}},  {800, 800, {1440, 900}},
      {1280, 800, {1440, 900}}, {768, 1024, {900, 1440}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(web_play_area(c.width, c.height), c.area) << c.width << " x " << c.height;
  }
  const ScreenMetrics portrait = make_screen_metrics(900, 1440);
  EXPECT_EQ(portrait.FONT_SIZE_LARGE, 67);
  EXPECT_EQ(portrait.FONT_SIZE_MEDIUM, 49);
  EXPECT_EQ(portrait.FONT_SIZE_SMALL, 34);
}

}  // namespace
}  // namespace ramondi
