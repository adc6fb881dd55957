// The desktop window's size and place: fitted to the room the display leaves it, apart from the
// windows of other copies running at once, and between a window and full screen. The engine
// owns one and calls it when the window is made, on every window event and on F11, Alt+Enter.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/types.h"

namespace ramondi {

// Where the desktop window's drawing area may lie (sdl_window_room); nothing: anywhere.
using WindowRoom = std::function<std::optional<Rect>(SDL_Window*)>;

// How far right and down of the first copy's window each further copy of the game running at
// once places its own, so that a player sees two windows rather than one.
inline constexpr int COPY_WINDOW_OFFSET = 48;

// The place and size of the window of copy `copy` (0 the first) for a play area of
// play_width × play_height in `room`: the play area's size, made smaller where the room holds
// no more, centred in the room and then moved by the copy's offset, never past the room's right
// or bottom edge.
Rect fitted_window(Rect room, int play_width, int play_height, int copy);

class WindowFit {
 public:
  // An empty room: the window is never fitted.
  explicit WindowFit(WindowRoom room) : room_(std::move(room)) {}
  // Makes the window fit the room (fitted_window) the first time and again whenever the room
  // changes (the window manager reports the borders only after the window is shown), as long as
  // the window keeps the size set here: a window the player resized stays as it is.
  void fit(SDL_Window* window, int play_width, int play_height, int copy);
  // Between a window and full screen, where the frame is scaled to fill the display; leaving it
  // gives the window back its place and size from before.
  void toggle_full_screen(SDL_Window* window);

 private:
  WindowRoom room_;
  std::optional<Rect> fitted_room_;
  std::pair<int, int> fitted_size_{0, 0};
  // The window's place before full screen, given back when it ends: the window is made as large
  // as the display before, for a display without a window manager, where nothing else would.
  std::optional<Rect> windowed_place_;
};

}  // namespace ramondi
