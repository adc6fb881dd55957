/*
 * Turns the players of a shared copy into JSON and spoken lines for the page, and carries out the
 * action words the page sends back. Words enter through players_action, which turns the chooser's
 * into key presses and passes the dialog's to dialog_action. Two pieces of state are shared: the
 * roster reached through the game's player turns, and the caller's PlayersDialog with the open
 * name field and the last note. The functions that build output take both as const, so a change
 * shows only when they are called again.
 */
#include "web_overlay/players_page.h"

#include <array>
#include <charconv>
#include <utility>

namespace ramondi {

namespace {

// The number after `prefix` in `action`, when the word is the prefix and a number.
std::optional<int> number_after(std::string_view action, std::string_view prefix) {
  // The number must fill the whole rest of the word: "players_rename_12" gives 12, while
  // "players_rename_", "players_rename_1x" and a number too large for int give none. A leading '-'
  // is accepted, so callers check the range or look the number up.
  if (!action.starts_with(prefix)) {
    return std::nullopt;
  }
  int number = 0;
  const char* end = action.data() + action.size();
  const auto [at, error] = std::from_chars(action.data() + prefix.size(), end, number);
  return error == std::errc() && at == end ? std::optional<int>(number) : std::nullopt;
}

// The dialog's fixed texts: the page's key, then the text's key in the language table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> PLAYERS_PAGE_WORDS{{
    {"open", "players_title"},
    {"title", "players_title"},
    {"add", "players_add_page"},
    {"rename", "players_rename_page"},
    {"remove", "players_remove_page"},
    {"putBack", "players_put_back_page"},
    {"keptNote", "players_kept_note"},
    {"removedMark", "players_removed_mark"},
    {"close", "players_back"},
    {"label", "name_field_label"},
    {"hint", "name_hint_page"},
    {"done", "name_done_page"},
    {"cancel", "name_cancel_page"},
    {"previous", "records_previous_player"},
    {"next", "records_next_player"},
}};

// The questions of the name's field, by NamingFor.
constexpr std::array<std::string_view, 3> NAMING_TITLES{"name_first_title", "name_added_title",
                                                        "name_renamed_title"};

// Replaces a field that is already open, so its text and problem do not carry over to the new
// question.
void start_naming(PlayersDialog& dialog, NamingFor purpose, int number) {
  dialog.naming.emplace();
  dialog.naming->start(purpose, number);
}

// The words of the dialog over the menu.
void dialog_action(ChoiceGame& game, PlayersDialog& dialog, std::string_view action) {
  PlayerRoster& roster = game.player_screens.turns().roster();
  if (action == "players_open") {
    roster.load();
    // A fresh dialog drops the last note and any name left half typed.
    dialog = PlayersDialog{};
    // Only page_dialog changes here, not game.state, so the dialog's later words still pass the
    // MENU test in players_action.
    game.page_dialog = GameState::PLAYERS;
  } else if (action == "players_add") {
    // The answer may be to name the first player before anyone is added. That case carries
    // FIRST_PLAYER; otherwise 0 is passed, as a player still to be added has no number.
    const NamingFor whom = naming_to_add(roster);
    start_naming(dialog, whom, whom == NamingFor::first ? FIRST_PLAYER : 0);
  } else if (const std::optional<int> renamed = number_after(action, "players_rename_")) {
    if (const Player* player = roster.find(*renamed)) {
      const std::string name = player->name;
      // A player without a name gets the first-name question, since there is nothing to rename
      // yet.
      start_naming(dialog, name.empty() ? NamingFor::first : NamingFor::renamed, *renamed);
      // Has to follow start_naming, which makes a new entry; the field then opens with the present
      // name ready to edit.
      dialog.naming->text = name;
    }
  } else if (const std::optional<int> removed = number_after(action, "players_remove_")) {
    if (const Player* player = roster.find(*removed)) {
      const Player copy = *player;  // the change reads the list afresh
      // The note is a key of the language table, not a text; players_json and players_heard look
      // it up when they show it.
      dialog.note = std::string(remove_or_put_back(roster, copy));
    }
  } else if (action.starts_with("players_name:")) {
    if (dialog.naming) {
      dialog.naming->text = std::string(action.substr(std::string_view("players_name:").size()));
      // Cleared before the new try, so that a problem shown afterwards belongs to this text.
      // Unless take_name reports done, the entry stays, and with it the typed name.
      dialog.naming->problem.reset();
      if (take_name(*dialog.naming, roster, dialog.note) == NameTaken::done) {
        dialog.naming.reset();
      }
    }
  } else if (action == "players_cancel") {
    dialog.naming.reset();
  }
}

}  // namespace

