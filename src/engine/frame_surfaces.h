// What the frame is drawn on and whether the window already shows it: the window's surface, or
// a play-area surface scaled into it; the frames the window has gone without a surface; the
// digest of the frame it shows. The engine owns one and asks it on every frame it draws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "content/constants.h"
#include "platform/types.h"
#include "presentation/frame_fit.h"

namespace ramondi {

// How long the window may go without a surface before the game gives up: several seconds of
// frames, so a driver reset or a window being remade passes unnoticed.
inline constexpr int SURFACE_WAIT_FRAMES = 5 * FPS;

// The window's surface, owned by the window; null while it has none (SDL_GetWindowSurface).
using WindowSurface = std::function<SDL_Surface*(SDL_Window*)>;

// Where a frame goes, as taken from the window now.
struct FrameTarget {
  SDL_Surface* window_surface = nullptr;  // null while the window has none
  SDL_Surface* screen = nullptr;          // what the frame is drawn on; null likewise
  FramePlacement placement;               // where the frame lies on the window surface
};

class FrameSurfaces {
 public:
  explicit FrameSurfaces(WindowSurface window_surface)
      : window_surface_(std::move(window_surface)) {}
  // The window's current surface and what a play_width × play_height frame is drawn on: that
  // surface itself while the frame stands unscaled in it, else a play-area surface of its pixel
  // format, kept from one call to the next while the format stays. Without a window surface,
  // both are null and the placement stays `placement`. Throws when the play-area surface cannot
  // be made.
  FrameTarget take(SDL_Window* window, int play_width, int play_height,
                   const FramePlacement& placement);
  // A frame found no surface to draw on: throws once the window, neither minimised nor hidden,
  // has gone SURFACE_WAIT_FRAMES such frames in a row.
  void frame_without_surface(SDL_Window* window);
  // A frame found a surface: the frames without one count afresh.
  void frame_with_surface() { frames_without_surface_ = 0; }
  // Whether the window already shows the frame whose drawing gives `digest`, with no redraw
  // asked for; when not, that frame is the one it shows from now on.
  bool shows(std::uint64_t digest, bool redraw_needed);

 private:
  WindowSurface window_surface_;
  SurfacePtr frame_surface_;        // the play-area frame while the window shows it scaled
  int frames_without_surface_ = 0;  // in a row, while the window was shown
  // The digest of the frame the window shows (FrameDigest): what the drawing would do, taken by
  // running it without touching the screen.
  std::optional<std::uint64_t> shown_frame_;
};

}  // namespace ramondi
