// Where the play area's frame stands on window surfaces of every kind, and how window points
// map back onto it.
#include "presentation/frame_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/engine_fixture.h"
#include "support/pixels.h"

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

// The scaling, on frames of noise in the game's pixel format. Each placement is scaled as the
// window shows it: down on a laptop, up into full screen, both on a 1024 × 768 display, at a
// ratio that repeats nowhere, below half size, unscaled, to an odd width, and to almost nothing.
struct ScaleCase {
  const char* name;
  int play_w, play_h, surface_w, surface_h;
  bool fill;
};

constexpr ScaleCase SCALINGS[] = {
    {"down into a 1366 x 768 laptop's window", 1306, 740, 1306, 705, false},
    {"up into full screen 1920 x 1080: 1.2 times", 1440, 900, 1920, 1080, true},
    {"down into a 1024 x 768 display", 1100, 740, 1024, 768, true},
    {"up by an uneven ratio", 1306, 740, 1600, 1000, true},
    {"below half size", 1440, 900, 500, 400, false},
    {"unscaled in a larger window", 1440, 900, 1600, 1000, false},
    {"down to an odd width", 1100, 740, 1023, 700, false},
    {"down to a few pixels", 1440, 900, 3, 2, false},
};

constexpr Color MARGIN{10, 20, 30};

SurfacePtr make_frame(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
}

// Every byte of `area` (clipped to the surface) replaced by noise from `seed`.
void fill_noise(SDL_Surface* surface, Rect area, unsigned seed) {
  std::mt19937 random(seed);
  area = area.intersection({0, 0, surface->w, surface->h});
  for (int y = area.y; y < area.bottom(); ++y) {
    Uint8* row = static_cast<Uint8*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch;
    for (int byte = area.x * 4; byte < area.right() * 4; ++byte) {
      row[byte] = static_cast<Uint8>(random());
    }
  }
}

SurfacePtr copy_of(SDL_Surface* surface) {
  return SurfacePtr(SDL_DuplicateSurface(surface));
}

Uint8 byte_at(SDL_Surface* surface, int x, int y, int byte) {
  return static_cast<const Uint8*>(
      surface->pixels)[std::ptrdiff_t{y} * surface->pitch + x * 4 + byte];
}

SurfacePtr presented(SDL_Surface* frame, const FramePlacement& placement, int width, int height) {
  SurfacePtr window = make_frame(width, height);
  SDL_FillRect(window.get(), nullptr, SDL_MapRGB(window->format, 255, 0, 255));
  present_frame(frame, window.get(), placement, MARGIN);
  return window;
}

// The window shows the margins in their colour and, in the frame's place, SDL's bilinear scaling
// of the frame (SDL_SoftStretchLinear) as it scales the frame alone into a surface of that size.
TEST(ScaleFrameTest, TheFrameIsSdlsBilinearScalingInItsPlace) {
  for (const ScaleCase& c : SCALINGS) {
    SCOPED_TRACE(c.name);
    const FramePlacement placement =
        place_frame(c.play_w, c.play_h, c.surface_w, c.surface_h, c.fill);
    const Rect t = placement.target;
    const SurfacePtr frame = make_frame(c.play_w, c.play_h);
    fill_noise(frame.get(), {0, 0, c.play_w, c.play_h}, 7);
    const SurfacePtr window = presented(frame.get(), placement, c.surface_w, c.surface_h);
    const SurfacePtr scaled = make_frame(t.width, t.height);
    ASSERT_EQ(SDL_SoftStretchLinear(frame.get(), nullptr, scaled.get(), nullptr), 0)
        << SDL_GetError();
    if (!placement.scaled()) {
      EXPECT_TRUE(same_pixels(scaled.get(), frame.get())) << "an unscaled frame is shown as it is";
    }
    for (int y = 0; y < c.surface_h; ++y) {
      for (int x = 0; x < c.surface_w; ++x) {
        const Color expected = t.contains(x, y) ? pixel(scaled.get(), x - t.x, y - t.y) : MARGIN;
        ASSERT_EQ(pixel(window.get(), x, y), expected) << x << ", " << y;
      }
    }
  }
}

