// Surfaces to draw on and questions about their pixels, for the drawing and screen tests.
#pragma once

#include <iosfwd>
#include <optional>

#include "platform/types.h"

namespace ramondi {
// Readable colours in test failures.
void PrintTo(const Color& color, std::ostream* out);
}  // namespace ramondi

namespace ramondi::testing {

// An ARGB8888 surface filled opaque with `fill`; null when SDL cannot make one.
SurfacePtr make_surface(int width, int height, Color fill);
// The colour at (x, y), which must lie on the surface; its alpha through `alpha`.
Color pixel(SDL_Surface* surface, int x, int y, Uint8* alpha = nullptr);
// Whether some pixel of `area` (clipped to the surface) differs from `background`.
bool has_ink(SDL_Surface* surface, Rect area, Color background);
// Whether some pixel of `area` is exactly `color`.
bool has_color(SDL_Surface* surface, Rect area, Color color);
// Whether every channel of `value` lies between those of `a` and `b`, and it is neither.
bool is_between(Color value, Color a, Color b);
// Whether the two surfaces have the same size, format and pixels, byte for byte.
bool same_pixels(SDL_Surface* a, SDL_Surface* b);
// The first pixel where the two surfaces of the same size differ, if any.
std::optional<std::pair<int, int>> first_difference(SDL_Surface* a, SDL_Surface* b);
// A colour channel of `source` blended over `background` at `alpha`, rounded.
int blended(int source, int background, int alpha);

}  // namespace ramondi::testing
