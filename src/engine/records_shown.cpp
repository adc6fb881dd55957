/*
 * Holds what the records screen shows and answers its keys and presses. open() starts a read
 * through the loader and take() puts the figures in place once they are there, at once or in a
 * later frame; draw() shows a reading line until then. player_ says whose records are in view, 0
 * meaning everyone, and the files, the name, the folder and the summary all follow from it.
 * Switching players reads the files directly, without the loader. The menu's line for today has
 * its own store, filled by refresh_today().
 */
#include "engine/records_shown.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "presentation/records_overview.h"
#include "presentation/records_screen.h"
#include "presentation/records_view.h"
#include "session_log/answer_log.h"
#include "session_log/side_file.h"

namespace ramondi {

// Members are initialised in the order the class declares them, so print_summary_, which copies
// the opener, must be declared before folder_, which takes it by move.
RecordsShown::RecordsShown(RecordsSources sources, RecordsBuild build)
    : sources_(sources),
      desktop_(build.desktop),
      wait_(build.wait),
      print_summary_(sources.logger, build.open_url),
      folder_(std::move(build.open_url)),
      loader_(build.desktop) {}

std::vector<std::filesystem::path> RecordsShown::answer_files(
    const std::vector<std::filesystem::path>& files) const {
  const std::string name = side_file_name(sources_.logger.game_key, ANSWER_FILE_SUFFIX);
  std::vector<std::filesystem::path> answers;
  // One answers path for each session file, in the same order, each in its session file's
  // directory.
  for (const std::filesystem::path& file : files) {
    answers.push_back(file.parent_path() / name);
  }
  return answers;
}

bool RecordsShown::open() {
  // Everything the read needs goes with it: it may end after this screen is left.
  loader_.start([session_files = files_, answer_files = answer_files(files_),
                 game_key = sources_.logger.game_key, today = today()] {
    return RecordsRead{read_session_records(session_files, game_key),
                       read_answer_records(answer_files, game_key, {.today = today})};
  });
  // Cleared before the take() at the end, which may already put the new figures in; clearing after
  // it would wipe them.
  sessions_ = {};
  answers_ = {};
  player_ = sources_.turns.current();
  first_row_ = 0;
  print_summary_.clear();
  folder_.locate(files_);
  by_kind_ = false;
  // True when the figures came within the wait. Otherwise the screen opens with its reading line
  // and a later take() brings them.
  return take(wait_);
}

bool RecordsShown::take(std::chrono::milliseconds wait) {
  std::optional<RecordsRead> read = loader_.take(wait);
  if (read) {
    show(std::move(*read));
  }
  return read.has_value();
}

void RecordsShown::show(RecordsRead read) {
  sessions_ = std::move(read.records);
  answers_ = std::move(read.answers);
}

void RecordsShown::scroll(int rows) {
  const int count = static_cast<int>(sessions_.latest.size());
  // The last page stays full: with 20 sessions and 8 rows the view starts at 12 at the latest, so
  // a page down from 10 stops at 12. A list shorter than a page gives 0.
  const int last_first = std::max(0, count - RECORDS_LAYOUT.latest_rows);
  first_row_ = std::clamp(first_row_ + rows, 0, last_first);
}

bool RecordsShown::key(SDL_Keycode key, Speech* speech) {
  const int page = RECORDS_LAYOUT.latest_rows;
  // Both keys count as handled even where they do nothing, in the browser and on everyone's lines.
  if (key == SDLK_o || key == SDLK_y) {
    // Everyone's lines have no folder's line or summary of their own.
    if (desktop_ && player_ != 0) {
      key == SDLK_o ? static_cast<void>(folder_.open()) : make_print_summary(speech);
    }
  } else if ((key == SDLK_LEFT || key == SDLK_RIGHT) && desktop_ && sources_.turns.shared()) {
    switch_player(key == SDLK_RIGHT ? 1 : -1);
  } else if (key == SDLK_TAB) {
    by_kind_ = !by_kind_;
  } else if (key == SDLK_UP || key == SDLK_DOWN) {
    scroll(key == SDLK_DOWN ? 1 : -1);
  } else if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) {
    scroll(key == SDLK_PAGEDOWN ? page : -page);
  } else {
    return false;
  }
  return true;
}

