// 2D drawing on SDL surfaces beyond what SDL offers: rounded rectangles with smooth edges, the
// translucent white veil, antialiased lines and dots, smooth down-scaling, and blitting rendered
// lines; and a frame's drawing taken as a digest instead of drawn.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace ramondi {

// While one is open for a surface, the drawing functions below leave that surface as it is and
// add what they would do (the operation, its arguments, a blit's source with its blending and,
// unless the source is marked unchanging, its pixels) to a digest instead; drawing on other
// surfaces goes on. Drawing with the same digest again puts the same pixels on the surface, so
// a frame whose digest did not change need not be drawn. One at a time.
class FrameDigest {
 public:
  explicit FrameDigest(SDL_Surface* target);
  ~FrameDigest();
  FrameDigest(const FrameDigest&) = delete;
  FrameDigest& operator=(const FrameDigest&) = delete;
  std::uint64_t value() const { return value_; }

 private:
  friend struct DigestInput;
  SDL_Surface* target_;
  std::uint64_t value_;
};

// Fills `rect` with corners of `radius`, the corner edges antialiased. Clipped to the surface.
void draw_fill_rounded_rect(SDL_Surface* screen, Rect rect, Color color, int radius);
// The outline of `rect`, `width` pixels thick inside the rectangle, same corners.
void draw_rounded_outline(SDL_Surface* screen, Rect rect, Color color, int radius, int width);
// Fills the whole surface (within its clip rectangle) with `color`.
void fill_surface(SDL_Surface* screen, Color color);
// White at `alpha` (0–255) blended over the whole surface.
void draw_white_veil(SDL_Surface* screen, int alpha);
// A width × height veil of white at `alpha` blended at (0, 0), clipped to the surface, exactly
// as a per-pixel-alpha surface of that white would blend, rounded to the nearest value.
void draw_white_veil(SDL_Surface* screen, int alpha, int width, int height);
// A smooth (area-averaged) down-scale of `source` to width × height, with alpha, as ARGB8888.
// Throws std::invalid_argument for an empty source or size, std::runtime_error when SDL fails.
SurfacePtr scale_surface_smooth(SDL_Surface* source, int width, int height);
// A straight line from (x0, y0) to (x1, y1), `width` pixels thick with round ends, its edges
// antialiased; coordinates are continuous (pixel (px, py) covers [px, px + 1) × [py, py + 1)).
// Clipped to the surface.
void draw_line_aa(SDL_Surface* screen, double x0, double y0, double x1, double y1, double width,
                  Color color);
// A filled disc of `radius` about (cx, cy), its edge antialiased, in the same coordinates.
void draw_dot_aa(SDL_Surface* screen, double cx, double cy, double radius, Color color);
// Blits `source` with its top-left corner at (x, y), as SDL_BlitSurface does.
void blit_at(SDL_Surface* screen, SDL_Surface* source, int x, int y);

}  // namespace ramondi
