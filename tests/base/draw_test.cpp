#include "presentation/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "content/constants.h"
#include "support/engine_fixture.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

constexpr Color BG = COLORS.BACKGROUND;
constexpr Color INK = COLORS.PANEL_BORDER;

// Pixels of the corner square at (x, y) strictly between ink and background.
int intermediate_pixels(SDL_Surface* surface, Rect square) {
  int count = 0;
  for (int y = square.y; y < square.bottom(); ++y) {
    for (int x = square.x; x < square.right(); ++x) {
      count += is_between(pixel(surface, x, y), INK, BG) ? 1 : 0;
    }
  }
  return count;
}

struct Probe {
  int x, y;
  Color expected;
};

TEST(RoundedFill, StraightEdgesAreSharpAndCornersSmooth) {
  SurfacePtr screen = make_surface(400, 300, BG);
  draw_fill_rounded_rect(screen.get(), {100, 100, 200, 120}, INK, 20);
  const Probe probes[] = {
      {200, 160, INK}, {100, 160, INK}, {299, 160, INK}, {99, 160, BG},   {300, 160, BG},
      {200, 100, INK}, {200, 219, INK}, {200, 99, BG},   {200, 220, BG},  {100, 100, BG},
      {299, 100, BG},  {100, 219, BG},  {299, 219, BG},  {120, 100, INK}, {100, 120, INK},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(pixel(screen.get(), probe.x, probe.y), probe.expected)
        << "at " << probe.x << ", " << probe.y;
  }
  for (const Rect corner : {Rect{100, 100, 20, 20}, Rect{280, 100, 20, 20}, Rect{100, 200, 20, 20},
                            Rect{280, 200, 20, 20}}) {
    EXPECT_GT(intermediate_pixels(screen.get(), corner), 10) << corner.x << ", " << corner.y;
  }
  EXPECT_EQ(intermediate_pixels(screen.get(), {120, 99, 160, 3}), 0);
}

TEST(RoundedFill, CornersAreSymmetric) {
  SurfacePtr screen = make_surface(200, 200, BG);
  draw_fill_rounded_rect(screen.get(), {10, 20, 101, 61}, INK, 17);
  for (int dy = 0; dy < 17; ++dy) {
    for (int dx = 0; dx < 17; ++dx) {
      const Color top_left = pixel(screen.get(), 10 + dx, 20 + dy);
      EXPECT_EQ(pixel(screen.get(), 110 - dx, 20 + dy), top_left);
      EXPECT_EQ(pixel(screen.get(), 10 + dx, 80 - dy), top_left);
      EXPECT_EQ(pixel(screen.get(), 110 - dx, 80 - dy), top_left);
    }
  }
}

TEST(RoundedFill, RadiusIsClampedToHalfTheSmallerSide) {
  SurfacePtr clamped = make_surface(100, 100, BG);
  SurfacePtr reference = make_surface(100, 100, BG);
  draw_fill_rounded_rect(clamped.get(), {10, 10, 60, 30}, INK, 1000);
  draw_fill_rounded_rect(reference.get(), {10, 10, 60, 30}, INK, 15);
  EXPECT_EQ(first_difference(clamped.get(), reference.get()), std::nullopt);
  // A pill: the middle of each short side is still reached.
  EXPECT_EQ(pixel(clamped.get(), 11, 25), INK);
  EXPECT_EQ(pixel(clamped.get(), 10, 11), BG);
}

TEST(RoundedFill, ZeroRadiusFillsTheWholeRectangle) {
  SurfacePtr screen = make_surface(50, 50, BG);
  draw_fill_rounded_rect(screen.get(), {5, 5, 10, 10}, INK, 0);
  EXPECT_EQ(pixel(screen.get(), 5, 5), INK);
  EXPECT_EQ(pixel(screen.get(), 14, 14), INK);
  EXPECT_EQ(pixel(screen.get(), 15, 15), BG);
}

