// The window icon compiled into the program: the icon of art/icon.svg, decodable without files.
#include "platform/window_icon.h"

#include <gtest/gtest.h>

#include "content/constants.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

TEST(WindowIconTest, IsTheProgramsIconInThePalette) {
  const SurfacePtr icon = load_window_icon();
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  ASSERT_EQ(icon->format->BytesPerPixel, 4);
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
  struct Spot {
    const char* name;
    int x, y;
    Color color;
    Uint8 alpha;
  };
  const Spot spots[] = {
      {"rounded corner", 0, 0, {}, 0},
      {"header green", 58, 32, COLORS.HEADER, 255},
      {"middle bar", 36, 32, {255, 255, 255}, 255},
      {"first marker", 17, 20, COLORS.ACCENT, 255},
  };
  for (const Spot& spot : spots) {
    Uint8 alpha = 0;
    const Color color = pixel(icon.get(), spot.x, spot.y, &alpha);
    EXPECT_EQ(alpha, spot.alpha) << spot.name;
    if (spot.alpha != 0) {
      EXPECT_EQ(color, spot.color) << spot.name;
    }
  }
}

TEST(WindowIconTest, AWindowTakesIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const WindowPtr window(SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_ClearError();
  set_window_icon(window.get());
  EXPECT_STREQ(SDL_GetError(), "");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace ramondi::testing
