/*
 * Works out in whole numbers where a frame lands on a window surface, converts points both ways
 * and paints the result. The placement from place_frame feeds the other three functions, so points
 * match the picture only while all use the same one. The conversions divide by its sizes,
 * to_play_area by the shown ones and to_window by the play ones, so these must not be zero.
 */
#include "presentation/frame_fit.h"

#include <algorithm>
#include <cstdint>

namespace ramondi {

namespace {

// C++ division truncates toward zero; this rounds down, so -1 over 2 gives -1 and a point just
// left of the frame stays outside it.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

FramePlacement place_frame(int play_width, int play_height, int surface_width, int surface_height,
                           bool fill) {
  FramePlacement placement{play_width, play_height, {0, 0, play_width, play_height}};
  const bool fits = surface_width >= play_width && surface_height >= play_height;
  if ((fits && !fill) || play_width <= 0 || play_height <= 0 || surface_width <= 0 ||
      surface_height <= 0) {
    return placement;
  }
  // The scale is the smaller of the two ratios, compared without rounding.
  const std::int64_t pw = play_width, ph = play_height, sw = surface_width, sh = surface_height;
  int width = surface_width;
  int height = surface_height;
  // 1280 × 720 on 1920 × 1200 compares 1382400 with 1536000: the width limits, the height becomes
  // 1080 and the target starts at (0, 60).
  if (sw * ph <= sh * pw) {
    height = static_cast<int>(std::max<std::int64_t>(1, ph * sw / pw));
  } else {
    width = static_cast<int>(std::max<std::int64_t>(1, pw * sh / ph));
  }
  placement.target = {(surface_width - width) / 2, (surface_height - height) / 2, width, height};
  return placement;
}

PointerPos to_play_area(const FramePlacement& placement, PointerPos window_point) {
  const Rect& t = placement.target;
  const auto map = [](int point, int origin, int shown, int play) {
    // Doubling keeps the pixel's centre, half a pixel in, a whole number.
    return static_cast<int>(
        floor_div((2 * (std::int64_t{point} - origin) + 1) * play, 2 * std::int64_t{shown}));
  };
  return {map(window_point.x, t.x, t.width, placement.play_width),
          map(window_point.y, t.y, t.height, placement.play_height)};
}

PointerPos to_window(const FramePlacement& placement, PointerPos play_point) {
  const Rect& t = placement.target;
  // The first window pixel whose centre lies at or past the play pixel's near edge.
  const auto map = [](int point, int origin, int shown, int play) {
    // Adding play - 1 turns the floor into a ceiling: with 1280 shown as 1920, point 1 gives 5119
    // / 2560, so 1.
    return static_cast<int>(
        origin + floor_div(2 * std::int64_t{point} * shown + play - 1, 2 * std::int64_t{play}));
  };
  return {map(play_point.x, t.x, t.width, placement.play_width),
          map(play_point.y, t.y, t.height, placement.play_height)};
}

void present_frame(SDL_Surface* frame, SDL_Surface* window_surface, const FramePlacement& placement,
                   Color margin) {
  if (frame == nullptr || window_surface == nullptr) {
    return;
  }
  const Rect& t = placement.target;
  const int w = window_surface->w, h = window_surface->h;
  const Uint32 pixel = SDL_MapRGB(window_surface->format, margin.r, margin.g, margin.b);
  // The side bands span only the frame's height, as the upper and lower ones already cover the
  // corners.
  for (const Rect& band :
       {Rect{0, 0, w, t.y}, Rect{0, t.bottom(), w, h - t.bottom()}, Rect{0, t.y, t.x, t.height},
        Rect{t.right(), t.y, w - t.right(), t.height}}) {
    if (!band.empty()) {
      const SDL_Rect rect = band.to_sdl();
      SDL_FillRect(window_surface, &rect, pixel);
    }
  }
  SDL_Rect target = t.to_sdl();
  const bool same_32_bit =
      frame->format->format == window_surface->format->format && frame->format->BytesPerPixel == 4;
  // SDL_SoftStretchLinear takes no place that reaches beyond the window surface.
  if (same_32_bit && SDL_SoftStretchLinear(frame, nullptr, window_surface, &target) == 0) {
    return;
  }
  SDL_BlitScaled(frame, nullptr, window_surface, &target);
}

}  // namespace ramondi
