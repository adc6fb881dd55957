/*
 * Creates 32-bit surfaces and answers questions about what was drawn on them. The colour searches
 * clip their area and read through pixel, which ignores alpha unless asked for it, whereas
 * same_pixels compares raw memory. Two surfaces that differ only in alpha are therefore unequal to
 * same_pixels yet show no first_difference.
 */
#include "support/pixels.h"

#include <cstring>

#include <algorithm>
#include <ostream>

namespace ramondi {
// Lives in Color's own namespace so that GoogleTest finds it by argument-dependent lookup. The int
// casts print channels as numbers, not characters.
void PrintTo(const Color& color, std::ostream* out) {
  *out << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ")";
}
}  // namespace ramondi

namespace ramondi::testing {

SurfacePtr make_surface(int width, int height, Color fill) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface) {
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, fill.r, fill.g, fill.b));
  }
  return surface;
}

Color pixel(SDL_Surface* surface, int x, int y, Uint8* alpha) {
  // The pitch counts bytes and may include padding, so the row is found in bytes before indexing
  // 32-bit pixels. Other pixel sizes would be misread.
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  Color color;
  Uint8 a = 0;
  SDL_GetRGBA(value, surface->format, &color.r, &color.g, &color.b, &a);
  if (alpha != nullptr) {
    *alpha = a;
  }
  return color;
}

namespace {

template <typename Test>
bool any_pixel(SDL_Surface* surface, Rect area, Test test) {
  // Clipping keeps pixel within the surface; an area wholly outside gives false.
  area = area.intersection({0, 0, surface->w, surface->h});
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      if (test(pixel(surface, x, y))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool has_ink(SDL_Surface* surface, Rect area, Color background) {
  return any_pixel(surface, area, [&](Color c) { return c != background; });
}

bool has_color(SDL_Surface* surface, Rect area, Color color) {
  return any_pixel(surface, area, [&](Color c) { return c == color; });
}

bool is_between(Color value, Color a, Color b) {
  const auto inside = [](int v, int x, int y) {
    return std::min(x, y) <= v && v <= std::max(x, y);
  };
  return value != a && value != b && inside(value.r, a.r, b.r) && inside(value.g, a.g, b.g) &&
         inside(value.b, a.b, b.b);
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) {
    return false;
  }
  // Only the visible bytes of a row are compared, since padding may differ.
  const std::size_t row = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + std::ptrdiff_t{y} * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + std::ptrdiff_t{y} * b->pitch,
                    row) != 0) {
      return false;
    }
  }
  return true;
}

std::optional<std::pair<int, int>> first_difference(SDL_Surface* a, SDL_Surface* b) {
  // The bounds come from `a`, so `b` must be at least as large.
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      if (pixel(a, x, y) != pixel(b, x, y)) {
        return std::pair{x, y};
      }
    }
  }
  return std::nullopt;
}

int blended(int source, int background, int alpha) {
  // Adding 127 rounds to nearest: source 10 over 0 at alpha 141 is 1410 / 255, about 5.53, and
  // gives 6.
  return (source * alpha + background * (255 - alpha) + 127) / 255;
}

}  // namespace ramondi::testing
