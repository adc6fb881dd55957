// Who shares a browser copy, for the host page: its players dialog (opened from the settings
// dialog), its chooser, the menu's name and the records and downloads of each player. The list,
// the rules for names and each player's files are the desktop's own (PlayerRoster, take_name,
// PlayerTurns); the page only places the texts and hands back its presses as action words.
//
//   players_open              the dialog opens: the list read afresh, no name asked
//   players_add               asks the new player's name (the first player's first, while unnamed)
//   players_rename_<n>        asks a new name for player n
//   players_name:<text>       the name typed in the field; a problem keeps the field open
//   players_cancel            the field closes, nothing changed
//   players_remove_<n>        takes player n off the list, or puts them back
//   players_switch            from the menu, while others share the copy: the chooser
//   chooser_<i>               on the chooser: the i-th on its page (from 0) plays from now on
//   chooser_next, chooser_previous   on the chooser: its next or previous page
//   chooser_keep              on the chooser: the one who played last goes on
// The chooser's words are its keys on the desktop (a number, PageDown, PageUp, Escape).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/choice_engine.h"
#include "engine/name_entry.h"
#include "web_overlay/json_writer.h"

namespace ramondi {

// The players dialog between the page's words: the name its field asks for, if it asks one, and
// the key of the line that says what the last change did.
struct PlayersDialog {
  std::optional<NameEntry> naming;
  std::string note;
};

// Everything the page shows of the players beside the payload: {"shared", "current", "players":
// [{"number", "name", "removed"}], "note" (what the last change did), "asked" (the name's
// field's question; empty: no field), "text" and "message" (the name in the field and what is
// wrong with it), "maxLength", "folder" and "suffix" (where the one playing's files lie under the
// session directory, and what their downloads' names end in: empty while nobody else shares the
// copy), then the dialog's fixed texts ("open", "title", "add", "rename", "remove", "putBack",
// "keptNote", "removedMark", "close", "label", "hint", "done", "cancel", "previous", "next").
JsonObject players_json(const ChoiceGame& game, const PlayersDialog& dialog);

// What the dialog says aloud, in its own visible words: while a name is asked, the field's
// question and what is wrong with the name; else its title, each listed name (a removed one's
// with its mark) and the line about the last change.
std::vector<std::string> players_heard(const ChoiceGame& game, const PlayersDialog& dialog);

// The payload's keys of the players, only while others share the copy: on the menu "playerName"
// ("김영희 님") and "switchLabel"; on the chooser, the desktop's chooser screen for the page:
// "chooserVisible", "chooserTitle", "chooserHint", "chooserPlayers" (the buttons' texts on its
// page, the one who played last first; the i-th from 0 sends chooser_<i>) and "chooserPrevious",
// "chooserNext" (empty: no such page).
void add_players_payload(const ChoiceGame& game, JsonObject& payload);

// Carries out one of the players' words above, in the state that accepts it (the dialog's over
// the menu, the chooser's on it); false for every other word, which is left to the others.
bool players_action(ChoiceGame& game, PlayersDialog& dialog, std::string_view action);

// Whether the word changes the screen (the chooser's), so that the canvas takes the focus again.
bool players_screen_action(std::string_view action);

}  // namespace ramondi