TEST(RoundedOutline, LineWidthLiesInsideTheRectangle) {
  SurfacePtr screen = make_surface(500, 400, BG);
  draw_rounded_outline(screen.get(), {100, 100, 300, 200}, INK, 18, 3);
  const Probe probes[] = {
      {100, 200, INK}, {102, 200, INK}, {103, 200, BG},  {99, 200, BG},   {399, 200, INK},
      {397, 200, INK}, {396, 200, BG},  {400, 200, BG},  {250, 100, INK}, {250, 102, INK},
      {250, 103, BG},  {250, 99, BG},   {250, 299, INK}, {250, 297, INK}, {250, 296, BG},
      {250, 300, BG},  {100, 100, BG},  {250, 200, BG},  {118, 100, INK}, {100, 118, INK},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(pixel(screen.get(), probe.x, probe.y), probe.expected)
        << "at " << probe.x << ", " << probe.y;
  }
  EXPECT_GT(intermediate_pixels(screen.get(), {100, 100, 18, 18}), 10);
  // The inside of the corner is not filled.
  EXPECT_EQ(pixel(screen.get(), 112, 112), BG);
}

TEST(RoundedOutline, WidthOfHalfTheSideFillsTheShape) {
  SurfacePtr outline = make_surface(80, 80, BG);
  SurfacePtr filled = make_surface(80, 80, BG);
  draw_rounded_outline(outline.get(), {10, 10, 40, 20}, INK, 8, 10);
  draw_fill_rounded_rect(filled.get(), {10, 10, 40, 20}, INK, 8);
  EXPECT_EQ(first_difference(outline.get(), filled.get()), std::nullopt);
}

TEST(RoundedOutline, WidthBeyondTheRadius) {
  SurfacePtr screen = make_surface(100, 100, BG);
  draw_rounded_outline(screen.get(), {10, 10, 60, 60}, INK, 4, 8);
  EXPECT_EQ(pixel(screen.get(), 17, 17), INK);
  EXPECT_EQ(pixel(screen.get(), 18, 18), BG);
  EXPECT_EQ(pixel(screen.get(), 10, 10), BG);
}

// Drawing that reaches past the surface or its clip rectangle writes nothing outside.
TEST(Clipping, ShapesStayInsideTheClipRectangle) {
  SurfacePtr screen = make_surface(200, 150, BG);
  const Rect shapes[] = {{-50, -40, 120, 100},
                         {150, 100, 400, 300},
                         {-1000, -1000, 3000, 3000},
                         {190, 140, 10, 10},
                         {-20, 60, 30, 30}};
  for (const Rect& shape : shapes) {
    draw_fill_rounded_rect(screen.get(), shape, INK, 30);
    draw_rounded_outline(screen.get(), shape, COLORS.ERROR, 30, 4);
  }
  EXPECT_EQ(pixel(screen.get(), 0, 0), INK);

  SurfacePtr clipped = make_surface(200, 150, BG);
  SDL_Rect clip{20, 20, 50, 50};
  SDL_SetClipRect(clipped.get(), &clip);
  draw_fill_rounded_rect(clipped.get(), {0, 0, 200, 150}, INK, 40);
  draw_rounded_outline(clipped.get(), {0, 0, 200, 150}, COLORS.ERROR, 40, 30);
  draw_white_veil(clipped.get(), 200);
  SDL_SetClipRect(clipped.get(), nullptr);
  EXPECT_EQ(pixel(clipped.get(), 19, 40), BG);
  EXPECT_EQ(pixel(clipped.get(), 70, 40), BG);
  EXPECT_EQ(pixel(clipped.get(), 40, 70), BG);
  EXPECT_NE(pixel(clipped.get(), 20, 40), BG);
}

TEST(WhiteVeil, BlendsWhiteAtTheAlpha) {
  const struct {
    Color under;
    int alpha;
  } cases[] = {{BG, 215}, {BG, 225}, {COLORS.BLACK, 215}, {COLORS.BLACK, 225}, {COLORS.ERROR, 0}};
  for (const auto& c : cases) {
    SurfacePtr screen = make_surface(64, 48, c.under);
    draw_white_veil(screen.get(), c.alpha);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{30, 20}}) {
      const Color got = pixel(screen.get(), x, y);
      EXPECT_EQ(got.r, blended(255, c.under.r, c.alpha)) << c.alpha;
      EXPECT_EQ(got.g, blended(255, c.under.g, c.alpha)) << c.alpha;
      EXPECT_EQ(got.b, blended(255, c.under.b, c.alpha)) << c.alpha;
    }
  }
}

