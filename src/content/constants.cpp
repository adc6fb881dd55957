#include "content/constants.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform_utils.h"

namespace ramondi {

namespace {

constexpr std::pair<int, int> FALLBACK_SCREEN_SIZE = WEB_LANDSCAPE_AREA;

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
int clamp_dimension(int desktop, int margin, int low, int high) {
  const std::int64_t wanted = std::int64_t{desktop} - margin;
  return static_cast<int>(std::min<std::int64_t>(high, std::max<std::int64_t>(low, wanted)));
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
  return {clamp_dimension(desktop->first, 60, 1100, 1440),
          clamp_dimension(desktop->second, 90, 740, 900)};
}

ScreenMetrics make_screen_metrics(int width, int height) {
  // Integer arithmetic: the exact integer part of side × 0.075, 0.055 and 0.038.
  const int side = std::min(width, height);
  const auto scaled = [side](int per_mille, int minimum) {
    return std::max(minimum, static_cast<int>(std::int64_t{side} * per_mille / 1000));
  };
  return {
      .SCREEN_WIDTH = width,
      .SCREEN_HEIGHT = height,
      .FONT_SIZE_LARGE = scaled(75, 52),
      .FONT_SIZE_MEDIUM = scaled(55, 38),
      .FONT_SIZE_SMALL = scaled(38, 28),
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
