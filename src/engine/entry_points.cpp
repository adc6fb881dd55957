#include <iostream>
#include <memory>
#include <string>

#include "content/language.h"
#include "engine/game.h"
#include "engine/main.h"
#include "platform/sdl_libraries.h"

namespace ramondi {

void print_banner(std::ostream& out) {
  const std::string rule(60, '=');
  out << rule << '\n'
      << GAME_TITLE << '\n'
      << GAME_SUBTITLE << '\n'
      << rule << '\n'
      << LanguageManager().get_text("platform_banner") << get_platform() << '\n'
      << std::flush;
}

void shutdown_sdl() {
  stop_sdl_libraries();
}

int run_desktop() {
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