TEST(WhiteVeil, SizedVeilCoversOnlyItsArea) {
  SurfacePtr screen = make_surface(120, 80, COLORS.BLACK);
  draw_white_veil(screen.get(), 215, 100, 60);
  EXPECT_EQ(pixel(screen.get(), 99, 59).r, blended(255, COLORS.BLACK.r, 215));
  EXPECT_EQ(pixel(screen.get(), 100, 30), COLORS.BLACK);
  EXPECT_EQ(pixel(screen.get(), 30, 60), COLORS.BLACK);
  SurfacePtr small = make_surface(40, 30, COLORS.BLACK);
  draw_white_veil(small.get(), 215, 1440, 900);
  EXPECT_EQ(pixel(small.get(), 39, 29).r, blended(255, COLORS.BLACK.r, 215));
}

// Every channel value under every alpha, against the blend rounded to the nearest level. The
// row is 260 pixels: its bytes go sixteen at a time, and the last four one by one.
TEST(WhiteVeil, EveryValueAtEveryAlphaIsTheNearestLevel) {
  constexpr int kWidth = 260;
  int wrong = 0;
  for (int alpha = 0; alpha < 256; ++alpha) {
    SurfacePtr row = make_surface(kWidth, 1, COLORS.BLACK);
    for (int x = 0; x < kWidth; ++x) {
      const int v = x % 256;
      const Uint32 argb = 0xFF000000u | Uint32(v) << 16 | Uint32(255 - v) << 8 | Uint32(v ^ 0x5A);
      static_cast<Uint32*>(row->pixels)[x] = argb;
    }
    draw_white_veil(row.get(), alpha);
    for (int x = 0; x < kWidth; ++x) {
      const int v = x % 256;
      const auto reference = [alpha](int under) {
        return static_cast<int>(std::lround((255.0 * alpha + under * (255.0 - alpha)) / 255.0));
      };
      const Color got = pixel(row.get(), x, 0);
      const bool exact =
          got.r == reference(v) && got.g == reference(255 - v) && got.b == reference(v ^ 0x5A);
      if (!exact && ++wrong <= 5) {
        ADD_FAILURE() << "value " << v << " at alpha " << alpha << ": "
                      << ::testing::PrintToString(got);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

SurfacePtr pixels_surface(int width, int height, std::initializer_list<Uint32> argb) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  auto it = argb.begin();
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      row[x] = *it++;
    }
  }
  return surface;
}

Uint32 argb_at(SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                         y * surface->pitch)[x];
}

TEST(ScaleSmooth, AveragesAreasWithAlpha) {
  const struct {
    const char* name;
    SurfacePtr source;
    int width, height;
    std::vector<Uint32> expected;
  } cases[] = {
      {"blocks",
       pixels_surface(4, 2,
                      {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000,
                       0xFF0000FF, 0xFF0000FF}),
       2,
       1,
       {0xFFFF0000, 0xFF0000FF}},
      {"checker",
       pixels_surface(2, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}),
       1,
       1,
       {0xFF808080}},
      // A transparent pixel lends no colour, only transparency.
      {"transparent", pixels_surface(2, 1, {0xFFFF0000, 0x0000FF00}), 1, 1, {0x80FF0000}},
      {"all transparent", pixels_surface(2, 1, {0x00FF0000, 0x0000FF00}), 1, 1, {0x00000000}},
      // Three into two: each target pixel takes one and a half source pixels.
      {"fractional",
       pixels_surface(3, 1, {0xFF000000, 0xFF969696, 0xFFFFFFFF}),
       2,
       1,
       {0xFF323232, 0xFFDCDCDC}},
  };
  for (const auto& c : cases) {
    SurfacePtr scaled = scale_surface_smooth(c.source.get(), c.width, c.height);
    ASSERT_EQ(scaled->w, c.width) << c.name;
    ASSERT_EQ(scaled->h, c.height) << c.name;
    EXPECT_EQ(scaled->format->format, SDL_PIXELFORMAT_ARGB8888) << c.name;
    for (int x = 0; x < c.width; ++x) {
      EXPECT_EQ(argb_at(scaled.get(), x, 0), c.expected[x]) << c.name << " x " << x;
    }
  }
}

