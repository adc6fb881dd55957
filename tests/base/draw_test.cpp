/*
 * Checks the drawing primitives by reading pixels back: rounded fills and outlines, clipping, the
 * white veil, smooth scaling, antialiased dots and lines, and the digest that records a frame's
 * drawing calls. The shape tests draw in INK on a BG surface and probe both sides of an edge, so a
 * shift by one pixel shows; smooth edges are counted with intermediate_pixels instead of being
 * compared exactly. The scaling tests compare raw 32-bit values, since alpha matters there. The
 * digest tests open a FrameDigest on a surface, issue ordinary drawing calls and read the value
 * while it is open; until it goes out of scope that surface takes no ink.
 */
#include "presentation/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "content/constants.h"
#include "support/engine_fixture.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

// INK and BG must stay different colours with levels between them, or intermediate_pixels would
// have nothing to count.
constexpr Color BG = COLORS.BACKGROUND;
constexpr Color INK = COLORS.PANEL_BORDER;

// Pixels of the corner square at (x, y) strictly between ink and background.
int intermediate_pixels(SDL_Surface* surface, Rect square) {
  // The right and bottom edges are exclusive, so neighbouring squares share no pixel and a square
  // of no size counts 0.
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
  // The rectangle covers columns 100 to 299 and rows 100 to 219, which is why the probes expect
  // ink at 299 and background at 300. With radius 20 the straight top edge begins at column 120,
  // the first one that must be full ink.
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
  // One square of the radius's size per corner; the far ones start at 300 - 20 = 280 and 220 - 20
  // = 200. Counting more than 10 blended pixels leaves the exact smoothing open but fails on a
  // hard, stepped corner.
  for (const Rect corner : {Rect{100, 100, 20, 20}, Rect{280, 100, 20, 20}, Rect{100, 200, 20, 20},
                            Rect{280, 200, 20, 20}}) {
    EXPECT_GT(intermediate_pixels(screen.get(), corner), 10) << corner.x << ", " << corner.y;
  }
  // Rows 99 to 101 between the two top corners: the row above the edge is pure background and the
  // two below it pure ink, so a straight edge must not blend at all.
  EXPECT_EQ(intermediate_pixels(screen.get(), {120, 99, 160, 3}), 0);
}

TEST(RoundedFill, CornersAreSymmetric) {
  SurfacePtr screen = make_surface(200, 200, BG);
  // Odd sides put the centre inside a pixel, where a rounding slip would favour one side. The last
  // column is 10 + 101 - 1 = 110 and the last row 20 + 61 - 1 = 80, so the mirror of (10 + dx, 20
  // + dy) is (110 - dx, 80 - dy).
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
  // The smaller side is 30, so a radius of 1000 must draw exactly what 15 draws.
  draw_fill_rounded_rect(clamped.get(), {10, 10, 60, 30}, INK, 1000);
  draw_fill_rounded_rect(reference.get(), {10, 10, 60, 30}, INK, 15);
  EXPECT_EQ(first_difference(clamped.get(), reference.get()), std::nullopt);
  // A pill: the middle of each short side is still reached.
  EXPECT_EQ(pixel(clamped.get(), 11, 25), INK);
  // Just under the top left corner the pill's curve is still far to the right, so the pixel stays
  // background.
  EXPECT_EQ(pixel(clamped.get(), 10, 11), BG);
}

TEST(RoundedFill, ZeroRadiusFillsTheWholeRectangle) {
  SurfacePtr screen = make_surface(50, 50, BG);
  draw_fill_rounded_rect(screen.get(), {5, 5, 10, 10}, INK, 0);
  EXPECT_EQ(pixel(screen.get(), 5, 5), INK);
  // The rectangle's last pixel is 5 + 10 - 1 = 14 in both directions; 15 is the first one outside.
  EXPECT_EQ(pixel(screen.get(), 14, 14), INK);
  EXPECT_EQ(pixel(screen.get(), 15, 15), BG);
}

TEST(RoundedOutline, LineWidthLiesInsideTheRectangle) {
  SurfacePtr screen = make_surface(500, 400, BG);
  // The 3 pixels of width count inwards from the rectangle's edge: columns 100 to 102 on the left
  // and 397 to 399 on the right are ink, while 99, 103, 396 and 400 stay background.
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
  // The corner square has the side of the radius, 18, and holds the smooth edges of both the outer
  // and the inner curve.
  EXPECT_GT(intermediate_pixels(screen.get(), {100, 100, 18, 18}), 10);
  // The inside of the corner is not filled.
  EXPECT_EQ(pixel(screen.get(), 112, 112), BG);
}