JsonObject players_json(const ChoiceGame& game, const PlayersDialog& dialog) {
  const LanguageManager& lang = game.language_manager;
  const PlayerTurns& turns = game.player_screens.turns();
  JsonArray players;
  for (const Player& player : turns.roster().players()) {
    players.emplace_back(
        JsonObject{{"number", player.number},
                   {"name", player.name.empty() ? lang.get_text("players_unnamed") : player.name},
                   {"removed", player.removed}});
  }
  const std::optional<NameEntry>& naming = dialog.naming;
  const std::string name = turns.current_name();
  const int current = turns.current();
  // What does not apply is sent as an empty string, not left out, so these keys are present in
  // every reply. The folder comes from player_dir with an empty base, and generic_string writes it
  // with '/' on every platform.
  JsonObject json{
      {"shared", turns.shared()},
      {"current", current},
      {"players", std::move(players)},
      {"note", dialog.note.empty() ? std::string() : lang.get_text(dialog.note)},
      {"asked", naming ? lang.get_text(NAMING_TITLES[static_cast<std::size_t>(naming->purpose)])
                       : std::string()},
      {"text", naming ? naming->text : std::string()},
      {"message", naming && naming->problem ? lang.get_text(name_problem_key(*naming->problem))
                                            : std::string()},
      {"maxLength", static_cast<int>(PLAYER_NAME_MAX_CHARS)},
      {"folder", current == FIRST_PLAYER
                     ? std::string()
                     : player_dir(std::filesystem::path(), current).generic_string() + "/"},
      {"suffix", name.empty() ? std::string() : "_" + name}};
  // push_back does not look for an equal key, so a word added to the table must not reuse a key
  // from the object above.
  for (const auto& [key, text] : PLAYERS_PAGE_WORDS) {
    json.push_back({std::string(key), lang.get_text(text)});
  }
  return json;
}

std::vector<std::string> players_heard(const ChoiceGame& game, const PlayersDialog& dialog) {
  const LanguageManager& lang = game.language_manager;
  std::vector<std::string> lines;
  if (const std::optional<NameEntry>& naming = dialog.naming) {
    // The enum's value is the index and is not checked, so a new NamingFor value needs its title
    // at the matching place.
    lines.push_back(lang.get_text(NAMING_TITLES[static_cast<std::size_t>(naming->purpose)]));
    if (naming->problem) {
      lines.push_back(lang.get_text(name_problem_key(*naming->problem)));
    }
    return lines;
  }
  lines.push_back(lang.get_text("players_title"));
  for (const Player& player : game.player_screens.turns().roster().players()) {
    const std::string name = player.name.empty() ? lang.get_text("players_unnamed") : player.name;
    lines.push_back(player.removed ? name + " · " + lang.get_text("players_removed_mark") : name);
  }
  if (!dialog.note.empty()) {
    lines.push_back(lang.get_text(dialog.note));
  }
  return lines;
}

void add_players_payload(const ChoiceGame& game, JsonObject& payload) {
  const LanguageManager& lang = game.language_manager;
  // In any other state, or on the menu of a copy nobody shares, the payload stays as it was, so
  // the page has to read missing keys as nothing to show.
  if (game.state == GameState::MENU && game.player_screens.turns().shared()) {
    payload.push_back({"playerName", game.player_screens.turns().current_name() + " " +
                                         lang.get_text("player_honorific")});
    payload.push_back({"switchLabel", lang.get_text("players_switch_page")});
  } else if (game.state == GameState::CHOOSE_PLAYER) {
    const ChooserView view = game.player_screens.chooser_view();
    // Never sent as false: the chooser is off the screen when the key is missing.
    payload.push_back({"chooserVisible", true});
    payload.push_back({"chooserTitle", view.title});
    payload.push_back({"chooserHint", view.hint});
    payload.push_back({"chooserPlayers", json_texts(view.names)});
    payload.push_back({"chooserPrevious", view.previous});
    payload.push_back({"chooserNext", view.next});
  }
}

// Judges the word alone, not whether the game's state let it take effect.
bool players_screen_action(std::string_view action) {
  return action.starts_with("chooser_") || action == "players_switch";
}

bool players_action(ChoiceGame& game, PlayersDialog& dialog, std::string_view action) {
  if (action.starts_with("chooser_")) {
    // The chooser's buttons are its keys: a number, PageDown, PageUp, Escape.
    const std::optional<int> index = number_after(action, "chooser_");
    // Words count from 0 and keys from 1, so chooser_0 is SDLK_1 and chooser_2 is SDLK_3. The sum
    // stays on the digit keys only while CHOOSER_PAGE_SIZE is at most 9. An index off the page, or
    // an unknown word, ends as SDLK_UNKNOWN.
    const SDL_Keycode key = index && *index >= 0 && *index < CHOOSER_PAGE_SIZE ? SDLK_1 + *index
                            : action == "chooser_next"                         ? SDLK_PAGEDOWN
                            : action == "chooser_previous"                     ? SDLK_PAGEUP
                            : action == "chooser_keep"                         ? SDLK_ESCAPE
                                                                               : SDLK_UNKNOWN;
    // A press can arrive after the chooser has closed; it then does nothing, but still counts as
    // handled, so that no other handler tries it.
    if (game.state == GameState::CHOOSE_PLAYER && key != SDLK_UNKNOWN) {
      game._take_players_step(game.player_screens.chooser_key(key));
    }
    return true;
  }
  // Must come before the general "players_" case, which would hand this word to dialog_action,
  // where no branch knows it.
  if (action == "players_switch") {
    if (game.state == GameState::MENU && game.player_screens.turns().shared()) {
      game._take_players_step(game.player_screens.open_chooser());
    }
    return true;
  }
  if (!action.starts_with("players_")) {
    return false;
  }
  // Outside the menu the dialog's words are swallowed: nothing changes, yet the result is true.
  if (game.state == GameState::MENU) {
    dialog_action(game, dialog, action);
  }
  return true;
}

}  // namespace ramondi