TEST(ScaleSmooth, ConvertsOtherFormatsAndRejectsEmptySizes) {
  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 24, SDL_PIXELFORMAT_RGB24));
  SDL_FillRect(rgb.get(), nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
  SurfacePtr scaled = scale_surface_smooth(rgb.get(), 2, 3);
  EXPECT_EQ(argb_at(scaled.get(), 1, 2), 0xFF0A141Eu);
  EXPECT_THROW(scale_surface_smooth(rgb.get(), 0, 3), std::invalid_argument);
  EXPECT_THROW(scale_surface_smooth(nullptr, 2, 3), std::invalid_argument);
}

TEST(AntialiasedShapes, DotsAndLinesCoverWhatTheyShouldWithSmoothEdges) {
  SurfacePtr screen = make_surface(200, 120, BG);
  draw_dot_aa(screen.get(), 50.5, 50.5, 10, INK);
  EXPECT_EQ(pixel(screen.get(), 50, 50), INK);
  EXPECT_EQ(pixel(screen.get(), 57, 50), INK) << "inside the radius";
  EXPECT_EQ(pixel(screen.get(), 62, 50), BG) << "beyond it";
  EXPECT_EQ(pixel(screen.get(), 50, 39), BG);
  // Along the diagonal the edge falls inside pixels, which blend.
  EXPECT_GT(intermediate_pixels(screen.get(), {55, 55, 6, 6}), 0);

  // A horizontal line 4 thick: rows 98 to 101 whole, the ends round.
  draw_line_aa(screen.get(), 120, 100, 180, 100, 4, INK);
  for (const int y : {98, 99, 100, 101}) {
    EXPECT_EQ(pixel(screen.get(), 150, y), INK) << y;
  }
  EXPECT_EQ(pixel(screen.get(), 150, 97), BG);
  EXPECT_EQ(pixel(screen.get(), 150, 102), BG);
  EXPECT_EQ(pixel(screen.get(), 184, 100), BG) << "past the round end";

  // A slanted line: its middle is ink, its sides blend, a pixel far from it is untouched.
  draw_line_aa(screen.get(), 100, 10, 190, 60, 5, INK);
  EXPECT_EQ(pixel(screen.get(), 145, 35), INK);
  EXPECT_GT(intermediate_pixels(screen.get(), {140, 25, 12, 20}), 0);
  EXPECT_EQ(pixel(screen.get(), 145, 50), BG);
}

TEST(AntialiasedShapes, ClippedToTheSurfaceAndSafeWithAbsurdInput) {
  SurfacePtr screen = make_surface(40, 30, BG);
  draw_line_aa(screen.get(), -1e9, 15, 1e9, 15, 3, INK);
  EXPECT_EQ(pixel(screen.get(), 0, 15), INK);
  EXPECT_EQ(pixel(screen.get(), 39, 15), INK);
  draw_dot_aa(screen.get(), 39, 29, 8, INK);
  EXPECT_EQ(pixel(screen.get(), 38, 28), INK);
  SurfacePtr untouched = make_surface(40, 30, BG);
  SurfacePtr other = make_surface(40, 30, BG);
  draw_line_aa(other.get(), 0, 0, 30, 30, 0, INK);
  draw_line_aa(other.get(), 0, 0, std::nan(""), 30, 3, INK);
  draw_dot_aa(other.get(), 10, 10, -2, INK);
  draw_dot_aa(nullptr, 10, 10, 2, INK);
  EXPECT_EQ(first_difference(other.get(), untouched.get()), std::nullopt);
  // A line of no length is a dot.
  draw_line_aa(other.get(), 20.5, 15.5, 20.5, 15.5, 6, INK);
  EXPECT_EQ(pixel(other.get(), 20, 15), INK);
  EXPECT_EQ(pixel(other.get(), 20, 20), BG);
}

