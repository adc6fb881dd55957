// Where the play area's frame stands on window surfaces of every kind, and how window points
// map back onto it.
#include "presentation/frame_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.h"

namespace ramondi::testing {
namespace {

struct PlacementCase {
  const char* name;
  int play_w, play_h, surface_w, surface_h;
  bool fill;
  Rect target;
};

constexpr PlacementCase PLACEMENTS[] = {
    {"window of the play area", 1440, 900, 1440, 900, false, {0, 0, 1440, 900}},
    {"larger window: top left, unscaled", 1440, 900, 1920, 1050, false, {0, 0, 1440, 900}},
    {"1366 x 768 laptop under a task bar", 1306, 740, 1306, 705, false, {31, 0, 1244, 705}},
    {"1024 x 768: narrower than the play area", 1100, 740, 1024, 740, false, {0, 26, 1024, 688}},
    {"narrower and lower", 1440, 900, 800, 600, false, {0, 50, 800, 500}},
    {"full screen 1920 x 1080: 1.2 times", 1440, 900, 1920, 1080, true, {96, 0, 1728, 1080}},
    {"full screen of the play area's size", 1440, 900, 1440, 900, true, {0, 0, 1440, 900}},
    {"full screen 1024 x 768", 1100, 740, 1024, 768, true, {0, 40, 1024, 688}},
    {"a one-pixel window", 1440, 900, 1, 1, false, {0, 0, 1, 1}},
};

TEST(FrameFitTest, PlacementInEachMode) {
  for (const PlacementCase& c : PLACEMENTS) {
    const FramePlacement placement =
        place_frame(c.play_w, c.play_h, c.surface_w, c.surface_h, c.fill);
    EXPECT_EQ(placement.target, c.target) << c.name;
    EXPECT_EQ(placement.scaled(), c.target.width != c.play_w) << c.name;
    // Aspect kept: the shown size is the play area's, rounded down on one side.
    const double scale = static_cast<double>(c.target.width) / c.play_w;
    EXPECT_NEAR(c.target.height, c.play_h * scale, 1.0) << c.name;
  }
}

TEST(FrameFitTest, UnscaledMappingIsTheIdentityEvenOffTheFrame) {
  const FramePlacement placement = place_frame(1440, 900, 1600, 1000, false);
  for (const PointerPos p : {PointerPos{0, 0}, PointerPos{700, 450}, PointerPos{1439, 899},
                             PointerPos{2000, -5}, PointerPos{-1, 1500}}) {
    EXPECT_EQ(to_play_area(placement, p), p);
    EXPECT_EQ(to_window(placement, p), p);
  }
}

// Every window pixel maps to the play pixel under its centre, as the scaling samples it.
TEST(FrameFitTest, ScaledMappingTakesThePixelUnderTheCentre) {
  for (const PlacementCase& c : PLACEMENTS) {
    const FramePlacement placement =
        place_frame(c.play_w, c.play_h, c.surface_w, c.surface_h, c.fill);
    const Rect t = placement.target;
    for (int x = -3; x < c.surface_w + 3; ++x) {
      const double centre = (x - t.x + 0.5) * c.play_w / t.width;
      ASSERT_EQ(to_play_area(placement, {x, t.y}).x, static_cast<int>(std::floor(centre)))
          << c.name << " at x " << x;
    }
    for (int y = -3; y < c.surface_h + 3; ++y) {
      const double centre = (y - t.y + 0.5) * c.play_h / t.height;
      ASSERT_EQ(to_play_area(placement, {t.x, y}).y, static_cast<int>(std::floor(centre)))
          << c.name << " at y " << y;
    }
    // The frame's edges: its first pixels map to 0, the pixels beside it off the play area.
    if (t.width * 2 < c.play_w) {
      continue;  // a frame shown at less than half its size skips its first pixels
    }
    EXPECT_EQ(to_play_area(placement, {t.x, t.y}), (PointerPos{0, 0})) << c.name;
    EXPECT_LT(to_play_area(placement, {t.x - 1, t.y - 1}).x, 0) << c.name;
    EXPECT_LT(to_play_area(placement, {t.x - 1, t.y - 1}).y, 0) << c.name;
    EXPECT_GE(to_play_area(placement, {t.right(), t.bottom()}).x, c.play_w) << c.name;
    EXPECT_GE(to_play_area(placement, {t.right(), t.bottom()}).y, c.play_h) << c.name;
  }
}

TEST(FrameFitTest, ToWindowFindsAPixelOfThePlayPixel) {
  for (const PlacementCase& c : PLACEMENTS) {
    const FramePlacement placement =
        place_frame(c.play_w, c.play_h, c.surface_w, c.surface_h, c.fill);
    const bool enlarged = placement.target.width >= c.play_w;
    for (int x = 0; x < c.play_w; x += 7) {
      const PointerPos back = to_play_area(placement, to_window(placement, {x, x % c.play_h}));
      if (enlarged) {
        ASSERT_EQ(back, (PointerPos{x, x % c.play_h})) << c.name;
      } else {
        // A smaller frame skips play pixels: the nearest shown one follows.
        ASSERT_GE(back.x, x) << c.name;
        ASSERT_LE(back.x, x + c.play_w / placement.target.width + 1) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace ramondi::testing
