// The records screen: the session files read once each time it opens, its pages and its
// drawing; and what the menu shows of the records and of the kept progress.
#include <algorithm>
#include <cmath>

#include "engine/choice_engine.h"
#include "presentation/records_screen.h"

namespace ramondi {

void ChoiceGame::_open_records() {
  records = read_session_records(records_files, session_logger.game_key);
  records_player = player_turns.current();
  records_first_row = 0;
  state = GameState::RECORDS;
}

void ChoiceGame::_scroll_records(int rows) {
  const int count = static_cast<int>(records.latest.size());
  const int last_first = std::max(0, count - RECORDS_LAYOUT.latest_rows);
  records_first_row = std::clamp(records_first_row + rows, 0, last_first);
}

bool ChoiceGame::_records_page_press(PointerPos pointer) {
  if (_records_player_press(pointer)) {
    return true;
  }
  const int rows = RECORDS_LAYOUT.latest_rows;
  if (records_player == 0 || static_cast<int>(records.latest.size()) <= rows) {
    return false;  // one page: no buttons
  }
  const RecordsBoxes boxes = records_boxes(metrics, ui_renderer->font_small);
  if (boxes.previous.contains(pointer.x, pointer.y)) {
    _scroll_records(-rows);
    return true;
  }
  if (boxes.next.contains(pointer.x, pointer.y)) {
    _scroll_records(rows);
    return true;
  }
  return false;
}

void ChoiceGame::_refresh_today() {
  recent_days =
      read_session_records(records_files, session_logger.game_key, {.latest_sessions = 0}).days;
}

std::string ChoiceGame::_today_line() const {
  const std::int64_t today = local_day(local_clock());
  const auto found = std::find_if(recent_days.begin(), recent_days.end(),
                                  [today](const DayShare& day) { return day.day == today; });
  if (found == recent_days.end()) {
    return {};
  }
  const auto percent = static_cast<int>(std::lround(found->share() * 100));
  return fill_text(language_manager.get_text("menu_today"),
                   {std::to_string(found->correct + found->wrong), std::to_string(percent)});
}

std::string ChoiceGame::_continue_label() const {
  if (!can_continue()) {
    return {};
  }
  return fill_text(language_manager.get_text("continue_open"), {std::to_string(*continue_level)});
}

void ChoiceGame::_draw_records() {
  const LanguageManager& lang = language_manager;
  const std::string title = lang.get_text("records_title");
  if (records_player == 0) {
    draw_records_overview(*ui_renderer, fill_text(lang.get_text("records_everyone"), {title}),
                          records_overview);
  } else {
    RecordsView view =
        make_records_view(records, lang, records_first_row, RECORDS_LAYOUT.latest_rows);
    const Player* whose = player_turns.roster().find(records_player);
    if (player_turns.shared() && whose) {
      view.title = fill_text(lang.get_text("records_whose"), {title, whose->name});
    }
    draw_records(*ui_renderer, view);
  }
  if (player_turns.shared()) {
    for (const bool next : {false, true}) {
      const std::string text =
          lang.get_text(next ? "records_next_player" : "records_previous_player");
      draw_menu_button(screen, records_player_rect(metrics, ui_renderer->font_small, text, next),
                       ui_renderer->font_small, text, palette());
    }
  }
}

}  // namespace ramondi