// Each call below differs from the one before it in one argument (or the blitted pixels), so
// each must give a digest of its own; the same call gives the same digest again; and the
// digest's surface is left as it was.
TEST(FrameDigest, EveryArgumentOfEveryCallCounts) {
  SurfacePtr screen = make_surface(64, 48, BG);
  SurfacePtr line = make_surface(8, 4, INK);
  SurfacePtr other_line = make_surface(8, 4, INK);
  static_cast<Uint32*>(other_line->pixels)[5] ^= 1;
  SurfacePtr marked_line = make_surface(8, 4, INK);  // the pixels of `line`, but a number
  mark_unchanging(marked_line.get());
  using Draw = std::function<void(SDL_Surface*)>;
  const Draw calls[] = {
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {1, 2, 30, 20}, INK, 5);
      },
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {2, 2, 30, 20}, INK, 5);
      },
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {2, 3, 30, 20}, INK, 5);
      },
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {2, 3, 31, 20}, INK, 5);
      },
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {2, 3, 31, 21}, INK, 5);
      },
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {2, 3, 31, 21}, BG, 5);
      },
      [](SDL_Surface* s) {
        draw_fill_rounded_rect(s, {2, 3, 31, 21}, BG, 6);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {1, 2, 30, 20}, INK, 5, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 2, 30, 20}, INK, 5, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 3, 30, 20}, INK, 5, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 3, 31, 20}, INK, 5, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 3, 31, 21}, INK, 5, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 3, 31, 21}, BG, 5, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 3, 31, 21}, BG, 6, 2);
      },
      [](SDL_Surface* s) {
        draw_rounded_outline(s, {2, 3, 31, 21}, BG, 6, 3);
      },
      [](SDL_Surface* s) { fill_surface(s, INK); },
      [](SDL_Surface* s) { fill_surface(s, BG); },
      [](SDL_Surface* s) { draw_white_veil(s, 200, 30, 20); },
      [](SDL_Surface* s) { draw_white_veil(s, 201, 30, 20); },
      [](SDL_Surface* s) { draw_white_veil(s, 201, 31, 20); },
      [](SDL_Surface* s) { draw_white_veil(s, 201, 31, 21); },
      [&](SDL_Surface* s) { blit_at(s, line.get(), 3, 4); },
      [&](SDL_Surface* s) { blit_at(s, line.get(), 4, 4); },
      [&](SDL_Surface* s) { blit_at(s, line.get(), 4, 5); },
      [&](SDL_Surface* s) { blit_at(s, other_line.get(), 4, 5); },
      [&](SDL_Surface* s) { blit_at(s, marked_line.get(), 4, 5); },
      [&](SDL_Surface* s) {
        blit_at(s, line.get(), 3, 4);
        blit_at(s, line.get(), 4, 4);
      },
  };
  const auto digest = [&](const Draw& draw) {
    const FrameDigest recording(screen.get());
    draw(screen.get());
    return recording.value();
  };
  std::set<std::uint64_t> seen;
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    const std::uint64_t value = digest(calls[i]);
    EXPECT_TRUE(seen.insert(value).second) << "call " << i << " gives an earlier call's digest";
    EXPECT_EQ(digest(calls[i]), value) << "call " << i << " again";
  }
  EXPECT_FALSE(has_ink(screen.get(), {0, 0, 64, 48}, BG));
}

// Text lines and pictures are marked once made: the digest names them by their number, which no
// other surface gets, without reading their pixels.
TEST(FrameDigest, AnUnchangingSurfaceIsNamedByItsNumber) {
  SurfacePtr screen = make_surface(20, 20, BG);
  SurfacePtr picture = make_surface(8, 4, INK);
  mark_unchanging(picture.get());
  const auto digest = [&] {
    const FrameDigest recording(screen.get());
    blit_at(screen.get(), picture.get(), 1, 1);
    return recording.value();
  };
  const std::uint64_t first = digest();
  static_cast<Uint32*>(picture->pixels)[0] ^= 1;
  EXPECT_EQ(digest(), first) << "its pixels are not read";
  mark_unchanging(picture.get());
  EXPECT_NE(digest(), first) << "a new number is a new picture";
  const SurfacePtr copy(SDL_DuplicateSurface(picture.get()));
  EXPECT_EQ(unchanging_id(copy.get()), 0u) << "a copy is not marked";
}

