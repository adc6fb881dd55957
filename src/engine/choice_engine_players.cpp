// The chooser of who plays, when several people share one copy of the game.
#include <algorithm>
#include <chrono>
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
  // While the one playing has rows unsaved they go on playing, and the menu says so.
  const int number = players[static_cast<std::size_t>(index)].number;
  if (_take_player_files(player_turns.logger_of(number))) {
    player_turns.choose(number);
  }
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

// ---- The players screen ----------------------------------------------------------------------

namespace {

// The name a player is listed under; the first player has none until a second comes.
std::string listed_name(const Player& player, const LanguageManager& lang) {
  return player.name.empty() ? lang.get_text("players_unnamed") : player.name;
}

std::string_view problem_key(NameProblem problem) {
  switch (problem) {
    case NameProblem::blank:
      return "name_blank";
    case NameProblem::taken:
      return "name_taken";
    default:
      return "name_unfit";
  }
}

}  // namespace

void ChoiceGame::_open_players() {
  player_turns.roster().load();
  players_focus_index = 0;
  players_page = 0;
  players_note.clear();
  state = GameState::PLAYERS;
}

std::vector<Player> ChoiceGame::_players_on_page() const {
  const std::vector<Player>& all = player_turns.roster().players();
  const std::size_t first = static_cast<std::size_t>(players_page) * CHOOSER_PAGE_SIZE;
  const std::size_t end = std::min(all.size(), first + CHOOSER_PAGE_SIZE);
  return first < end ? std::vector<Player>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                           all.begin() + static_cast<std::ptrdiff_t>(end))
                     : std::vector<Player>();
}

PlayersView ChoiceGame::_players_view() const {
  const LanguageManager& lang = language_manager;
  PlayersView view{lang.get_text("players_title"),
                   {},
                   {},
                   {},
                   {},
                   lang.get_text("players_back"),
                   lang.get_text(players_note.empty() ? "players_hint" : players_note)};
  const std::vector<Player> shown = _players_on_page();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    std::string line = std::to_string(i + 1) + "  " + listed_name(shown[i], lang);
    if (shown[i].removed) {
      line += " · " + lang.get_text("players_removed_mark");
    }
    view.names.push_back(line);
  }
  const bool removed = players_focus_index < static_cast<int>(shown.size()) &&
                       shown[static_cast<std::size_t>(players_focus_index)].removed;
  view.actions = {lang.get_text("players_add"), lang.get_text("players_rename"),
                  lang.get_text(removed ? "players_put_back" : "players_remove")};
  const int pages = static_cast<int>(
      (player_turns.roster().players().size() + CHOOSER_PAGE_SIZE - 1) / CHOOSER_PAGE_SIZE);
  if (players_page > 0) {
    view.previous = lang.get_text("records_previous_page");
  }
  if (players_page + 1 < pages) {
    view.next = lang.get_text("records_next_page");
  }
  return view;
}

void ChoiceGame::_players_key(SDL_Keycode key) {
  const int count = static_cast<int>(_players_on_page().size());
  const int pages = static_cast<int>(
      (player_turns.roster().players().size() + CHOOSER_PAGE_SIZE - 1) / CHOOSER_PAGE_SIZE);
  if (key >= SDLK_1 && key < SDLK_1 + count) {
    players_focus_index = key - SDLK_1;
  } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
    players_focus_index =
        move_rect_focus(players_name_rects(metrics, count), players_focus_index, key);
  } else if ((key == SDLK_PAGEDOWN && players_page + 1 < pages) ||
             (key == SDLK_PAGEUP && players_page > 0)) {
    players_page += key == SDLK_PAGEDOWN ? 1 : -1;
    players_focus_index = 0;
  } else if (key == SDLK_n) {
    _start_adding();
  } else if (key == SDLK_e) {
    _rename_focused();
  } else if (key == SDLK_d) {
    _remove_or_put_back_focused();
  } else if (key == SDLK_ESCAPE) {
    state = GameState::SETTINGS;
  }
}

