#include "engine/window_fit.h"

#include <SDL.h>

#include <algorithm>

namespace ramondi {

Rect fitted_window(Rect room, int play_width, int play_height, int copy) {
  // A further copy of the game lies its offset right and down of where the first would, in a
  // window that much smaller where the room holds no more.
  const int offset = std::min({copy * COPY_WINDOW_OFFSET, room.width / 2, room.height / 2});
  // A play area larger than the room is scaled down into a window that fits.
  const int width = std::min(play_width, room.width - offset);
  const int height = std::min(play_height, room.height - offset);
  return {std::min(room.x + (room.width - width) / 2 + offset, room.right() - width),
          std::min(room.y + (room.height - height) / 2 + offset, room.bottom() - height), width,
          height};
}

void WindowFit::fit(SDL_Window* window, int play_width, int play_height, int copy) {
  if (!room_) {
    return;
  }
  const std::optional<Rect> room = room_(window);
  std::pair<int, int> size;
  SDL_GetWindowSize(window, &size.first, &size.second);
  const bool resized_by_player = fitted_room_ && size != fitted_size_;
  if (!room || room == fitted_room_ || resized_by_player) {
    return;
  }
  fitted_room_ = room;
  const Rect place = fitted_window(*room, play_width, play_height, copy);
  fitted_size_ = {place.width, place.height};
  if (size != fitted_size_) {
    SDL_SetWindowSize(window, place.width, place.height);
  }
  SDL_SetWindowPosition(window, place.x, place.y);
}

void WindowFit::toggle_full_screen(SDL_Window* window) {
  const bool full_screen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  // A refusal leaves the window as it was; there is nothing else to do about it.
  if (full_screen) {
    SDL_SetWindowFullscreen(window, 0);
    if (windowed_place_) {
      SDL_SetWindowSize(window, windowed_place_->width, windowed_place_->height);
      SDL_SetWindowPosition(window, windowed_place_->x, windowed_place_->y);
      windowed_place_.reset();
    }
    return;
  }
  // Without a window manager (a kiosk's X server alone) full screen is only a flag: SDL draws
  // for the display's size while the window keeps its own, and the frame's bottom and right are
  // cut off. Made the display's size first, the window is what SDL draws for.
  SDL_Rect display;
  const int index = SDL_GetWindowDisplayIndex(window);
  if (index >= 0 && SDL_GetDisplayBounds(index, &display) == 0) {
    Rect place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    windowed_place_ = place;
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
  }
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace ramondi
