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

void ChoiceGame::_make_print_summary() {
  print_summary.make(records_files, local_day(local_clock()), language_manager);
  if (player_settings.is_on(Setting::read_aloud)) {
    // What became of the page, without the folder and the name, which are for the eye.
    const std::string& line = print_summary.line();
    speech->speak(line.substr(0, line.find('\n')));
  }
}

bool ChoiceGame::_records_page_press(PointerPos pointer) {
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
  // While they are read, the screen as for no records, its line saying they are on their way.
  const bool reading = records_loader.reading();
  RecordsView view = reading ? make_records_view(SessionRecords{}, language_manager)
                             : make_records_view(records, language_manager, records_first_row,
                                                 RECORDS_LAYOUT.latest_rows, &records_answers);
  if (reading) {
    view.notice = language_manager.get_text("records_reading");
  }
  view.folder = language_manager.get_text(records_folder.failed() ? "records_folder_failed"
                                                                  : "records_folder");
  view.folder_path = records_folder.shown_path();
  view.open_folder = language_manager.get_text("records_folder_open");
  draw_records(*ui_renderer, view, records_by_kind);
  draw_records_summary(*ui_renderer, print_summary.line());
}

}  // namespace ramondi
