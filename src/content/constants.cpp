#include "content/constants.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform_utils.h"

namespace ramondi {

namespace {

constexpr std::pair<int, int> FALLBACK_SCREEN_SIZE = WEB_LANDSCAPE_AREA;

// One side of the desktop play area: the desktop's side less a margin (room for a task bar and
// the window's borders), kept within the least and the largest size the layout is made for.
struct PlayAreaSide {
  int margin;
  int least;
  int largest;
};
constexpr PlayAreaSide PLAY_AREA_WIDTH{.margin = 60, .least = 1100, .largest = 1440};
constexpr PlayAreaSide PLAY_AREA_HEIGHT{.margin = 90, .least = 740, .largest = 900};

// A font size: thousandths of the play area's shorter side, and never below `least`.
struct FontScale {
  int per_mille;
  int least;
};
constexpr FontScale LARGE_FONT{.per_mille = 75, .least = 52};
constexpr FontScale MEDIUM_FONT{.per_mille = 55, .least = 38};
constexpr FontScale SMALL_FONT{.per_mille = 38, .least = 28};

struct LevelPlanRow {
  int last_index;  // the row holds every level index up to this one
  int events;
  int kind_count;
  std::array<QuestionKind, 4> kinds;
};

constexpr std::array<LevelPlanRow, 4> LEVEL_PLAN{{
    {5, 4, 3, {QuestionKind::first, QuestionKind::last, QuestionKind::nth}},
    {11, 5, 3, {QuestionKind::first, QuestionKind::last, QuestionKind::nth}},
    {16, 6, 4, {QuestionKind::first, QuestionKind::last, QuestionKind::nth, QuestionKind::before}},
    {TOTAL_LEVELS - 1, 7, 3, {QuestionKind::nth, QuestionKind::before, QuestionKind::after}},
}};

// Clamps in a wider type so that an absurd desktop size cannot overflow the margin.
int clamp_dimension(int desktop, const PlayAreaSide& side) {
  const std::int64_t wanted = std::int64_t{desktop} - side.margin;
  return static_cast<int>(
      std::min<std::int64_t>(side.largest, std::max<std::int64_t>(side.least, wanted)));
}

}  // namespace

std::pair<int, int> get_optimal_screen_size(const DesktopQuery& query) {
  if constexpr (IS_WEB_PLATFORM) {
    return FALLBACK_SCREEN_SIZE;
  }
  std::optional<std::pair<int, int>> desktop;
  try {
    desktop = query();
  } catch (...) {
    return FALLBACK_SCREEN_SIZE;
  }
  if (!desktop) {
    return FALLBACK_SCREEN_SIZE;
  }
  return {clamp_dimension(desktop->first, PLAY_AREA_WIDTH),
          clamp_dimension(desktop->second, PLAY_AREA_HEIGHT)};
}

ScreenMetrics make_screen_metrics(int width, int height) {
  // Integer arithmetic: the exact integer part of side × 0.075, 0.055 and 0.038.
  const int side = std::min(width, height);
  const auto scaled = [side](const FontScale& font) {
    return std::max(font.least, static_cast<int>(std::int64_t{side} * font.per_mille / 1000));
  };
  return {
      .SCREEN_WIDTH = width,
      .SCREEN_HEIGHT = height,
      .FONT_SIZE_LARGE = scaled(LARGE_FONT),
      .FONT_SIZE_MEDIUM = scaled(MEDIUM_FONT),
      .FONT_SIZE_SMALL = scaled(SMALL_FONT),
  };
}

std::pair<int, int> web_play_area(double viewport_width, double viewport_height) {
  return viewport_height > viewport_width ? WEB_PORTRAIT_AREA : WEB_LANDSCAPE_AREA;
}

const ScreenMetrics& screen_metrics() {
  static const ScreenMetrics metrics = [] {
    const auto [width, height] = get_optimal_screen_size();
    return make_screen_metrics(width, height);
  }();
  return metrics;
}

LevelConfig get_level_config(int level_index) {
  // The last row also takes every index beyond it.
  const auto row = std::find_if(LEVEL_PLAN.begin(), LEVEL_PLAN.end() - 1,
                                [&](const LevelPlanRow& r) { return level_index <= r.last_index; });
  return {row->events, {row->kinds.begin(), row->kinds.begin() + row->kind_count}};
}

}  // namespace ramondi
