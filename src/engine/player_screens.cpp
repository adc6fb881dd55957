/*
 * Runs three linked screens as a small state machine: a key or press changes the focus, page or
 * name held here, and the returned PlayersStep says which screen comes next and, from the chooser,
 * who was picked. The chooser keeps its page in turns_, while the players screen has its own page
 * and focus over the roster's whole list, removed players included. Views are rebuilt from this
 * state at each call, so nothing needs refreshing after a change. Text input is turned on when
 * naming starts, so leaving the name's screen must go through leave_naming, which turns it off.
 */
#include "engine/player_screens.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "presentation/keyboard_nav.h"

namespace ramondi {

PlayerScreens::PlayerScreens(PlayerTurns turns, const ScreenMetrics& metrics,
                             const LanguageManager& lang)
    : turns_(std::move(turns)), metrics_(metrics), lang_(lang) {}

PlayersStep PlayerScreens::open_chooser() {
  turns_.page = 0;
  chooser_focus_ = 0;
  return {GameState::CHOOSE_PLAYER, {}};
}

std::optional<PlayersStep> PlayerScreens::key(GameState state, SDL_Keycode key) {
  if (key == SDLK_a && (state == GameState::CHOOSE_PLAYER || state == GameState::PLAYERS)) {
    return std::nullopt;  // read again, as on every screen; on the name's screen A is a letter
  }
  switch (state) {
    case GameState::CHOOSE_PLAYER:
      return chooser_key(key);
    case GameState::PLAYERS:
      return players_key(key);
    case GameState::PLAYER_NAME:
      return name_key(key);
    default:
      return std::nullopt;
  }
}

PlayersStep PlayerScreens::press(GameState state, std::optional<PointerPos> pointer,
                                 const Font& small) {
  if (state == GameState::CHOOSE_PLAYER) {
    return press_chooser(pointer, small);
  }
  if (!pointer) {
    return {};
  }
  if (state == GameState::PLAYERS) {
    return press_players(*pointer, small);
  }
  return state == GameState::PLAYER_NAME ? press_name(*pointer, small) : PlayersStep{};
}

void PlayerScreens::draw(const UIRenderer& ui, GameState state) const {
  if (state == GameState::CHOOSE_PLAYER) {
    draw_player_chooser(ui, chooser_view(), chooser_focus_);
  } else if (state == GameState::PLAYERS) {
    draw_players(ui, players_view(), players_focus_);
  } else if (state == GameState::PLAYER_NAME) {
    draw_name_entry(ui, name_view());
  }
}

// ---- The chooser -------------------------------------------------------------------------------

PlayersStep PlayerScreens::chooser_key(SDL_Keycode key) {
  const int count = static_cast<int>(turns_.page_players().size());
  // Digit keycodes are consecutive, so the difference from SDLK_1 is the index on the page. With
  // three players shown, 1 to 3 give 0 to 2, and 4 matches nothing.
  if (key >= SDLK_1 && key < SDLK_1 + count) {
    return choose(key - SDLK_1);
  }
  if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
    chooser_focus_ = move_rect_focus(chooser_button_rects(metrics_, count), chooser_focus_, key);
  } else if (key == SDLK_PAGEDOWN || key == SDLK_PAGEUP) {
    turn_chooser_page(key == SDLK_PAGEDOWN ? 1 : -1);
  } else if (key == SDLK_SPACE || key == SDLK_RETURN) {
    return choose(chooser_focus_);
  } else if (key == SDLK_ESCAPE) {
    // The one who plays stays: at the start, the one who played last.
    return {GameState::MENU, {}};
  }
  return {};
}

PlayersStep PlayerScreens::press_chooser(std::optional<PointerPos> pointer, const Font& small) {
  if (!pointer) {
    return choose(chooser_focus_);
  }
  const ChooserView view = chooser_view();
  const std::vector<Rect> rects =
      chooser_button_rects(metrics_, static_cast<int>(view.names.size()));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (rects[i].contains(pointer->x, pointer->y)) {
      return choose(static_cast<int>(i));
    }
  }
  for (const bool next : {false, true}) {
    const std::string& text = next ? view.next : view.previous;
    // An empty text means there is no page in that direction, so its rectangle is not tested and a
    // press there does nothing.
    if (!text.empty() &&
        chooser_page_rect(metrics_, small, text, next).contains(pointer->x, pointer->y)) {
      turn_chooser_page(next ? 1 : -1);
      break;
    }
  }
  return {};
}