void RecordsShown::make_print_summary(Speech* speech) {
  // Another player's page goes beside their own session file, so that each keeps theirs.
  std::optional<SessionLogger> theirs;
  // The current player needs no logger of their own here, since the summary already holds theirs.
  // `theirs` lives until the end of this method because make() is given a pointer into it.
  if (sources_.turns.shared() && player_ != sources_.turns.current()) {
    theirs = sources_.turns.roster().logger_for(player_);
  }
  print_summary_.make(files_shown(), today(), sources_.lang, player_name(),
                      theirs ? &*theirs : nullptr);
  if (speech) {
    // What became of the page, without the folder and the name, which are for the eye.
    const std::string& line = print_summary_.line();
    // A line without a break, such as the failure line, gives npos and is spoken whole.
    speech->speak(line.substr(0, line.find('\n')));
  }
}

bool RecordsShown::press(PointerPos pointer, const Font& small, Speech* speech) {
  // The player buttons come first because they also work on everyone's lines, where the rest of
  // the buttons do not.
  if (player_press(pointer, small)) {
    return true;
  }
  if (player_ == 0) {
    return false;  // everyone's lines: no folder, summary or page buttons
  }
  const ScreenMetrics& metrics = sources_.metrics;
  if (records_summary_button(metrics, small).contains(pointer.x, pointer.y)) {
    make_print_summary(speech);
    return true;
  }
  const int rows = RECORDS_LAYOUT.latest_rows;
  const RecordsBoxes boxes = records_boxes(metrics, small);
  if (boxes.folder_button.contains(pointer.x, pointer.y)) {
    folder_.open();
    return true;
  }
  if (boxes.turn.contains(pointer.x, pointer.y)) {
    by_kind_ = !by_kind_;
    return true;
  }
  if (static_cast<int>(sessions_.latest.size()) <= rows) {
    return false;  // one page: no page buttons
  }
  if (boxes.previous.contains(pointer.x, pointer.y)) {
    scroll(-rows);
    return true;
  }
  if (boxes.next.contains(pointer.x, pointer.y)) {
    scroll(rows);
    return true;
  }
  return false;
}

void RecordsShown::refresh_today() {
  // Only the figures by day are kept. They stay as read until the next call, so today_line() needs
  // this one again after more play.
  recent_days_ =
      read_session_records(files_, sources_.logger.game_key, {.latest_sessions = 0}).days;
}

std::string RecordsShown::today_line() const {
  // The day is taken anew at each call, so figures read before midnight find no match after it and
  // the line is empty.
  const std::int64_t day = today();
  const auto found = std::find_if(recent_days_.begin(), recent_days_.end(),
                                  [day](const DayShare& shown) { return shown.day == day; });
  if (found == recent_days_.end()) {
    return {};
  }
  // Rounded to the nearest whole: a share of 0.667 is shown as 67.
  const auto percent = static_cast<int>(std::lround(found->share() * 100));
  return fill_text(sources_.lang.get_text("menu_today"),
                   {std::to_string(found->correct + found->wrong), std::to_string(percent)});
}