TEST(FrameDigest, OtherSurfacesAreStillDrawnAndOnlyOneIsOpen) {
  SurfacePtr screen = make_surface(20, 20, BG);
  SurfacePtr cache = make_surface(20, 20, BG);
  {
    const FrameDigest recording(screen.get());
    EXPECT_THROW(FrameDigest{cache.get()}, std::logic_error);
    fill_surface(cache.get(), INK);
    fill_surface(screen.get(), INK);
  }
  EXPECT_EQ(pixel(cache.get(), 10, 10), INK);
  EXPECT_EQ(pixel(screen.get(), 10, 10), BG);
  fill_surface(screen.get(), INK);
  EXPECT_EQ(pixel(screen.get(), 10, 10), INK) << "drawing goes on once the digest is closed";
}

// Random bytes in a surface of `format`; a source's alpha takes 0 and 255 in long runs, as a
// rendered line's does, and every other value between them.
SurfacePtr noise_surface(int width, int height, Uint32 format, std::mt19937& random) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      const Uint32 value = random();
      const Uint32 run = (x / 5 + y) % 3;  // transparent, opaque or anything
      const Uint32 alpha = run == 0 ? 0 : run == 1 ? 255 : value >> 24;
      row[x] = (value & 0x00FFFFFF) | alpha << 24;
    }
  }
  return surface;
}

// Lines and pictures blitted onto the window's format go through a blitter of our own, which
// must leave every byte as SDL's would, wherever the source lies and whatever the clip.
TEST(Blit, EveryByteAsSdlBlitsIt) {
  std::mt19937 random(7);
  const struct {
    int width, height, x, y;
    Rect clip;
  } cases[] = {
      {37, 9, 3, 2, {0, 0, 64, 48}},     // tails of 1 pixel after fours
      {4, 4, 60, 44, {0, 0, 64, 48}},    // exactly four, at the corner
      {30, 20, -7, -5, {0, 0, 64, 48}},  // over the top left edge
      {30, 20, 50, 40, {0, 0, 64, 48}},  // over the bottom right edge
      {30, 20, 5, 5, {9, 7, 13, 6}},     // inside a clip rectangle
      {1, 1, 10, 10, {0, 0, 64, 48}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.width << " x " << c.height << " at " << c.x << ", " << c.y);
    const SurfacePtr source = noise_surface(c.width, c.height, SDL_PIXELFORMAT_ARGB8888, random);
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND);
    const SurfacePtr ours = noise_surface(64, 48, SDL_PIXELFORMAT_RGB888, random);
    const SurfacePtr sdl(SDL_DuplicateSurface(ours.get()));
    const SDL_Rect clip = c.clip.to_sdl();
    SDL_SetClipRect(ours.get(), &clip);
    SDL_SetClipRect(sdl.get(), &clip);
    blit_at(ours.get(), source.get(), c.x, c.y);
    SDL_Rect at{c.x, c.y, 0, 0};
    SDL_BlitSurface(source.get(), nullptr, sdl.get(), &at);
    ASSERT_TRUE(same_pixels(ours.get(), sdl.get()));
    // A source with an alpha of its own is SDL's to blit, to the same result.
    SDL_SetSurfaceAlphaMod(source.get(), 128);
    blit_at(ours.get(), source.get(), c.x, c.y);
    at = {c.x, c.y, 0, 0};  // SDL leaves the clipped rectangle in it
    SDL_BlitSurface(source.get(), nullptr, sdl.get(), &at);
    ASSERT_TRUE(same_pixels(ours.get(), sdl.get()));
  }
}

