#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "content/language.h"
#include "engine/game.h"
#include "engine/main.h"
#include "engine/unsaved_at_quit.h"
#include "platform/platform_utils.h"
#include "platform/sdl_libraries.h"

namespace ramondi {

namespace {

// The game while the desktop program runs it, for the exit handler.
Game* running_game = nullptr;

// One line on standard error, named for the program.
void report(const std::string& line) {
  const std::string text = "라몬디: " + line + '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// How many rows are lost and why, naming the file that refused them.
std::string unsaved_text(const Game& game, std::string_view failure) {
  return std::to_string(game.session_logger.unwritten_rows.size()) + " session row(s) and " +
         std::to_string(game.answer_log.unwritten_rows.size()) +
         " answer row(s) not saved: " + std::string(failure);
}

// The session's row and every row still waiting, tried once more; throws when some are left.
void write_every_row(Game& game) {
  game._finish_session("stopped");
  game.session_logger.write_unwritten();
  game.answer_log.write_unwritten();
}

// Writes the rows of a program that is ended from inside a library: SDL's X11 back end lets
// Xlib exit when the display is lost. Only the session file is touched here; the window, the
// fonts and SDL are left to the system.
void finish_on_exit() {
  Game* game = std::exchange(running_game, nullptr);
  if (!game) {
    return;
  }
  try {
    write_every_row(*game);
  } catch (const std::exception& failure) {
    report(unsaved_text(*game, failure.what()));
  }
}

// Rows that no place took during the game get their last chance here; when the player closed
// the window, it stays and says so until they are kept or let go. What is still lost, naming
// the session file; none when every row is kept.
std::optional<std::string> save_at_quit(Game& game, bool window_usable) {
  try {
    write_every_row(game);
    return std::nullopt;
  } catch (const std::exception& error) {
    std::string lost = unsaved_text(game, error.what());
    if (!window_usable || !game.window_closed) {
      return lost;  // a signal or a lost display: there is no one to ask
    }
    UnsavedAtQuit screen(game, error.what());
    if (screen.run() == UnsavedAtQuit::Outcome::kept) {
      return std::nullopt;
    }
    return unsaved_text(game, screen.failure());
  }
}

}  // namespace

std::string banner_text() {
  const std::string rule(60, '=');
  return rule + '\n' + std::string(GAME_TITLE) + '\n' + std::string(GAME_SUBTITLE) + '\n' + rule +
         '\n' + LanguageManager().get_text("platform_banner") + get_platform() + '\n';
}

void print_banner() {
  const std::string text = banner_text();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);  // seen at once through a pipe, before the window opens
}

void shutdown_sdl() {
  stop_sdl_libraries();
}

int run_desktop() {
  ignore_broken_pipe();  // before the banner, which a closed pipe would otherwise end us on
  // Before SDL first meets the display, so that Windows gives it real pixels, not scaled ones.
  setup_display_environment();
  screen_metrics();  // the play area is fixed before anything else runs
  print_banner();
  // Once, however often the entry runs in one process.
  [[maybe_unused]] static const bool exit_handler_set = std::atexit(finish_on_exit) == 0;
  std::unique_ptr<Game> game;
  std::string failure;
  try {
    game = std::make_unique<Game>();
    running_game = game.get();
    game->run();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  running_game = nullptr;
  if (game) {
    if (std::optional<std::string> unsaved = save_at_quit(*game, failure.empty())) {
      // One line, the failure of the game first when there was one; SDL is left as it is.
      report((failure.empty() ? "" : failure + "; ") + *unsaved);
      return 1;
    }
  }
  if (!failure.empty()) {
    report(failure);
  }
  game.reset();  // fonts and surfaces go before the libraries that made them
  shutdown_sdl();
  return failure.empty() ? 0 : 1;
}

}  // namespace ramondi