void RecordsShown::draw(const UIRenderer& ui, const Palette& palette) const {
  const LanguageManager& lang = sources_.lang;
  const std::string title = lang.get_text("records_title");
  if (player_ == 0) {
    draw_records_overview(ui, fill_text(lang.get_text("records_everyone"), {title}), overview_);
  } else {
    // While they are read, the screen as for no records, its line saying they are on their way.
    const bool reading = loader_.reading();
    // The empty records make no use of sessions_ or answers_, which hold nothing of this read yet.
    RecordsView view = reading ? make_records_view(SessionRecords{}, lang)
                               : make_records_view(sessions_, lang, first_row_,
                                                   RECORDS_LAYOUT.latest_rows, &answers_);
    if (reading) {
      view.notice = lang.get_text("records_reading");
    }
    view.folder = lang.get_text(folder_.failed() ? "records_folder_failed" : "records_folder");
    view.folder_path = folder_.shown_path();
    view.open_folder = lang.get_text("records_folder_open");
    if (const std::optional<std::string> name = player_name()) {
      // The title's row is full: whose records they are stands between the buttons below.
      view.whose = fill_text(lang.get_text("records_whose"), {title, *name});
    }
    draw_records(ui, view, by_kind_);
    draw_records_summary(ui, print_summary_.line());
  }
  if (sources_.turns.shared()) {
    for (const bool next : {false, true}) {
      const std::string text =
          lang.get_text(next ? "records_next_player" : "records_previous_player");
      // The rectangle is worked out from the same text and font as in player_press(); the two must
      // stay alike, or a press would miss the button drawn.
      draw_menu_button(ui.screen, records_player_rect(sources_.metrics, ui.font_small, text, next),
                       ui.font_small, text, palette);
    }
  }
}

// ---- The records of each player ----------------------------------------------------------------

void RecordsShown::switch_player(int step) {
  // A read still on its way is the records of the player shown until now: taken first, it can
  // no longer stand in for the next one's.
  take(std::chrono::minutes(1));
  // The players on the list, then everyone's lines.
  const PlayerRoster& roster = sources_.turns.roster();
  std::vector<int> order;
  for (const Player& player : roster.listed()) {
    order.push_back(player.number);
  }
  // The 0 closes the ring, so stepping back from the first player leads to everyone's lines.
  order.push_back(0);
  const auto at = std::find(order.begin(), order.end(), player_);
  const int count = static_cast<int>(order.size());
  // A player no longer on the list counts as standing at the first place.
  const int index = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  // In C++ the remainder of a negative number is not positive, so the count is added and the
  // remainder taken again. With three entries, a step of -1 from index 0 gives (-1 + 3) % 3 = 2,
  // the last one.
  player_ = order[static_cast<std::size_t>(((index + step) % count + count) % count)];
  first_row_ = 0;
  overview_.clear();
  // Each player's files are read once and serve twice: for their line in the overview and, for the
  // player now shown, for the rows. This runs within the key press or click that asked for it.
  for (const Player& player : roster.listed()) {
    const SessionLogger logger = roster.logger_for(player.number);
    const SessionRecords read = read_session_records(session_files(logger), logger.game_key);
    if (player.number == player_) {
      sessions_ = read;
    }
    overview_.push_back(overview_line(player.name, player_overview(read, today()), sources_.lang));
  }
  // From here on files_shown() must see the new player_, so the answers and the folder are taken
  // after it was set.
  answers_ = read_answer_records(answer_files(files_shown()), sources_.logger.game_key,
                                 {.today = today()});
  folder_.locate(files_shown());
  // The line told of the page made for the player shown before.
  print_summary_.clear();
}

std::vector<std::filesystem::path> RecordsShown::files_shown() const {
  const PlayerTurns& turns = sources_.turns;
  // Everyone's lines fall back on the current player's files, since 0 has no logger of its own.
  if (!turns.shared() || player_ == 0 || player_ == turns.current()) {
    return files_;
  }
  return session_files(turns.roster().logger_for(player_));
}

std::optional<std::string> RecordsShown::player_name() const {
  const PlayerTurns& turns = sources_.turns;
  // Empty while the copy is not shared, and when the roster finds no player of that number, so
  // callers then leave the name out.
  const Player* whose = turns.shared() ? turns.roster().find(player_) : nullptr;
  return whose ? std::optional<std::string>(whose->name) : std::nullopt;
}

bool RecordsShown::player_press(PointerPos pointer, const Font& small) {
  if (!sources_.turns.shared()) {
    return false;
  }
  // False is the button for the previous player and true the one for the next, as in draw().
  for (const bool next : {false, true}) {
    const std::string text =
        sources_.lang.get_text(next ? "records_next_player" : "records_previous_player");
    if (records_player_rect(sources_.metrics, small, text, next).contains(pointer.x, pointer.y)) {
      switch_player(next ? 1 : -1);
      return true;
    }
  }
  return false;
}

}  // namespace ramondi
