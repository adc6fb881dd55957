// The program's icon on its desktop window, compiled into the program from art/icon.svg.
#pragma once

#include <span>

#include "platform/types.h"

namespace ramondi {

// The PNG bytes of the window icon (64 × 64); they live as long as the program.
std::span<const unsigned char> window_icon_png();
// The window icon decoded to a surface, or null when it cannot be decoded.
SurfacePtr load_window_icon();
// Gives the window the program's icon; a window whose icon cannot be made keeps the system's.
void set_window_icon(SDL_Window* window);

}  // namespace ramondi
