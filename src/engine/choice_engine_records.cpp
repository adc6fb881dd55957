// The records screen: the session files read once each time it opens, its pages and its
// drawing; and what the menu shows of the records and of the kept progress.
#include <algorithm>
#include <cmath>

#include "engine/choice_engine.h"
#include "presentation/records_screen.h"

namespace ramondi {

void ChoiceGame::_open_records() {
  std::vector<std::filesystem::path> answer_files;
  for (const std::filesystem::path& file : records_files) {
    answer_files.push_back(file.parent_path() / answer_log.file_name());
  }
  // Everything the read needs goes with it: it may end after this screen is left.
  records_loader.start([session_files = records_files, answer_files = std::move(answer_files),
                        game_key = session_logger.game_key, today = local_day(local_clock())] {
    return RecordsRead{read_session_records(session_files, game_key),
                       read_answer_records(answer_files, game_key, {.today = today})};
  });
  records = {};
  records_answers = {};
  records_player = player_screens.turns().current();
  records_first_row = 0;
  print_summary.clear();
  records_folder.locate(records_files);
  records_by_kind = false;
  state = GameState::RECORDS;
  _take_records(records_wait_);
}

void ChoiceGame::_take_records(std::chrono::milliseconds wait) {
  if (std::optional<RecordsRead> read = records_loader.take(wait)) {
    records = std::move(read->records);
    records_answers = std::move(read->answers);
    redraw_needed = true;
  }
}

void ChoiceGame::_scroll_records(int rows) {
  const int count = static_cast<int>(records.latest.size());
  const int last_first = std::max(0, count - RECORDS_LAYOUT.latest_rows);
  records_first_row = std::clamp(records_first_row + rows, 0, last_first);
}

void ChoiceGame::_read_records_answers() {
  std::vector<std::filesystem::path> answer_files;
  for (const std::filesystem::path& file : _records_files_shown()) {
    answer_files.push_back(file.parent_path() / answer_log.file_name());
  }
  records_answers = read_answer_records(answer_files, session_logger.game_key,
                                        {.today = local_day(local_clock())});
}

void ChoiceGame::_make_print_summary() {
  // Another player's page goes beside their own session file, so that each keeps theirs.
  std::optional<SessionLogger> theirs;
  if (player_screens.turns().shared() && records_player != player_screens.turns().current()) {
    theirs = player_screens.turns().roster().logger_for(records_player);
  }
  print_summary.make(_records_files_shown(), local_day(local_clock()), language_manager,
                     _records_player_name(), theirs ? &*theirs : nullptr);
  if (player_settings.is_on(Setting::read_aloud)) {
    // What became of the page, without the folder and the name, which are for the eye.
    const std::string& line = print_summary.line();
    speech->speak(line.substr(0, line.find('\n')));
  }
}

bool ChoiceGame::_records_page_press(PointerPos pointer) {
  if (_records_player_press(pointer)) {
    return true;
  }
  if (records_player == 0) {
    return false;  // everyone's lines: no folder, summary or page buttons
  }
  if (records_summary_button(metrics, ui_renderer->font_small).contains(pointer.x, pointer.y)) {
    _make_print_summary();
    return true;
  }
  const int rows = RECORDS_LAYOUT.latest_rows;
  const RecordsBoxes boxes = records_boxes(metrics, ui_renderer->font_small);
  if (boxes.folder_button.contains(pointer.x, pointer.y)) {
    records_folder.open();
    return true;
  }
  if (boxes.turn.contains(pointer.x, pointer.y)) {
    records_by_kind = !records_by_kind;
    return true;
  }
  if (static_cast<int>(records.latest.size()) <= rows) {
    return false;  // one page: no page buttons
  }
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
    // While they are read, the screen as for no records, its line saying they are on their way.
    const bool reading = records_loader.reading();
    RecordsView view = reading ? make_records_view(SessionRecords{}, lang)
                               : make_records_view(records, lang, records_first_row,
                                                   RECORDS_LAYOUT.latest_rows, &records_answers);
    if (reading) {
      view.notice = lang.get_text("records_reading");
    }
    view.folder =
        lang.get_text(records_folder.failed() ? "records_folder_failed" : "records_folder");
    view.folder_path = records_folder.shown_path();
    view.open_folder = lang.get_text("records_folder_open");
    if (const std::optional<std::string> name = _records_player_name()) {
      // The title's row is full: whose records they are stands between the buttons below.
      view.whose = fill_text(lang.get_text("records_whose"), {title, *name});
    }
    draw_records(*ui_renderer, view, records_by_kind);
    draw_records_summary(*ui_renderer, print_summary.line());
  }
  if (player_screens.turns().shared()) {
    for (const bool next : {false, true}) {
      const std::string text =
          lang.get_text(next ? "records_next_player" : "records_previous_player");
      draw_menu_button(screen, records_player_rect(metrics, ui_renderer->font_small, text, next),
                       ui_renderer->font_small, text, palette());
    }
  }
}

}  // namespace ramondi