void ChoiceGame::_press_players(PointerPos pointer) {
  const PlayersView view = _players_view();
  const std::vector<Rect> names = players_name_rects(metrics, static_cast<int>(view.names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].contains(pointer.x, pointer.y)) {
      players_focus_index = static_cast<int>(i);
      return;
    }
  }
  constexpr SDL_Keycode ACTION_KEYS[] = {SDLK_n, SDLK_e, SDLK_d};
  const std::vector<Rect> actions =
      players_button_row(metrics, ui_renderer->font_small, view.actions, PLAYERS_LAYOUT.actions_dy);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].contains(pointer.x, pointer.y)) {
      _players_key(ACTION_KEYS[i]);
      return;
    }
  }
  constexpr SDL_Keycode BOTTOM_KEYS[] = {SDLK_ESCAPE, SDLK_PAGEUP, SDLK_PAGEDOWN};
  const std::vector<Rect> bottom = players_bottom_rects(metrics, ui_renderer->font_small, view);
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    if (bottom[i].width > 0 && bottom[i].contains(pointer.x, pointer.y)) {
      _players_key(BOTTOM_KEYS[i]);
      return;
    }
  }
}

void ChoiceGame::_start_adding() {
  const NamingFor whom = naming_to_add(player_turns.roster());
  _start_naming(whom, whom == NamingFor::first ? FIRST_PLAYER : 0);
}

void ChoiceGame::_rename_focused() {
  const std::vector<Player> shown = _players_on_page();
  if (players_focus_index < static_cast<int>(shown.size())) {
    const Player& player = shown[static_cast<std::size_t>(players_focus_index)];
    _start_naming(player.name.empty() ? NamingFor::first : NamingFor::renamed, player.number);
  }
}

void ChoiceGame::_remove_or_put_back_focused() {
  const std::vector<Player> shown = _players_on_page();
  if (players_focus_index >= static_cast<int>(shown.size())) {
    return;
  }
  players_note = std::string(remove_or_put_back(
      player_turns.roster(), shown[static_cast<std::size_t>(players_focus_index)]));
}

void ChoiceGame::_start_naming(NamingFor purpose, int number) {
  name_entry.start(purpose, number);
  if (purpose == NamingFor::renamed) {
    if (const Player* player = player_turns.roster().find(number)) {
      name_entry.text = player->name;
    }
  }
  state = GameState::PLAYER_NAME;
  SDL_StartTextInput();
}

void ChoiceGame::_leave_naming() {
  SDL_StopTextInput();
  state = GameState::PLAYERS;
}

void ChoiceGame::_name_key(SDL_Keycode key) {
  if (name_entry.words) {
    if (key >= SDLK_1 && key < SDLK_1 + static_cast<int>(NAME_WORDS.size())) {
      name_entry.text = std::string(NAME_WORDS[static_cast<std::size_t>(key - SDLK_1)]);
      _accept_name();
      return;
    }
  } else if (key == SDLK_BACKSPACE && name_entry.composition.empty()) {
    name_entry.erase();
  } else if (key == SDLK_RETURN && name_entry.composition.empty()) {
    _accept_name();
  }
  if (key == SDLK_TAB) {
    name_entry.words = !name_entry.words;
    name_entry.composition.clear();
    name_entry.words ? SDL_StopTextInput() : SDL_StartTextInput();
  } else if (key == SDLK_ESCAPE) {
    _leave_naming();
  }
}

void ChoiceGame::_name_text(const SDL_Event& event) {
  if (state != GameState::PLAYER_NAME || name_entry.words) {
    return;
  }
  if (event.type == SDL_TEXTINPUT && typing_name_) {
    name_entry.type(event.text.text);
  } else if (event.type == SDL_TEXTEDITING) {
    name_entry.compose(event.edit.text);
  }
}

void ChoiceGame::_press_name(PointerPos pointer) {
  const NameEntryView view = _name_view();
  const std::vector<Rect> words = players_name_rects(metrics, static_cast<int>(view.words.size()));
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].contains(pointer.x, pointer.y)) {
      _name_key(SDLK_1 + static_cast<SDL_Keycode>(i));
      return;
    }
  }
  constexpr SDL_Keycode ACTION_KEYS[] = {SDLK_TAB, SDLK_RETURN, SDLK_ESCAPE};
  const std::vector<Rect> actions =
      players_button_row(metrics, ui_renderer->font_small, view.actions, PLAYERS_LAYOUT.actions_dy);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].contains(pointer.x, pointer.y)) {
      // The button says Enter; a chosen word needs none.
      _name_key(ACTION_KEYS[i] == SDLK_RETURN && name_entry.words ? SDLK_TAB : ACTION_KEYS[i]);
      return;
    }
  }
}

