/*
 * Checks how the play area and the font sizes follow from the desktop's size. A fixed query feeds
 * get_optimal_screen_size, and its result goes on to make_screen_metrics, so each table row covers
 * both steps. The last test calls screen_metrics(), which takes no query, so it can check only
 * bounds and consistency.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/constants.h"

namespace ramondi {
namespace {

struct DesktopCase {
  const char* name;
  DesktopQuery query;
  int width, height, large, medium, small;
};

DesktopQuery desktop(int width, int height) {
  return [=] { return std::optional<std::pair<int, int>>({width, height}); };
}

TEST(ScreenSize, FollowsTheDesktopWithinItsBoundsAndFallsBackWhenTheQueryFails) {
  // The rows fit width − 60 held to 1100–1440 and height − 90 held to 740–900: 1366x768 gives 1306
  // and, as 678 is too low, 740. A failed query yields 1440x900, while 0x0 counts as an answer and
  // is raised to the minimum.
  const DesktopCase cases[] = {
      {"1920x1080", desktop(1920, 1080), 1440, 900, 67, 49, 34},
      {"1600x900", desktop(1600, 900), 1440, 810, 60, 44, 30},
      {"1440x900", desktop(1440, 900), 1380, 810, 60, 44, 30},
      {"1366x768", desktop(1366, 768), 1306, 740, 55, 40, 28},
      {"1280x1024", desktop(1280, 1024), 1220, 900, 67, 49, 34},
      {"1024x768 (wider than the desktop)", desktop(1024, 768), 1100, 740, 55, 40, 28},
      {"0x0", desktop(0, 0), 1100, 740, 55, 40, 28},
      {"query gives nothing", [] { return std::optional<std::pair<int, int>>(); }, 1440, 900, 67,
       49, 34},
      {"query throws",
       []() -> std::optional<std::pair<int, int>> { throw std::runtime_error("no video"); }, 1440,
       900, 67, 49, 34},
      {"no query at all", DesktopQuery(), 1440, 900, 67, 49, 34},
  };
  for (const DesktopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [width, height] = get_optimal_screen_size(c.query);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    const ScreenMetrics metrics = make_screen_metrics(width, height);
    EXPECT_EQ(metrics.SCREEN_WIDTH, c.width);
    EXPECT_EQ(metrics.SCREEN_HEIGHT, c.height);
    EXPECT_EQ(metrics.FONT_SIZE_LARGE, c.large);
    EXPECT_EQ(metrics.FONT_SIZE_MEDIUM, c.medium);
    EXPECT_EQ(metrics.FONT_SIZE_SMALL, c.small);
  }
}

TEST(ScreenSize, ExtremeDesktopSizesStayWithinTheBounds) {
  // INT_MIN is written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(get_optimal_screen_size(desktop(-2147483647 - 1, -2147483647 - 1)),
            std::pair(1100, 740));
  EXPECT_EQ(get_optimal_screen_size(desktop(2147483647, 2147483647)), std::pair(1440, 900));
}

TEST(ScreenMetrics, FontSizesFollowTheHeightWithTheirMinimums) {
  struct FontCase {
    int height, large, medium, small;
  };
  // In proportion to 67 at 900, the large font would be about 45 at 600, so 52 shows the minimum
  // at work.
  const FontCase cases[] = {
      {900, 67, 49, 34},
      {810, 60, 44, 30},
      {740, 55, 40, 28},
      {600, 52, 38, 28},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.height);
    const ScreenMetrics metrics = make_screen_metrics(1200, c.height);
    EXPECT_EQ(metrics.FONT_SIZE_LARGE, c.large);
    EXPECT_EQ(metrics.FONT_SIZE_MEDIUM, c.medium);
    EXPECT_EQ(metrics.FONT_SIZE_SMALL, c.small);
  }
}

TEST(ScreenMetrics, TheRunsMetricsComeFromTheDesktopOnceAndStay) {
  const ScreenMetrics& first = screen_metrics();
  EXPECT_GE(first.SCREEN_WIDTH, 1100);
  EXPECT_LE(first.SCREEN_WIDTH, 1440);
  EXPECT_GE(first.SCREEN_HEIGHT, 740);
  EXPECT_LE(first.SCREEN_HEIGHT, 900);
  // The same address means that one stored object serves both calls.
  EXPECT_EQ(&screen_metrics(), &first);
  const ScreenMetrics expected = make_screen_metrics(first.SCREEN_WIDTH, first.SCREEN_HEIGHT);
  EXPECT_EQ(first.FONT_SIZE_LARGE, expected.FONT_SIZE_LARGE);
  EXPECT_EQ(first.FONT_SIZE_SMALL, expected.FONT_SIZE_SMALL);
}

}  // namespace
}  // namespace ramondi
