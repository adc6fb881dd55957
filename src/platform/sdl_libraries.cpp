#include "platform/sdl_libraries.h"

#include <stdexcept>
#include <string>

#include "platform/types.h"

namespace ramondi {

void start_sdl_libraries() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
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
