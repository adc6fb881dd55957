// The error of a failed SDL call, for the engine's exceptions.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace ramondi {

// SDL leaves its error empty on some failures (a video driver without a window surface), so the
// message then names the driver instead of ending blank.
inline std::runtime_error sdl_failure(std::string_view what) {
  std::string message = std::string(what) + ": " + SDL_GetError();
  if (message.back() == ' ') {
    const char* driver = SDL_GetCurrentVideoDriver();
    message += std::string("SDL gave no reason (video driver: ") + (driver ? driver : "none") + ")";
  }
  return std::runtime_error(message);
}

}  // namespace ramondi
