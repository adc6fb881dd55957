#include "presentation/keyboard_nav.h"

#include <gtest/gtest.h>

#include "content/constants.h"
#include "presentation/draw.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

// A 2 × 2 rectangle centred on each point.
std::vector<Rect> centred(std::initializer_list<std::pair<int, int>> centres) {
  std::vector<Rect> rects;
  for (const auto& [cx, cy] : centres) {
    rects.push_back({cx - 1, cy - 1, 2, 2});
  }
  return rects;
}

struct MoveCase {
  std::optional<int> current;
  SDL_Keycode key;
  int expected;
};

void expect_moves(const std::vector<Rect>& rects, std::initializer_list<MoveCase> cases) {
  for (const MoveCase& c : cases) {
    EXPECT_EQ(move_rect_focus(rects, c.current, c.key), c.expected)
        << "from " << (c.current ? std::to_string(*c.current) : "absent") << " key "
        << SDL_GetKeyName(c.key);
  }
}

TEST(MoveRectFocus, OneColumn) {
  // The option rectangles of one column at 1440 × 900.
  const std::vector<Rect> rects{
      {160, 328, 1120, 115}, {160, 467, 1120, 115}, {160, 606, 1120, 115}, {160, 745, 1120, 115}};
  ASSERT_EQ(rects[0].centery(), 385);
  ASSERT_EQ(rects[3].centery(), 802);
  expect_moves(rects, {
                          {0, SDLK_DOWN, 1},
                          {2, SDLK_UP, 1},
                          {3, SDLK_DOWN, 3},
                          {0, SDLK_UP, 0},
                          {1, SDLK_LEFT, 1},
                          {1, SDLK_RIGHT, 1},
                          {std::nullopt, SDLK_DOWN, 1},
                          {-1, SDLK_DOWN, 1},
                          {7, SDLK_DOWN, 1},
                          {4, SDLK_UP, 0},
                      });
}

TEST(MoveRectFocus, TwoByTwoGrid) {
  const std::vector<Rect> rects = centred({{434, 599}, {1006, 599}, {434, 749}, {1006, 749}});
  expect_moves(rects, {
                          {0, SDLK_RIGHT, 1},
                          {0, SDLK_DOWN, 2},
                          {3, SDLK_UP, 1},
                          {3, SDLK_LEFT, 2},
                          {0, SDLK_LEFT, 0},
                          {1, SDLK_UP, 1},
                          {1, SDLK_RIGHT, 1},
                          {2, SDLK_DOWN, 2},
                      });
}

TEST(MoveRectFocus, FurtherCases) {
  for (SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
    EXPECT_EQ(move_rect_focus({}, 3, key), 0);
    EXPECT_EQ(move_rect_focus({}, std::nullopt, key), 0);
    EXPECT_EQ(move_rect_focus(centred({{50, 50}}), 0, key), 0);
    EXPECT_EQ(move_rect_focus(centred({{50, 50}}), 5, key), 0);
  }
  // Equal scores go to the lower index.
  expect_moves(centred({{500, 100}, {400, 200}, {600, 200}}), {{0, SDLK_DOWN, 1}});
  expect_moves(centred({{500, 100}, {600, 200}, {400, 200}}), {{0, SDLK_DOWN, 1}});
  // The primary distance outranks the secondary offset.
  expect_moves(centred({{100, 100}, {300, 100}, {150, 160}}), {{0, SDLK_RIGHT, 2}});
  expect_moves(centred({{100, 100}, {160, 150}, {100, 300}}), {{0, SDLK_DOWN, 1}});
  // With a twin of the current centre at a lower index, the edge goes to the twin.
  expect_moves(centred({{200, 200}, {200, 200}, {100, 200}}), {{1, SDLK_RIGHT, 0}});
  // Among the extreme ones, the nearest in the other axis, the first on a tie.
  expect_moves(centred({{100, 100}, {100, 300}, {100, 200}, {100, 200}}),
               {{2, SDLK_LEFT, 2}, {3, SDLK_LEFT, 2}});
}

TEST(DrawRectFocus, RingAroundTheOption) {
  const Color bg = COLORS.BACKGROUND;
  SurfacePtr screen = make_surface(1440, 900, bg);
  draw_rect_focus(screen.get(), {160, 328, 1120, 115}, COLORS.ACCENT);
  SurfacePtr reference = make_surface(1440, 900, bg);
  draw_rounded_outline(reference.get(), {154, 322, 1132, 127}, COLORS.ACCENT, 18, 4);
  EXPECT_EQ(first_difference(screen.get(), reference.get()), std::nullopt);
  for (const auto& [radius, width] : {std::pair{16, 4}, std::pair{20, 4}, std::pair{18, 3}}) {
    SurfacePtr other = make_surface(1440, 900, bg);
    draw_rounded_outline(other.get(), {154, 322, 1132, 127}, COLORS.ACCENT, radius, width);
    EXPECT_NE(first_difference(screen.get(), other.get()), std::nullopt) << radius << " " << width;
  }
  const int mid = 322 + 127 / 2;
  EXPECT_EQ(pixel(screen.get(), 153, mid), bg);
  EXPECT_EQ(pixel(screen.get(), 154, mid), COLORS.ACCENT);
  EXPECT_EQ(pixel(screen.get(), 157, mid), COLORS.ACCENT);
  EXPECT_EQ(pixel(screen.get(), 158, mid), bg);
  EXPECT_EQ(pixel(screen.get(), 1285, mid), COLORS.ACCENT);
  EXPECT_EQ(pixel(screen.get(), 1286, mid), bg);
  EXPECT_EQ(pixel(screen.get(), 720, 322), COLORS.ACCENT);
  EXPECT_EQ(pixel(screen.get(), 720, 448), COLORS.ACCENT);
  EXPECT_EQ(pixel(screen.get(), 720, 449), bg);
  EXPECT_EQ(pixel(screen.get(), 154, 322), bg);
  EXPECT_EQ(pixel(screen.get(), 172, 322), COLORS.ACCENT);
  EXPECT_NE(pixel(screen.get(), 171, 322), COLORS.ACCENT);
}

TEST(DrawRectFocus, SmallRingKeepsTheMinimumRadius) {
  const Color bg = COLORS.BACKGROUND;
  SurfacePtr screen = make_surface(40, 40, bg);
  draw_rect_focus(screen.get(), {15, 15, 10, 10}, COLORS.ACCENT, 0, 2);
  SurfacePtr reference = make_surface(40, 40, bg);
  draw_rounded_outline(reference.get(), {15, 15, 10, 10}, COLORS.ACCENT, 8, 2);
  EXPECT_EQ(first_difference(screen.get(), reference.get()), std::nullopt);
  // Fully rounded: the corner pixel stays clear, the middle of each side is drawn.
  EXPECT_EQ(pixel(screen.get(), 15, 15), bg);
  EXPECT_NE(pixel(screen.get(), 15, 20), bg);
  EXPECT_NE(pixel(screen.get(), 20, 15), bg);
  SurfacePtr square = make_surface(40, 40, bg);
  draw_rounded_outline(square.get(), {15, 15, 10, 10}, COLORS.ACCENT, 2, 2);
  EXPECT_NE(first_difference(screen.get(), square.get()), std::nullopt);
}

}  // namespace
}  // namespace ramondi::testing
