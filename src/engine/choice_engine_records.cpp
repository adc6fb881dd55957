// The records screen: the session files read once each time it opens, and its drawing.
#include "engine/choice_engine.h"
#include "presentation/records_screen.h"

namespace ramondi {

void ChoiceGame::_open_records() {
  records = read_session_records(records_files, session_logger.game_key);
  state = GameState::RECORDS;
}

Rect ChoiceGame::_records_button() const {
  return records_button_rect(metrics, ui_renderer->font_small,
                             language_manager.get_text("records_open"));
}

void ChoiceGame::_draw_records() {
  draw_records(*ui_renderer, make_records_view(records, language_manager));
}

}  // namespace ramondi