void PlayerScreens::turn_chooser_page(int step) {
  // The clamp needs page_count() to be at least 1, or its upper bound falls below 0. On the last
  // of three pages a step forward gives 3, clamped back to 2, so the page is unchanged and the
  // focus stays where it was.
  const int page = std::clamp(turns_.page + step, 0, turns_.page_count() - 1);
  if (page != turns_.page) {
    turns_.page = page;
    chooser_focus_ = 0;
  }
}

PlayersStep PlayerScreens::choose(int index) const {
  const std::vector<Player> players = turns_.page_players();
  // Space, Enter or a press without a pointer passes the focus unchecked. On an empty page that is
  // index 0 of 0 players, which must choose nobody.
  if (index < 0 || index >= static_cast<int>(players.size())) {
    return {};
  }
  // While the one playing has rows unsaved they go on playing, and the menu says so.
  return {GameState::MENU, players[static_cast<std::size_t>(index)].number};
}

ChooserView PlayerScreens::chooser_view() const {
  ChooserView view{lang_.get_text("chooser_title"), {}, {}, {}, lang_.get_text("chooser_hint")};
  const std::vector<Player> players = turns_.page_players();
  // The number shown is the index plus one, the same digit chooser_key accepts, so numbering
  // starts again at 1 on each page.
  for (std::size_t i = 0; i < players.size(); ++i) {
    view.names.push_back(std::to_string(i + 1) + "  " + players[i].name);
  }
  if (turns_.page > 0) {
    view.previous = lang_.get_text("records_previous_page");
  }
  if (turns_.page + 1 < turns_.page_count()) {
    view.next = lang_.get_text("records_next_page");
  }
  return view;
}

// ---- The players screen ----------------------------------------------------------------------

namespace {

// The name a player is listed under; the first player has none until a second comes.
std::string listed_name(const Player& player, const LanguageManager& lang) {
  return player.name.empty() ? lang.get_text("players_unnamed") : player.name;
}

}  // namespace

PlayersStep PlayerScreens::open_players() {
  turns_.roster().load();
  players_focus_ = 0;
  players_page_ = 0;
  players_note_.clear();
  return {GameState::PLAYERS, {}};
}

std::vector<Player> PlayerScreens::players_on_page() const {
  const std::vector<Player>& all = turns_.roster().players();
  // The end is capped at the list's size, so the last page may be short, and a page starting past
  // the end gives an empty vector instead of an invalid range. The players are copies, so they
  // keep their old values when the roster changes.
  const std::size_t first = static_cast<std::size_t>(players_page_) * CHOOSER_PAGE_SIZE;
  const std::size_t end = std::min(all.size(), first + CHOOSER_PAGE_SIZE);
  return first < end ? std::vector<Player>(all.begin() + static_cast<std::ptrdiff_t>(first),
                                           all.begin() + static_cast<std::ptrdiff_t>(end))
                     : std::vector<Player>();
}

int PlayerScreens::players_pages() const {
  // Rounds up: if a page held 6, 13 players would give (13 + 5) / 6 = 3 pages. An empty list gives
  // 0, which the page checks elsewhere handle because they compare page + 1 with the count.
  return static_cast<int>((turns_.roster().players().size() + CHOOSER_PAGE_SIZE - 1) /
                          CHOOSER_PAGE_SIZE);
}

PlayersView PlayerScreens::players_view() const {
  PlayersView view{lang_.get_text("players_title"),
                   {},
                   {},
                   {},
                   {},
                   lang_.get_text("players_back"),
                   lang_.get_text(players_note_.empty() ? "players_hint" : players_note_)};
  const std::vector<Player> shown = players_on_page();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    std::string line = std::to_string(i + 1) + "  " + listed_name(shown[i], lang_);
    if (shown[i].removed) {
      line += " · " + lang_.get_text("players_removed_mark");
    }
    view.names.push_back(line);
  }
  // The third button follows the focused player: it offers to put back someone removed and to
  // remove anyone else. The bounds check comes first because an empty page still has focus 0.
  const bool removed = players_focus_ < static_cast<int>(shown.size()) &&
                       shown[static_cast<std::size_t>(players_focus_)].removed;
  view.actions = {lang_.get_text("players_add"), lang_.get_text("players_rename"),
                  lang_.get_text(removed ? "players_put_back" : "players_remove")};
  if (players_page_ > 0) {
    view.previous = lang_.get_text("records_previous_page");
  }
  if (players_page_ + 1 < players_pages()) {
    view.next = lang_.get_text("records_next_page");
  }
  return view;
}