TEST(RoundedOutline, WidthOfHalfTheSideFillsTheShape) {
  SurfacePtr outline = make_surface(80, 80, BG);
  SurfacePtr filled = make_surface(80, 80, BG);
  // The height is 20, so bands 10 thick from the top and the bottom meet in the middle and leave
  // no hole. The result must equal the plain fill, corner smoothing included.
  draw_rounded_outline(outline.get(), {10, 10, 40, 20}, INK, 8, 10);
  draw_fill_rounded_rect(filled.get(), {10, 10, 40, 20}, INK, 8);
  EXPECT_EQ(first_difference(outline.get(), filled.get()), std::nullopt);
}

TEST(RoundedOutline, WidthBeyondTheRadius) {
  SurfacePtr screen = make_surface(100, 100, BG);
  // With the width above the radius, 8 against 4, no radius is left for the inner edge, so the
  // hollow has square corners: (17, 17) is the last ink on the diagonal and (18, 18) is already
  // pure background.
  draw_rounded_outline(screen.get(), {10, 10, 60, 60}, INK, 4, 8);
  EXPECT_EQ(pixel(screen.get(), 17, 17), INK);
  EXPECT_EQ(pixel(screen.get(), 18, 18), BG);
  EXPECT_EQ(pixel(screen.get(), 10, 10), BG);
}

// Drawing that reaches past the surface or its clip rectangle writes nothing outside.
TEST(Clipping, ShapesStayInsideTheClipRectangle) {
  SurfacePtr screen = make_surface(200, 150, BG);
  // The shapes hang over the top left, the bottom right and the left side, cover the surface from
  // far outside, and fit exactly into the last corner with a radius larger than the shape.
  const Rect shapes[] = {{-50, -40, 120, 100},
                         {150, 100, 400, 300},
                         {-1000, -1000, 3000, 3000},
                         {190, 140, 10, 10},
                         {-20, 60, 30, 30}};
  for (const Rect& shape : shapes) {
    draw_fill_rounded_rect(screen.get(), shape, INK, 30);
    draw_rounded_outline(screen.get(), shape, COLORS.ERROR, 30, 4);
  }
  // The huge shape fills this pixel, while its outline in the error colour lies near -1000 and
  // 2000, off the surface; ink here shows that the outline was not pulled in to the surface's
  // border.
  EXPECT_EQ(pixel(screen.get(), 0, 0), INK);

  SurfacePtr clipped = make_surface(200, 150, BG);
  // The clip covers columns and rows 20 to 69, so the probes at 19 and 70 are the nearest pixels
  // outside it. All three calls would reach them without the clip.
  SDL_Rect clip{20, 20, 50, 50};
  SDL_SetClipRect(clipped.get(), &clip);
  draw_fill_rounded_rect(clipped.get(), {0, 0, 200, 150}, INK, 40);
  draw_rounded_outline(clipped.get(), {0, 0, 200, 150}, COLORS.ERROR, 40, 30);
  draw_white_veil(clipped.get(), 200);
  SDL_SetClipRect(clipped.get(), nullptr);
  EXPECT_EQ(pixel(clipped.get(), 19, 40), BG);
  EXPECT_EQ(pixel(clipped.get(), 70, 40), BG);
  EXPECT_EQ(pixel(clipped.get(), 40, 70), BG);
  // Column 20 is the first inside the clip and lies in the outline, 30 wide; this guards against
  // passing the test by drawing nothing.
  EXPECT_NE(pixel(clipped.get(), 20, 40), BG);
}

// The result starts at the larger left and top and ends at the smaller right and bottom, with
// sizes held at 0. For example, x from -50 with width 120 ends at 70, so against 0 to 200 it gives
// x 0 and width 70. Without an overlap the origin is still the larger left and top, as in {30, 40,
// 0, 0}.
TEST(RectIntersection, ThePixelsBothCoverOrNone) {
  const struct {
    Rect a, b, both;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 100, 80}, {20, 10, 5, 5}, {20, 10, 5, 5}},
      {{-50, -40, 120, 100}, {0, 0, 200, 150}, {0, 0, 70, 60}},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},   // edge to edge
      {{0, 0, 10, 10}, {30, 40, 10, 10}, {30, 40, 0, 0}},  // far apart
      {{0, 0, 10, 10}, {2, 2, 0, 5}, {2, 2, 0, 5}},        // of no width
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.intersection(c.b), c.both)
        << c.a.x << ", " << c.a.y << " and " << c.b.x << ", " << c.b.y;
    // One side of zero is enough to make a rectangle empty, even when the other side is positive,
    // as with the edge-to-edge pair.
    EXPECT_EQ(c.a.intersection(c.b).empty(), c.both.width == 0 || c.both.height == 0);
  }
}