// A frame drawn again only in the areas where its operations changed equals the whole new
// frame drawn afresh: random frames of panels, outlines, blits, lines and dots, each changed in
// a few operations (one moved, recoloured, added or taken away).
TEST(ChangedAreas, DrawingThemAgainGivesTheNewFrame) {
  std::mt19937 random(11);
  const SurfacePtr line = noise_surface(23, 7, SDL_PIXELFORMAT_ARGB8888, random);
  SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
  struct Operation {
    int kind, x, y, w, h;
    Color color;
  };
  const auto random_operation = [&] {
    const auto in = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    return Operation{in(0, 4),
                     in(-20, 150),
                     in(-20, 110),
                     in(1, 80),
                     in(1, 60),
                     Color{static_cast<Uint8>(in(0, 255)), static_cast<Uint8>(in(0, 255)),
                           static_cast<Uint8>(in(0, 255))}};
  };
  const auto draw = [&](SDL_Surface* s, const std::vector<Operation>& frame) {
    fill_surface(s, BG);
    for (const Operation& o : frame) {
      switch (o.kind) {
        case 0:
          draw_fill_rounded_rect(s, {o.x, o.y, o.w, o.h}, o.color, 12);
          break;
        case 1:
          draw_rounded_outline(s, {o.x, o.y, o.w, o.h}, o.color, 9, 3);
          break;
        case 2:
          blit_at(s, line.get(), o.x, o.y);
          break;
        case 3:
          draw_line_aa(s, o.x, o.y, o.x + o.w, o.y + o.h / 2.0, 3.5, o.color);
          break;
        default:
          draw_dot_aa(s, o.x + 0.25, o.y + 0.5, o.w / 8.0, o.color);
          break;
      }
    }
  };
  const auto operations_of = [&](SDL_Surface* s, const std::vector<Operation>& frame) {
    std::vector<DrawnOperation> operations;
    const FrameDigest recording(s, &operations);
    draw(s, frame);
    return operations;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<Operation> before(static_cast<std::size_t>(random() % 12));
    for (Operation& o : before) {
      o = random_operation();
    }
    std::vector<Operation> after = before;
    for (int change = 0, changes = 1 + static_cast<int>(random() % 3); change < changes; ++change) {
      const std::size_t at = after.empty() ? 0 : random() % after.size();
      switch (random() % 3) {
        case 0:
          after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), random_operation());
          break;
        case 1:
          if (!after.empty()) {
            after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
          }
          break;
        default:
          if (!after.empty()) {
            after[at].x += 7;
            after[at].color.r ^= 0x55;
          }
          break;
      }
    }
    const SurfacePtr shown = noise_surface(140, 100, SDL_PIXELFORMAT_RGB888, random);
    const SurfacePtr fresh(SDL_DuplicateSurface(shown.get()));
    const std::vector<DrawnOperation> old_operations = operations_of(shown.get(), before);
    draw(shown.get(), before);
    const std::vector<Rect> areas =
        changed_areas(old_operations, operations_of(shown.get(), after), {0, 0, 140, 100});
    for (const Rect& area : areas) {
      const ClipGuard clip(shown.get(), area);
      draw(shown.get(), after);
    }
    draw(fresh.get(), after);
    ASSERT_TRUE(same_pixels(shown.get(), fresh.get())) << "round " << round;
    ASSERT_LE(areas.size(), 4u);
  }
}