// A frame of another pixel format than the window's, or a place that reaches beyond the window
// surface (a placement made for another size), is scaled by SDL_BlitScaled, clipped to the
// surface, and the margins stay the margin's.
TEST(ScaleFrameTest, OtherFormatsAndPlacesBeyondTheSurfaceAreScaledAllTheSame) {
  const struct {
    const char* name;
    Uint32 frame_format;
    FramePlacement placement;
  } cases[] = {
      {"16-bit frame", SDL_PIXELFORMAT_RGB565, place_frame(1100, 740, 1024, 768, true)},
      {"place beyond the surface", SDL_PIXELFORMAT_RGB888,
       place_frame(1100, 740, 1920, 1080, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 1100, 740, 32, c.frame_format));
    ASSERT_TRUE(frame) << SDL_GetError();
    SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, 255, 255, 255));
    const SurfacePtr window = presented(frame.get(), c.placement, 1024, 768);
    const Rect t = c.placement.target.intersection({0, 0, 1024, 768});
    EXPECT_EQ(pixel(window.get(), t.x, t.y), COLORS.WHITE);
    EXPECT_EQ(pixel(window.get(), t.right() - 1, t.bottom() - 1), COLORS.WHITE);
    EXPECT_EQ(pixel(window.get(), t.centerx(), t.centery()), COLORS.WHITE);
    if (t.y > 0) {
      EXPECT_EQ(pixel(window.get(), t.centerx(), t.y - 1), MARGIN);
    }
    if (t.x > 0) {
      EXPECT_EQ(pixel(window.get(), t.x - 1, t.centery()), MARGIN);
    }
  }
}

// Every pixel beyond the frame is the margin's, however the margins' rows fall on the surface's
// memory.
TEST(ScaleFrameTest, AFrameOfOneColourKeepsItToItsEdgesAndTheMarginsTheirs) {
  for (const ScaleCase& c : SCALINGS) {
    const FramePlacement placement =
        place_frame(c.play_w, c.play_h, c.surface_w, c.surface_h, c.fill);
    for (const Color colour :
         {Color{0, 0, 0}, Color{255, 255, 255}, Color{248, 251, 248}, Color{1, 128, 254}}) {
      SCOPED_TRACE(::testing::Message()
                   << c.name << ", colour " << ::testing::PrintToString(colour));
      const SurfacePtr frame = make_frame(c.play_w, c.play_h);
      SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, colour.r, colour.g, colour.b));
      const SurfacePtr window = presented(frame.get(), placement, c.surface_w, c.surface_h);
      const Rect t = placement.target;
      for (int y = 0; y < c.surface_h; ++y) {
        for (int x = 0; x < c.surface_w; ++x) {
          ASSERT_EQ(pixel(window.get(), x, y), t.contains(x, y) ? colour : MARGIN)
              << x << ", " << y;
        }
      }
    }
  }
}

// Enlarged, the outermost window pixels show the frame's outermost pixels alone, as the
// samples beyond the frame take its edge.
TEST(ScaleFrameTest, EnlargedEdgesAndCornersShowTheEdgePixels) {
  for (const ScaleCase& c : SCALINGS) {
    const FramePlacement placement =
        place_frame(c.play_w, c.play_h, c.surface_w, c.surface_h, c.fill);
    const Rect t = placement.target;
    if (t.width < c.play_w) {
      continue;
    }
    SCOPED_TRACE(c.name);
    const SurfacePtr frame = make_frame(c.play_w, c.play_h);
    fill_noise(frame.get(), {0, 0, c.play_w, c.play_h}, 11);
    const SurfacePtr window = presented(frame.get(), placement, c.surface_w, c.surface_h);
    const auto same = [&](int x, int y, int px, int py) {
      for (int byte = 0; byte < 4; ++byte) {
        if (byte_at(window.get(), x, y, byte) != byte_at(frame.get(), px, py, byte)) {
          return false;
        }
      }
      return true;
    };
    const int right = t.right() - 1, bottom = t.bottom() - 1;
    EXPECT_TRUE(same(t.x, t.y, 0, 0));
    EXPECT_TRUE(same(right, t.y, c.play_w - 1, 0));
    EXPECT_TRUE(same(t.x, bottom, 0, c.play_h - 1));
    EXPECT_TRUE(same(right, bottom, c.play_w - 1, c.play_h - 1));
    // Along the edges, the window takes nothing from inside the frame's outermost pixels.
    const SurfacePtr other_inside = copy_of(frame.get());
    fill_noise(other_inside.get(), {1, 1, c.play_w - 2, c.play_h - 2}, 12);
    const SurfacePtr other = presented(other_inside.get(), placement, c.surface_w, c.surface_h);
    for (int x = t.x; x <= right; ++x) {
      ASSERT_EQ(pixel(window.get(), x, t.y), pixel(other.get(), x, t.y)) << x;
      ASSERT_EQ(pixel(window.get(), x, bottom), pixel(other.get(), x, bottom)) << x;
    }
    for (int y = t.y; y <= bottom; ++y) {
      ASSERT_EQ(pixel(window.get(), t.x, y), pixel(other.get(), t.x, y)) << y;
      ASSERT_EQ(pixel(window.get(), right, y), pixel(other.get(), right, y)) << y;
    }
  }
}

}  // namespace
}  // namespace ramondi::testing