PlayersStep PlayerScreens::players_key(SDL_Keycode key) {
  const int count = static_cast<int>(players_on_page().size());
  const int pages = players_pages();
  if (key >= SDLK_1 && key < SDLK_1 + count) {
    // Unlike on the chooser, a digit only moves the focus here; renaming and removing then act on
    // the focused player.
    players_focus_ = key - SDLK_1;
  } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
    players_focus_ = move_rect_focus(players_name_rects(metrics_, count), players_focus_, key);
  } else if ((key == SDLK_PAGEDOWN && players_page_ + 1 < pages) ||
             (key == SDLK_PAGEUP && players_page_ > 0)) {
    // The conditions above already keep the page in range, so no clamp is needed. The focus
    // returns to 0 because the new page may hold fewer players than the old one.
    players_page_ += key == SDLK_PAGEDOWN ? 1 : -1;
    players_focus_ = 0;
  } else if (key == SDLK_n) {
    return start_adding();
  } else if (key == SDLK_e) {
    return rename_focused();
  } else if (key == SDLK_d) {
    remove_or_put_back_focused();
  } else if (key == SDLK_ESCAPE) {
    return {GameState::SETTINGS, {}};
  }
  return {};
}

PlayersStep PlayerScreens::press_players(PointerPos pointer, const Font& small) {
  const PlayersView view = players_view();
  const std::vector<Rect> names = players_name_rects(metrics_, static_cast<int>(view.names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].contains(pointer.x, pointer.y)) {
      players_focus_ = static_cast<int>(i);
      return {};
    }
  }
  // These keys stand in the same order as view.actions: add, rename, remove or put back. Changing
  // the order in players_view means changing it here too, or a button would do its neighbour's
  // work.
  constexpr SDL_Keycode ACTION_KEYS[] = {SDLK_n, SDLK_e, SDLK_d};
  const std::vector<Rect> actions =
      players_button_row(metrics_, small, view.actions, PLAYERS_LAYOUT.actions_dy);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].contains(pointer.x, pointer.y)) {
      return players_key(ACTION_KEYS[i]);
    }
  }
  constexpr SDL_Keycode BOTTOM_KEYS[] = {SDLK_ESCAPE, SDLK_PAGEUP, SDLK_PAGEDOWN};
  const std::vector<Rect> bottom = players_bottom_rects(metrics_, small, view);
  for (std::size_t i = 0; i < bottom.size(); ++i) {
    // A rectangle without width stands for a button that is not shown, so it is passed over before
    // the hit test.
    if (bottom[i].width > 0 && bottom[i].contains(pointer.x, pointer.y)) {
      return players_key(BOTTOM_KEYS[i]);
    }
  }
  return {};
}

PlayersStep PlayerScreens::start_adding() {
  const NamingFor whom = naming_to_add(turns_.roster());
  return start_naming(whom, whom == NamingFor::first ? FIRST_PLAYER : 0);
}

PlayersStep PlayerScreens::rename_focused() {
  const std::vector<Player> shown = players_on_page();
  if (players_focus_ < static_cast<int>(shown.size())) {
    const Player& player = shown[static_cast<std::size_t>(players_focus_)];
    // A player without a name is asked as the first player, not as a rename, so the field starts
    // empty. If they are alone on the list, take_name then goes on to ask for a new player's name.
    return start_naming(player.name.empty() ? NamingFor::first : NamingFor::renamed, player.number);
  }
  return {};
}

void PlayerScreens::remove_or_put_back_focused() {
  const std::vector<Player> shown = players_on_page();
  if (players_focus_ >= static_cast<int>(shown.size())) {
    return;
  }
  players_note_ = std::string(
      remove_or_put_back(turns_.roster(), shown[static_cast<std::size_t>(players_focus_)]));
}

// ---- The name's screen -----------------------------------------------------------------------

PlayersStep PlayerScreens::start_naming(NamingFor purpose, int number) {
  // Must come before the name is filled in, since start replaces the whole entry. Only a rename
  // begins with the present name; in the other cases the text stays empty.
  name_entry_.start(purpose, number);
  if (purpose == NamingFor::renamed) {
    if (const Player* player = turns_.roster().find(number)) {
      name_entry_.text = player->name;
    }
  }
  SDL_StartTextInput();
  return {GameState::PLAYER_NAME, {}};
}

PlayersStep PlayerScreens::leave_naming() {
  SDL_StopTextInput();
  return {GameState::PLAYERS, {}};
}

