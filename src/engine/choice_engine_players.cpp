// The chooser of who plays, when several people share one copy of the game.
#include <string>
#include <vector>

#include "engine/choice_engine.h"
#include "presentation/keyboard_nav.h"

namespace ramondi {

void ChoiceGame::_open_chooser() {
  player_turns.page = 0;
  chooser_focus_index = 0;
  state = GameState::CHOOSE_PLAYER;
}

bool ChoiceGame::_chooser_key(SDL_Keycode key) {
  const int count = static_cast<int>(player_turns.page_players().size());
  if (key >= SDLK_1 && key < SDLK_1 + count) {
    _choose_player(key - SDLK_1);
  } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
    chooser_focus_index =
        move_rect_focus(chooser_button_rects(metrics, count), chooser_focus_index, key);
  } else if (key == SDLK_PAGEDOWN || key == SDLK_PAGEUP) {
    _chooser_page(key == SDLK_PAGEDOWN ? 1 : -1);
  } else if (key == SDLK_SPACE || key == SDLK_RETURN) {
    _choose_player(chooser_focus_index);
  } else if (key == SDLK_ESCAPE) {
    // The one who plays stays: at the start, the one who played last.
    state = GameState::MENU;
  } else {
    return false;
  }
  return true;
}

void ChoiceGame::_press_chooser(std::optional<PointerPos> pointer) {
  if (!pointer) {
    _choose_player(chooser_focus_index);
    return;
  }
  const ChooserView view = _chooser_view();
  const std::vector<Rect> rects =
      chooser_button_rects(metrics, static_cast<int>(view.names.size()));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (rects[i].contains(pointer->x, pointer->y)) {
      _choose_player(static_cast<int>(i));
      return;
    }
  }
  for (const bool next : {false, true}) {
    const std::string& text = next ? view.next : view.previous;
    if (!text.empty() && chooser_page_rect(metrics, ui_renderer->font_small, text, next)
                             .contains(pointer->x, pointer->y)) {
      _chooser_page(next ? 1 : -1);
      return;
    }
  }
}

void ChoiceGame::_chooser_page(int step) {
  const int page = std::clamp(player_turns.page + step, 0, player_turns.page_count() - 1);
  if (page != player_turns.page) {
    player_turns.page = page;
    chooser_focus_index = 0;
  }
}

void ChoiceGame::_choose_player(int index) {
  const std::vector<Player> players = player_turns.page_players();
  if (index < 0 || index >= static_cast<int>(players.size())) {
    return;
  }
  _take_player_files(player_turns.choose(players[static_cast<std::size_t>(index)].number));
  state = GameState::MENU;
}

ChooserView ChoiceGame::_chooser_view() const {
  ChooserView view{language_manager.get_text("chooser_title"),
                   {},
                   {},
                   {},
                   language_manager.get_text("chooser_hint")};
  const std::vector<Player> players = player_turns.page_players();
  for (std::size_t i = 0; i < players.size(); ++i) {
    view.names.push_back(std::to_string(i + 1) + "  " + players[i].name);
  }
  if (player_turns.page > 0) {
    view.previous = language_manager.get_text("records_previous_page");
  }
  if (player_turns.page + 1 < player_turns.page_count()) {
    view.next = language_manager.get_text("records_next_page");
  }
  return view;
}

void ChoiceGame::_draw_chooser() {
  draw_player_chooser(*ui_renderer, _chooser_view(), chooser_focus_index);
}

}  // namespace ramondi