void ChoiceGame::_accept_name() {
  switch (take_name(name_entry, player_turns.roster(), players_note)) {
    case NameTaken::refused:
      return;
    case NameTaken::next:
      _start_naming(NamingFor::added, 0);
      return;
    case NameTaken::done:
      _leave_naming();
  }
}

NameEntryView ChoiceGame::_name_view() const {
  const LanguageManager& lang = language_manager;
  constexpr std::string_view TITLES[] = {"name_first_title", "name_added_title",
                                         "name_renamed_title"};
  NameEntryView view;
  view.title = lang.get_text(name_entry.words ? std::string_view("name_words_title")
                                              : TITLES[static_cast<int>(name_entry.purpose)]);
  view.text = name_entry.text;
  view.composition = name_entry.composition;
  if (name_entry.words) {
    for (std::size_t i = 0; i < NAME_WORDS.size(); ++i) {
      view.words.push_back(std::to_string(i + 1) + "  " + std::string(NAME_WORDS[i]));
    }
  }
  if (name_entry.problem) {
    view.message = lang.get_text(problem_key(*name_entry.problem));
  }
  view.actions = {lang.get_text(name_entry.words ? "name_typing" : "name_words")};
  if (!name_entry.words) {
    view.actions.push_back(lang.get_text("name_done"));
  }
  view.actions.push_back(lang.get_text("name_cancel"));
  view.note = lang.get_text(name_entry.words ? "name_words_hint" : "name_hint");
  return view;
}

// ---- The records of each player ----------------------------------------------------------------

void ChoiceGame::_switch_records(int step) {
  // A read still on its way is the records of the player shown until now: taken first, it can
  // no longer stand in for the next one's.
  _take_records(std::chrono::minutes(1));
  // The players on the list, then everyone's lines.
  std::vector<int> order;
  for (const Player& player : player_turns.roster().listed()) {
    order.push_back(player.number);
  }
  order.push_back(0);
  const auto at = std::find(order.begin(), order.end(), records_player);
  const int count = static_cast<int>(order.size());
  const int index = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  records_player = order[static_cast<std::size_t>(((index + step) % count + count) % count)];
  records_first_row = 0;
  const std::int64_t today = local_day(local_clock());
  records_overview.clear();
  for (const Player& player : player_turns.roster().listed()) {
    const SessionLogger logger = player_turns.roster().logger_for(player.number);
    const SessionRecords read = read_session_records(session_files(logger), logger.game_key);
    if (player.number == records_player) {
      records = read;
    }
    records_overview.push_back(
        overview_line(player.name, player_overview(read, today), language_manager));
  }
  _read_records_answers();
  records_folder.locate(_records_files_shown());
  print_summary.clear();
}

std::vector<std::filesystem::path> ChoiceGame::_records_files_shown() const {
  if (!player_turns.shared() || records_player == 0 || records_player == player_turns.current()) {
    return records_files;
  }
  return session_files(player_turns.roster().logger_for(records_player));
}

std::optional<std::string> ChoiceGame::_records_player_name() const {
  const Player* whose =
      player_turns.shared() ? player_turns.roster().find(records_player) : nullptr;
  return whose ? std::optional<std::string>(whose->name) : std::nullopt;
}

bool ChoiceGame::_records_player_press(PointerPos pointer) {
  if (!player_turns.shared()) {
    return false;
  }
  for (const bool next : {false, true}) {
    const std::string text =
        language_manager.get_text(next ? "records_next_player" : "records_previous_player");
    if (records_player_rect(metrics, ui_renderer->font_small, text, next)
            .contains(pointer.x, pointer.y)) {
      _switch_records(next ? 1 : -1);
      return true;
    }
  }
  return false;
}

}  // namespace ramondi