// A frame drawn from its draw list, whole, in bands of rows on helper threads, or within a clip
// rectangle, has the pixels of the calls that made the list, on every kind of operation; a blit
// keeps its source even once the owner lets it go, as the font cache may between the pass that
// makes the list and the drawing.
TEST(DrawList, DrawsTheFrameItsCallsDraw) {
  std::mt19937 random(5);
  SurfacePtr line, opaque_line;  // made for each format, freed once the list is kept
  const auto frame = [&](SDL_Surface* s) {
    fill_surface(s, BG);
    for (int i = 0; i < 60; ++i) {
      const int x = i * 137 % 1040 - 20, y = i * 53 % 740 - 20;
      const Color color{static_cast<Uint8>(i * 40), static_cast<Uint8>(255 - i * 3), 90};
      draw_fill_rounded_rect(s, {x, y, 70, 45}, color, 12);
      draw_rounded_outline(s, {x + 5, y + 3, 60, 50}, INK, 9, 3);
      blit_at(s, line.get(), x + 11, y + 17);
      blit_at(s, opaque_line.get(), y, x + 30);
      draw_line_aa(s, x, y, x + 90, y + 31.5, 3.5, color);
      draw_dot_aa(s, x + 0.25, y + 0.5, 6.5, INK);
    }
    draw_white_veil(s, 130, 750, 460);
  };
  // Large enough for several bands, even within the clip.
  const auto surface = [](Uint32 format) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 1000, 700, 32, format));
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    line = noise_surface(23, 7, SDL_PIXELFORMAT_ARGB8888, random);
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
    opaque_line = make_surface(40, 9, INK);  // no blending: SDL's own blitter
    SDL_SetSurfaceBlendMode(opaque_line.get(), SDL_BLENDMODE_NONE);
    SurfacePtr expected = surface(format);
    frame(expected.get());
    SDL_SetSurfaceBlendMode(expected.get(), SDL_BLENDMODE_NONE);  // copied as it is
    SurfacePtr recorded = surface(format);
    DrawList drawing;
    {
      const FrameDigest recording(recorded.get(), nullptr, &drawing);
      frame(recorded.get());
    }
    line.reset();
    opaque_line.reset();
    const struct {
      const char* name;
      std::optional<Rect> clip;
      bool bands;
    } cases[] = {
        {"whole", std::nullopt, false},
        {"in bands", std::nullopt, true},
        {"in bands within a clip", Rect{13, 57, 901, 603}, true},
        {"within a clip", Rect{13, 57, 901, 603}, false},
    };
    for (const auto& c : cases) {
      SurfacePtr drawn = surface(format);
      SurfacePtr want(SDL_DuplicateSurface(drawn.get()));
      {
        const ClipGuard clip(drawn.get(), c.clip.value_or(Rect{0, 0, drawn->w, drawn->h}));
        c.bands ? drawing.draw_in_bands(drawn.get()) : drawing.draw(drawn.get());
      }
      {
        // What the calls draw within the clip, and nothing beyond.
        const Rect area = c.clip.value_or(Rect{0, 0, want->w, want->h});
        SDL_Rect from = area.to_sdl(), to = from;
        SDL_BlitSurface(expected.get(), &from, want.get(), &to);
      }
      EXPECT_TRUE(same_pixels(drawn.get(), want.get()))
          << c.name << ", format " << SDL_GetPixelFormatName(format);
    }
  }
}

TEST(ChangedAreas, WhereTwoFramesDiffer) {
  const auto op = [](Rect area, std::uint64_t value) { return DrawnOperation{area, value}; };
  const Rect bounds{0, 0, 100, 80};
  const DrawnOperation back = op(bounds, 1), panel = op({10, 10, 30, 20}, 2),
                       ring = op({60, 40, 20, 20}, 3), moved_ring = op({60, 10, 20, 20}, 3),
                       line = op({5, 60, 30, 5}, 4), off = op({150, 10, 20, 20}, 5);
  const struct {
    const char* name;
    std::vector<DrawnOperation> before, after;
    std::vector<Rect> areas;
  } cases[] = {
      {"the same", {back, panel, ring}, {back, panel, ring}, {}},
      {"one moved",
       {back, panel, ring},
       {back, panel, moved_ring},
       {{60, 40, 20, 20}, {60, 10, 20, 20}}},
      {"one moved over its place",
       {back, panel, ring},
       {back, panel, op({65, 45, 20, 20}, 3)},
       {{60, 40, 25, 25}}},
      {"one added at the end", {back, panel}, {back, panel, line}, {{5, 60, 30, 5}}},
      {"one taken away between", {back, panel, ring, line}, {back, ring, line}, {{10, 10, 30, 20}}},
      {"two apart",
       {back, panel, line},
       {back, op({10, 10, 30, 20}, 9), op({5, 60, 30, 5}, 9)},
       {{10, 10, 30, 20}, {5, 60, 30, 5}}},
      {"beyond the bounds", {back, panel}, {back, panel, off}, {}},
      {"the background", {back, panel}, {op(bounds, 7), panel}, {bounds}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(changed_areas(c.before, c.after, bounds), c.areas) << c.name;
  }
  // Past four areas, one box holds them all.
  std::vector<DrawnOperation> many{back}, changed{back};
  for (int i = 0; i < 6; ++i) {
    many.push_back(op({i * 15, 5 + i, 10, 10}, 1));
    changed.push_back(op({i * 15, 5 + i, 10, 10}, 2));
  }
  EXPECT_EQ(changed_areas(many, changed, bounds), (std::vector<Rect>{{0, 5, 85, 15}}));
}

}  // namespace
}  // namespace ramondi::testing
