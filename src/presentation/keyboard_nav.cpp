/*
 * Moves keyboard focus by comparing rectangle centres, and outlines the focused rectangle. A move
 * first scores the rectangles that lie beyond the current one in the key's direction; only when
 * there are none does it fall back to the outermost row or column. Nothing is kept between calls,
 * so the caller holds the index.
 */
#include "presentation/keyboard_nav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "presentation/draw.h"
#include "presentation/layout.h"

namespace ramondi {

namespace {

// Compared field by field, smallest first: a centre 10 pixels ahead and 500 aside beats one 50
// straight ahead. On a full tie the lower index wins.
struct Score {
  long long primary;
  long long secondary;
  double distance;
  std::size_t index;
  friend bool operator<(const Score& a, const Score& b) {
    return std::tie(a.primary, a.secondary, a.distance, a.index) <
           std::tie(b.primary, b.secondary, b.distance, b.index);
  }
};

bool is_horizontal(SDL_Keycode key) {
  return key == SDLK_LEFT || key == SDLK_RIGHT;
}

// The signed distance along the key's direction: positive for a rectangle beyond the centre.
long long ahead(SDL_Keycode key, long long dx, long long dy) {
  switch (key) {
    case SDLK_LEFT:
      return -dx;
    case SDLK_RIGHT:
      return dx;
    case SDLK_UP:
      return -dy;
    // Any key other than left, right or up counts as down.
    default:
      return dy;
  }
}

}  // namespace

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key) {
  // This 0 is no valid index; the caller has to know the list is empty.
  if (rects.empty()) {
    return 0;
  }
  std::size_t current = 0;
  // A missing or out-of-range index counts as the first rectangle.
  if (current_index && *current_index >= 0 &&
      static_cast<std::size_t>(*current_index) < rects.size()) {
    current = static_cast<std::size_t>(*current_index);
  }
  const long long cx = rects[current].centerx();
  const long long cy = rects[current].centery();
  const bool horizontal = is_horizontal(key);

  std::optional<Score> best;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (i == current) {
      continue;
    }
    const long long dx = rects[i].centerx() - cx;
    const long long dy = rects[i].centery() - cy;
    const long long primary = ahead(key, dx, dy);
    // Centres level with the current one are no step in this direction.
    if (primary <= 0) {
      continue;
    }
    const Score score{primary, horizontal ? std::llabs(dy) : std::llabs(dx),
                      std::sqrt(static_cast<double>(dx * dx + dy * dy)), i};
    if (!best || score < *best) {
      best = score;
    }
  }
  if (best) {
    return static_cast<int>(best->index);
  }

  // No rectangle lies beyond: stay in the extreme row or column, nearest in the other axis.
  const auto along = [&](const Rect& r) -> long long {
    return horizontal ? r.centerx() : r.centery();
  };
  const auto across = [&](const Rect& r) -> long long {
    return horizontal ? std::llabs(r.centery() - cy) : std::llabs(r.centerx() - cx);
  };
  const bool smallest = key == SDLK_LEFT || key == SDLK_UP;
  long long extreme = along(rects.front());
  for (const Rect& r : rects) {
    extreme = smallest ? std::min(extreme, along(r)) : std::max(extreme, along(r));
  }
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // The current rectangle is itself at the extreme here with an offset of 0, so focus stays
    // unless an earlier one shares its centre.
    if (along(rects[i]) == extreme && (!chosen || across(rects[i]) < across(rects[*chosen]))) {
      chosen = i;
    }
  }
  return static_cast<int>(*chosen);
}

void draw_rect_focus(SDL_Surface* screen, Rect rect, Color color, int padding, int width,
                     int radius) {
  const Rect ring = rect.inflate(2 * padding, 2 * padding);
  // Half the shorter side caps the radius, but the minimum wins: a ring 12 high gets 8, not 6.
  const int corner =
      std::max(FOCUS_RING_LAYOUT.min_radius, std::min({radius, ring.width / 2, ring.height / 2}));
  draw_rounded_outline(screen, ring, color, corner, width);
}

}  // namespace ramondi
