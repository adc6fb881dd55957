/*
 * Chooses the surface a frame is drawn on and tells whether its content differs from the last one
 * shown. take() hands out the window's own surface, or a play-area surface when the placement is
 * scaled. A null screen means there is nothing to draw on, the case frame_without_surface()
 * counts.
 */
#include "engine/frame_surfaces.h"

#include <stdexcept>
#include <string>

#include "engine/sdl_failure.h"

namespace ramondi {

FrameTarget FrameSurfaces::take(SDL_Window* window, int play_width, int play_height,
                                const FramePlacement& placement) {
  FrameTarget target{window_surface_(window), nullptr, placement};
  target.screen = target.window_surface;
  SDL_Surface* current = target.window_surface;
  if (!current) {
    return target;
  }
  const bool full_screen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  target.placement = place_frame(play_width, play_height, current->w, current->h, full_screen);
  if (target.placement.scaled()) {
    // Kept between frames and made anew when the window's pixel format changes, so both surfaces
    // share one format.
    if (!frame_surface_ || frame_surface_->format->format != current->format->format) {
      frame_surface_.reset(SDL_CreateRGBSurfaceWithFormat(
          0, play_width, play_height, current->format->BitsPerPixel, current->format->format));
      if (!frame_surface_) {
        throw sdl_failure("SDL_CreateRGBSurfaceWithFormat");
      }
    }
    target.screen = frame_surface_.get();
  }
  return target;
}

void FrameSurfaces::frame_without_surface(SDL_Window* window) {
  // A minimised window may have no surface for as long as it stays so.
  const Uint32 away = SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
  // The count grows only while the window is neither minimised nor hidden.
  if ((SDL_GetWindowFlags(window) & away) == 0 &&
      ++frames_without_surface_ >= SURFACE_WAIT_FRAMES) {
    throw std::runtime_error(std::string("SDL_GetWindowSurface: ") + SDL_GetError());
  }
}

bool FrameSurfaces::shows(std::uint64_t digest, bool redraw_needed) {
  if (!redraw_needed && shown_frame_ == digest) {
    return true;
  }
  // Recorded before the frame is drawn, so a caller that gets false must go on to show it.
  shown_frame_ = digest;
  return false;
}

}  // namespace ramondi
