/*
 * Decodes the built-in PNG to a surface and sets it on the window, which is left untouched when
 * decoding gives null.
 */
#include "platform/window_icon.h"

#include <SDL_image.h>

namespace ramondi {

SurfacePtr load_window_icon() {
  const std::span<const unsigned char> png = window_icon_png();
  // The 1 makes SDL_image close the stream, also on failure.
  return SurfacePtr(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1));
}

void set_window_icon(SDL_Window* window) {
  if (const SurfacePtr icon = load_window_icon()) {
    SDL_SetWindowIcon(window, icon.get());
  }
}

}  // namespace ramondi
