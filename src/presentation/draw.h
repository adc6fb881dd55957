// 2D drawing on SDL surfaces beyond what SDL offers: rounded rectangles with smooth edges, the
// translucent white veil, antialiased lines and dots, smooth down-scaling, and blitting rendered
// lines; and a frame's drawing taken as a digest, or kept as a list to draw again in part or in
// bands of rows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

namespace ramondi {

// One drawing operation of a frame as a digest saw it: the pixels it may touch, and a digest of
// what it does there.
struct DrawnOperation {
  Rect area;
  std::uint64_t value = 0;
  friend bool operator==(const DrawnOperation&, const DrawnOperation&) = default;
};

// A frame's drawing as a digest saw it, each operation kept with what it needs (a blit holds its
// source), so that the frame can be drawn from it alone, without the code that made it: in part,
// or in bands of rows on several threads.
class DrawList {
 public:
  // Draws the operations, in order, onto `screen` within its clip rectangle, as the calls that
  // made them would have drawn there.
  void draw(SDL_Surface* screen) const;
  // The same, with the rows of the clip rectangle shared out in bands among helper threads: the
  // same pixels, sooner for a whole frame. A surface of other than 32-bit pixels is drawn on this
  // thread.
  void draw_in_bands(SDL_Surface* screen) const;

 private:
  friend class FrameDigest;
  friend struct DigestInput;
  std::vector<std::function<void(SDL_Surface*)>> operations_;
};

// While one is open for a surface, the drawing functions below leave that surface as it is and
// add what they would do (the operation, its arguments, a blit's source pixels or, for a source
// marked unchanging, its number) to a digest instead; drawing on other surfaces goes on. Drawing
// the same digest again puts the same pixels on the surface, so a frame whose digest did not
// change need not be drawn. With `operations`, each operation is also kept there, in order, for
// changed_areas; with `drawing`, kept there to be drawn. One at a time.
class FrameDigest {
 public:
  explicit FrameDigest(SDL_Surface* target, std::vector<DrawnOperation>* operations = nullptr,
                       DrawList* drawing = nullptr);
  ~FrameDigest();
  FrameDigest(const FrameDigest&) = delete;
  FrameDigest& operator=(const FrameDigest&) = delete;
  std::uint64_t value() const { return value_; }

 private:
  friend struct DigestInput;
  SDL_Surface* target_;
  std::vector<DrawnOperation>* operations_;
  DrawList* drawing_;
  std::uint64_t value_;
};

// Where two frames' pictures may differ, given the operations that drew them: the areas of the
// operations between the ones both frames begin with and the ones both end with, within
// `bounds`, overlapping areas joined; many become their bounding box. A pixel outside them had
// the same operations drawn over it in the same order. Empty when the two draw alike.
std::vector<Rect> changed_areas(const std::vector<DrawnOperation>& before,
                                const std::vector<DrawnOperation>& after, Rect bounds);

// Limits the drawing on a surface to `area` while it lives (SDL's clip rectangle), then gives
// the surface its whole area back.
class ClipGuard {
 public:
  ClipGuard(SDL_Surface* surface, Rect area);
  ~ClipGuard();
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  SDL_Surface* surface_;
};

// Fills `rect` with corners of `radius`, the corner edges antialiased. Clipped to the surface.
void draw_fill_rounded_rect(SDL_Surface* screen, Rect rect, Color color, int radius);
// The outline of `rect`, `width` pixels thick inside the rectangle, same corners.
void draw_rounded_outline(SDL_Surface* screen, Rect rect, Color color, int radius, int width);
// Fills the whole surface (within its clip rectangle) with `color`, leaving it in the cache for the
// drawing that follows.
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
// Blits `source` with its top-left corner at (x, y).
void blit_at(SDL_Surface* screen, SDL_Surface* source, int x, int y);

}  // namespace ramondi