TEST(WhiteVeil, BlendsWhiteAtTheAlpha) {
  const struct {
    Color under;
    int alpha;
  } cases[] = {{BG, 215}, {BG, 225}, {COLORS.BLACK, 215}, {COLORS.BLACK, 225}, {COLORS.ERROR, 0}};
  for (const auto& c : cases) {
    SurfacePtr screen = make_surface(64, 48, c.under);
    draw_white_veil(screen.get(), c.alpha);
    // Both opposite corners are probed, so a veil that misses the first or the last row or column
    // fails.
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
  // The sized veil starts at the surface's top left, so (99, 59) is its last pixel, and column 100
  // and row 60 are the first ones untouched.
  draw_white_veil(screen.get(), 215, 100, 60);
  EXPECT_EQ(pixel(screen.get(), 99, 59).r, blended(255, COLORS.BLACK.r, 215));
  EXPECT_EQ(pixel(screen.get(), 100, 30), COLORS.BLACK);
  EXPECT_EQ(pixel(screen.get(), 30, 60), COLORS.BLACK);
  SurfacePtr small = make_surface(40, 30, COLORS.BLACK);
  // A veil larger than its surface is cut to it and still covers the last pixel.
  draw_white_veil(small.get(), 215, 1440, 900);
  EXPECT_EQ(pixel(small.get(), 39, 29).r, blended(255, COLORS.BLACK.r, 215));
}

// Every channel value under every alpha, against the blend rounded to the nearest level.
TEST(WhiteVeil, EveryValueAtEveryAlphaIsTheNearestLevel) {
  // 260 columns hold all 256 values and then 0 to 3 once more.
  constexpr int kWidth = 260;
  int wrong = 0;
  for (int alpha = 0; alpha < 256; ++alpha) {
    SurfacePtr row = make_surface(kWidth, 1, COLORS.BLACK);
    for (int x = 0; x < kWidth; ++x) {
      const int v = x % 256;
      // Red rises, green falls and blue is a reshuffle of the same range, so each channel meets
      // every value from 0 to 255, and the three differ from each other in most columns. Mixing up
      // channels therefore shows as well.
      const Uint32 argb = 0xFF000000u | Uint32(v) << 16 | Uint32(255 - v) << 8 | Uint32(v ^ 0x5A);
      static_cast<Uint32*>(row->pixels)[x] = argb;
    }
    draw_white_veil(row.get(), alpha);
    for (int x = 0; x < kWidth; ++x) {
      const int v = x % 256;
      // The exact blend in floating point, rounded to the nearest level: 100 under alpha 128 gives
      // (255 * 128 + 100 * 127) / 255, about 177.8, hence 178.
      const auto reference = [alpha](int under) {
        return static_cast<int>(std::lround((255.0 * alpha + under * (255.0 - alpha)) / 255.0));
      };
      const Color got = pixel(row.get(), x, 0);
      const bool exact =
          got.r == reference(v) && got.g == reference(255 - v) && got.b == reference(v ^ 0x5A);
      // Every wrong pixel is counted, but only the first five are reported, since a fault in the
      // blend could otherwise print tens of thousands of lines.
      if (!exact && ++wrong <= 5) {
        ADD_FAILURE() << "value " << v << " at alpha " << alpha << ": "
                      << ::testing::PrintToString(got);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Builds a surface from values given row by row. The list must hold at least width * height
// values, as the iterator moves on without a check.
SurfacePtr pixels_surface(int width, int height, std::initializer_list<Uint32> argb) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  auto it = argb.begin();
  for (int y = 0; y < height; ++y) {
    // Rows are found through the pitch, which is in bytes and may exceed width * 4; indexing the
    // pixels as one block could land in the padding.
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      row[x] = *it++;
    }
  }
  return surface;
}

// Reads the raw value with its alpha. The surface must have 32-bit pixels, and x and y must lie
// inside it, as nothing is checked here.
Uint32 argb_at(SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                         y * surface->pitch)[x];
}

// Halves round up: the checker averages two black and two white pixels to 127.5, which becomes
// 0x80. In the transparent case alpha is likewise 127.5, but the colours are weighted by alpha, so
// red stays 0xFF instead of being halved. With no alpha at all there is no weight to divide by,
// and the result is plain zero.
TEST(ScaleSmooth, AveragesAreasWithAlpha) {
  const struct {
    const char* name;
    SurfacePtr source;
    int width, height;
    // One value per target column. In the fractional case the left pixel is (0 + 150 / 2) / 1.5 =
    // 50, or 0x32, and the right one (150 / 2 + 255) / 1.5 = 220, or 0xDC.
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
    // Reading row 0 is enough while all cases scale to a height of 1; a taller case would need a
    // loop over y as well.
    for (int x = 0; x < c.width; ++x) {
      EXPECT_EQ(argb_at(scaled.get(), x, 0), c.expected[x]) << c.name << " x " << x;
    }
  }
}

TEST(ScaleSmooth, ConvertsOtherFormatsAndRejectsEmptySizes) {
  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 24, SDL_PIXELFORMAT_RGB24));
  SDL_FillRect(rgb.get(), nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
  SurfacePtr scaled = scale_surface_smooth(rgb.get(), 2, 3);
  // One even colour averages to itself, so 10, 20, 30 must come back as 0A, 14, 1E, with full
  // alpha added because the source format has none.
  EXPECT_EQ(argb_at(scaled.get(), 1, 2), 0xFF0A141Eu);
  EXPECT_THROW(scale_surface_smooth(rgb.get(), 0, 3), std::invalid_argument);
  EXPECT_THROW(scale_surface_smooth(nullptr, 2, 3), std::invalid_argument);
}

TEST(AntialiasedShapes, DotsAndLinesCoverWhatTheyShouldWithSmoothEdges) {
  SurfacePtr screen = make_surface(200, 120, BG);
  // The centre (50.5, 50.5) is the middle of pixel (50, 50). Pixel 57 then lies 7 from it and
  // pixel 62 lies 12, on either side of the radius of 10.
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
  // The round end adds half the thickness, so the line reaches to 182 and no further.
  EXPECT_EQ(pixel(screen.get(), 184, 100), BG) << "past the round end";

  // A slanted line: its middle is ink, its sides blend, a pixel far from it is untouched.
  draw_line_aa(screen.get(), 100, 10, 190, 60, 5, INK);
  // (145, 35) is the midpoint of the two ends. The pixel at (145, 50) is about 13 away from the
  // line, far more than half its thickness of 2.5.
  EXPECT_EQ(pixel(screen.get(), 145, 35), INK);
  EXPECT_GT(intermediate_pixels(screen.get(), {140, 25, 12, 20}), 0);
  EXPECT_EQ(pixel(screen.get(), 145, 50), BG);
}

TEST(AntialiasedShapes, ClippedToTheSurfaceAndSafeWithAbsurdInput) {
  SurfacePtr screen = make_surface(40, 30, BG);
  // The line is two billion pixels long on a surface 40 wide; it must still reach both border
  // columns, without the work growing with its length.
  draw_line_aa(screen.get(), -1e9, 15, 1e9, 15, 3, INK);
  EXPECT_EQ(pixel(screen.get(), 0, 15), INK);
  EXPECT_EQ(pixel(screen.get(), 39, 15), INK);
  draw_dot_aa(screen.get(), 39, 29, 8, INK);
  EXPECT_EQ(pixel(screen.get(), 38, 28), INK);
  SurfacePtr untouched = make_surface(40, 30, BG);
  SurfacePtr other = make_surface(40, 30, BG);
  // No thickness, an end that is not a number, a negative radius and a missing surface each draw
  // nothing. The call with the null surface leaves nothing to compare, so it only shows that the
  // function returns.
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
  // A single flipped bit in one pixel, the smallest change an unmarked picture can have; the
  // digest must still notice it.
  static_cast<Uint32*>(other_line->pixels)[5] ^= 1;
  SurfacePtr marked_line = make_surface(8, 4, INK);  // the pixels of `line`, but a number
  mark_unchanging(marked_line.get());
  using Draw = std::function<void(SDL_Surface*)>;
  // Neighbours differ in one place so that an ignored argument makes two digests collide: if x
  // were left out, the first two entries would give the same value. A new drawing call or argument
  // needs its own entry, placed beside one that differs from it in nothing else.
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
        // Both blits also stand alone earlier in the list, so this entry fails if the digest keeps
        // only the first or the last call.
        blit_at(s, line.get(), 3, 4);
        blit_at(s, line.get(), 4, 4);
      },
  };
  // The digest must exist before the drawing starts and is read before it goes out of scope.
  // Leaving the lambda closes it, which the next call relies on, as only one may be open at a
  // time.
  const auto digest = [&](const Draw& draw) {
    const FrameDigest recording(screen.get());
    draw(screen.get());
    return recording.value();
  };
  std::set<std::uint64_t> seen;
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    const std::uint64_t value = digest(calls[i]);
    // The set compares against all earlier calls, not just the neighbour, so a fill and an outline
    // with like arguments must differ too.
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
  // The pixel changes behind the mark's back, and the digest does not notice. Whoever alters a
  // marked surface must therefore mark it again, or a changed picture counts as the same frame.
  static_cast<Uint32*>(picture->pixels)[0] ^= 1;
  EXPECT_EQ(digest(), first) << "its pixels are not read";
  mark_unchanging(picture.get());
  EXPECT_NE(digest(), first) << "a new number is a new picture";
  const SurfacePtr copy(SDL_DuplicateSurface(picture.get()));
  // 0 stands for a surface without a number. Had the copy kept the original's number, the two
  // could later be drawn on apart and still share a digest.
  EXPECT_EQ(unchanging_id(copy.get()), 0u) << "a copy is not marked";
}

