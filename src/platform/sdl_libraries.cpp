#include "platform/sdl_libraries.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace ramondi {

namespace {

// Video drivers that show nothing: SDL falls back on them when no display answers.
constexpr std::string_view WINDOWLESS_DRIVERS[] = {"offscreen", "dummy", "evdev"};

}  // namespace

void start_sdl_libraries() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
  }
  // Chosen by nobody, such a driver means that there is no display at all (DISPLAY names a
  // server that is not there): the game would run on with no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (!asked || !*asked) &&
      std::find(std::begin(WINDOWLESS_DRIVERS), std::end(WINDOWLESS_DRIVERS), driver) !=
          std::end(WINDOWLESS_DRIVERS)) {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    throw std::runtime_error(std::string("no display to open the window on (DISPLAY=") +
                             (display ? display : "") +
                             ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")");
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  }
}

void start_ttf() {
  if (TTF_WasInit() == 0) {
    TTF_Init();
  }
}

void stop_sdl_libraries() {
  while (TTF_WasInit() > 0) {
    TTF_Quit();
  }
  SDL_Quit();
}

}  // namespace ramondi
