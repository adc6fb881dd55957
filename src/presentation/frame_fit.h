// How a frame of the play area reaches a window surface of another size: a surface smaller than
// the play area, or a full-screen one, shows the frame scaled to fit, aspect kept and centred;
// a larger window shows it at its top-left corner, unscaled. Points of the window map back onto
// the play area exactly as the scaling placed them.
#pragma once

#include "platform/platform_utils.h"
#include "platform/types.h"

namespace ramondi {

struct FramePlacement {
  int play_width = 0;
  int play_height = 0;
  Rect target;  // where the frame lies on the window surface
  bool scaled() const { return target.width != play_width || target.height != play_height; }
};

// Where a play_width × play_height frame lies on a surface_width × surface_height surface; with
// `fill` (full screen) it is scaled to the largest size that fits, up or down.
FramePlacement place_frame(int play_width, int play_height, int surface_width, int surface_height,
                           bool fill);
// The play-area pixel shown under the centre of a window pixel; points beyond the frame map
// beyond the play area. The identity when the frame is not scaled.
PointerPos to_play_area(const FramePlacement& placement, PointerPos window_point);
// The first window pixel whose centre lies on or past a play-area pixel's near edge: when the
// frame is shown at least as large as the play area, to_play_area gives that pixel back.
PointerPos to_window(const FramePlacement& placement, PointerPos play_point);
// The frame in its place on the window surface, the margins filled with `margin`: scaled
// bilinearly by SDL_SoftStretchLinear when the two surfaces share a 32-bit pixel format and the
// place lies within the window surface, by SDL_BlitScaled otherwise.
void present_frame(SDL_Surface* frame, SDL_Surface* window_surface, const FramePlacement& placement,
                   Color margin);

}  // namespace ramondi