// How a picture blends is part of what it shows: the same pixels blitted opaque, blended, at
// another alpha or tinted give other frames, whether the digest reads the pixels or names the
// picture by its number.
TEST(FrameDigest, APicturesTransparencyCounts) {
  SurfacePtr screen = make_surface(20, 20, BG);
  using Setting = std::function<void(SDL_Surface*)>;
  // The settings pile up on one picture: the alpha of 128 is applied on top of the blend mode
  // before it, and the tint on top of both. Each step still changes one thing, so each must give a
  // new digest.
  const Setting settings[] = {
      [](SDL_Surface* p) { SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_BLEND); },
      [](SDL_Surface* p) { SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE); },
      [](SDL_Surface* p) { SDL_SetSurfaceAlphaMod(p, 128); },
      [](SDL_Surface* p) { SDL_SetSurfaceColorMod(p, 255, 200, 255); },
  };
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "named by its number" : "read pixel by pixel");
    SurfacePtr picture = make_surface(8, 4, INK);
    if (marked) {
      mark_unchanging(picture.get());
    }
    // A fresh set for each pass: digests must differ within a pass, while nothing is claimed
    // between a marked and an unmarked picture.
    std::set<std::uint64_t> seen;
    for (const Setting& setting : settings) {
      setting(picture.get());
      // Declared inside the loop, so that it closes at the end of each turn and the next one can
      // open.
      const FrameDigest recording(screen.get());
      blit_at(screen.get(), picture.get(), 1, 1);
      EXPECT_TRUE(seen.insert(recording.value()).second);
    }
  }
}

TEST(FrameDigest, OtherSurfacesAreStillDrawnAndOnlyOneIsOpen) {
  SurfacePtr screen = make_surface(20, 20, BG);
  SurfacePtr cache = make_surface(20, 20, BG);
  {
    const FrameDigest recording(screen.get());
    // A second digest is refused even for another surface. As its constructor throws, no
    // destructor runs for it, and the first digest stays open for the calls below.
    EXPECT_THROW(FrameDigest{cache.get()}, std::logic_error);
    fill_surface(cache.get(), INK);
    fill_surface(screen.get(), INK);
  }
  EXPECT_EQ(pixel(cache.get(), 10, 10), INK);
  // The fill went into the digest instead of the surface, and closing the digest does not draw it
  // afterwards.
  EXPECT_EQ(pixel(screen.get(), 10, 10), BG);
  fill_surface(screen.get(), INK);
  EXPECT_EQ(pixel(screen.get(), 10, 10), INK) << "drawing goes on once the digest is closed";
}

}  // namespace
}  // namespace ramondi::testing