PlayersStep PlayerScreens::name_key(SDL_Keycode key) {
  PlayersStep step;
  if (name_entry_.words) {
    // A word is accepted at once, without Enter. It replaces whatever was typed, and if it is
    // refused it stays as the entry's text with the problem shown.
    if (key >= SDLK_1 && key < SDLK_1 + static_cast<int>(NAME_WORDS.size())) {
      name_entry_.text = std::string(NAME_WORDS[static_cast<std::size_t>(key - SDLK_1)]);
      return accept_name();
    }
  } else if (key == SDLK_BACKSPACE && name_entry_.composition.empty()) {
    // While a composition is open, Backspace and Enter belong to the input method. Acting on them
    // here would erase a committed character or accept the name before its last syllable is in.
    name_entry_.erase();
  } else if (key == SDLK_RETURN && name_entry_.composition.empty()) {
    step = accept_name();
  }
  if (key == SDLK_TAB) {
    // Switching keeps the committed text but drops the open composition, which the words screen
    // has no use for. Text input follows the mode, so it is off while digits pick words.
    name_entry_.words = !name_entry_.words;
    name_entry_.composition.clear();
    name_entry_.words ? SDL_StopTextInput() : SDL_StartTextInput();
  } else if (key == SDLK_ESCAPE) {
    return leave_naming();
  }
  return step;
}

void PlayerScreens::text(const SDL_Event& event, GameState state) {
  if (state != GameState::PLAYER_NAME || name_entry_.words) {
    return;
  }
  if (event.type == SDL_TEXTINPUT && typing_name_) {
    name_entry_.type(event.text.text);
  } else if (event.type == SDL_TEXTEDITING) {
    // Not held back by typing_name_, because each composition replaces the one before and adds
    // nothing to the name until it is committed.
    name_entry_.compose(event.edit.text);
  }
}

PlayersStep PlayerScreens::press_name(PointerPos pointer, const Font& small) {
  const NameEntryView view = name_view();
  const std::vector<Rect> words = players_name_rects(metrics_, static_cast<int>(view.words.size()));
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].contains(pointer.x, pointer.y)) {
      return name_key(SDLK_1 + static_cast<SDL_Keycode>(i));
    }
  }
  constexpr SDL_Keycode ACTION_KEYS[] = {SDLK_TAB, SDLK_RETURN, SDLK_ESCAPE};
  const std::vector<Rect> actions =
      players_button_row(metrics_, small, view.actions, PLAYERS_LAYOUT.actions_dy);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].contains(pointer.x, pointer.y)) {
      // The button says Enter; a chosen word needs none.
      return name_key(ACTION_KEYS[i] == SDLK_RETURN && name_entry_.words ? SDLK_TAB
                                                                         : ACTION_KEYS[i]);
    }
  }
  return {};
}

PlayersStep PlayerScreens::accept_name() {
  // A refusal stays on this screen with the reason in the entry. For the next name take_name has
  // already restarted the entry, but start_naming is still needed: if the first name was chosen
  // from the words, text input is off and has to be turned on again. The note is written straight
  // into players_note_, where the players screen shows it.
  switch (take_name(name_entry_, turns_.roster(), players_note_)) {
    case NameTaken::refused:
      return {};
    case NameTaken::next:
      return start_naming(NamingFor::added, 0);
    case NameTaken::done:
      break;
  }
  return leave_naming();
}

NameEntryView PlayerScreens::name_view() const {
  constexpr std::string_view TITLES[] = {"name_first_title", "name_added_title",
                                         "name_renamed_title"};
  NameEntryView view;
  // TITLES is indexed by the purpose's value, so its order must match NamingFor: renamed is 2 and
  // gives "name_renamed_title".
  view.title = lang_.get_text(name_entry_.words ? std::string_view("name_words_title")
                                                : TITLES[static_cast<int>(name_entry_.purpose)]);
  view.text = name_entry_.text;
  view.composition = name_entry_.composition;
  if (name_entry_.words) {
    for (std::size_t i = 0; i < NAME_WORDS.size(); ++i) {
      view.words.push_back(std::to_string(i + 1) + "  " + std::string(NAME_WORDS[i]));
    }
  }
  // The reason stays on view until typing, erasing or a new start clears it; switching to the
  // words and back does not.
  if (name_entry_.problem) {
    view.message = lang_.get_text(name_problem_key(*name_entry_.problem));
  }
  view.actions = {lang_.get_text(name_entry_.words ? "name_typing" : "name_words")};
  if (!name_entry_.words) {
    view.actions.push_back(lang_.get_text("name_done"));
  }
  view.actions.push_back(lang_.get_text("name_cancel"));
  view.note = lang_.get_text(name_entry_.words ? "name_words_hint" : "name_hint");
  return view;
}

}  // namespace ramondi
