#include "engine/unsaved_at_quit.h"

#include <exception>
#include <utility>

#include "presentation/unsaved_quit_screen.h"

namespace ramondi {

UnsavedAtQuit::UnsavedAtQuit(ChoiceGame& game, std::string failure)
    : game_(game), failure_(std::move(failure)) {}

UnsavedAtQuit::Outcome UnsavedAtQuit::run() {
  game_.redraw_needed = true;
  read_aloud();
  while (true) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (const std::optional<Outcome> outcome = handle(event)) {
        return *outcome;
      }
    }
    if (game_.redraw_needed) {
      draw();
    }
    game_.clock.tick(FPS);
  }
}

std::optional<UnsavedAtQuit::Outcome> UnsavedAtQuit::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    return Outcome::let_go;  // the window's close button is 그냥 끝내기
  }
  if (event.type == SDL_WINDOWEVENT) {
    game_.redraw_needed = true;
  }
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
    return std::nullopt;
  }
  const SDL_Keycode key = event.key.keysym.sym;
  if (key == SDLK_ESCAPE) {
    return Outcome::let_go;
  }
  if (key != SDLK_SPACE && key != SDLK_RETURN && key != SDLK_KP_ENTER) {
    return std::nullopt;
  }
  try {
    game_.session_logger.write_unwritten();
    game_.answer_log.write_unwritten();
    return Outcome::kept;
  } catch (const std::exception& error) {
    failure_ = error.what();
    retry_failed_ = true;
    game_.redraw_needed = true;
    read_aloud();
    return std::nullopt;
  }
}

void UnsavedAtQuit::read_aloud() {
  if (!game_.settings_panel.is_on(Setting::read_aloud)) {
    return;
  }
  // The folder's path is for a carer's eyes; read out, it would only hold the player up.
  const LanguageManager& lang = game_.language_manager;
  game_.speech->stop();
  game_.speech->speak(
      lang.get_text(retry_failed_ ? "quit_unsaved_retry_failed" : "quit_unsaved_title"));
  game_.speech->speak(lang.get_text("quit_unsaved_keys"));
}

void UnsavedAtQuit::draw() {
  game_._refresh_screen();
  if (!game_.screen) {
    return;  // a minimised window: drawn again when it shows
  }
  const std::u8string path = game_.session_logger.file_path().u8string();
  const std::string place(path.begin(), path.end());
  draw_unsaved_quit(*game_.ui_renderer,
                    make_unsaved_quit_view(game_.language_manager, place, retry_failed_));
  game_._present_frame();
  game_.redraw_needed = false;
}

}  // namespace ramondi
