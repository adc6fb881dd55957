#include <iostream>
#include <memory>
#include <string>

#include "content/language.h"
#include "engine/game.h"
#include "engine/main.h"

namespace ramondi {

void print_banner(std::ostream& out) {
  const std::string rule(60, '=');
  out << rule << '\n'
      << GAME_TITLE << '\n'
      << GAME_SUBTITLE << '\n'
      << rule << '\n'
      << "현재 플랫폼: " << get_platform() << '\n'
      << std::flush;
}

void shutdown_sdl() {
  while (TTF_WasInit() > 0) {
    TTF_Quit();
  }
  SDL_Quit();
}

int run_desktop() {
  // Before SDL first meets the display, so that Windows gives it real pixels, not scaled ones.
  setup_display_environment();
  screen_metrics();  // the play area is fixed before anything else runs
  print_banner(std::cout);
  std::unique_ptr<Game> game;
  int status = 0;
  try {
    game = std::make_unique<Game>();
    game->run();
  } catch (const std::exception& failure) {
    std::cerr << "라몬디: " << failure.what() << '\n';
    status = 1;
  }
  if (game) {
    try {
      game->_finish_session("stopped");
    } catch (const std::exception& failure) {
      // The session could not be written even now; SDL is left as it is.
      std::cerr << "라몬디: " << failure.what() << '\n';
      return 1;
    }
  }
  game.reset();  // fonts and surfaces go before the libraries that made them
  shutdown_sdl();
  return status;
}

}  // namespace ramondi
