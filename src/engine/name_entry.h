// font: desktop only (its characters stay out of the browser's font, which never shows them).
// A player's name being typed on the desktop: what SDL's text input has given so far, the
// input method's composition still open, and the plain words to choose from where no keyboard
// or input method is at hand.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "player_data/player_roster.h"

namespace ramondi {

// Names to choose instead of typing one.
inline constexpr std::array<std::string_view, 8> NAME_WORDS{"해바라기", "소나무", "참새", "민들레",
                                                            "느티나무", "제비",   "동백", "까치"};

// Whose name is asked: the first player's (before a second is added), a new player's, or a
// new name for a player.
enum class NamingFor { first, added, renamed };

class NameEntry {
 public:
  void start(NamingFor purpose, int number);
  // Text the input method committed (SDL_TEXTINPUT): the characters names hold are kept, up to
  // PLAYER_NAME_MAX_CHARS; others are dropped.
  void type(std::string_view text);
  // The composition still open (SDL_TEXTEDITING), shown after the text; empty: none.
  void compose(std::string_view text) { composition = std::string(text); }
  // Takes back the last character.
  void erase();

  NamingFor purpose = NamingFor::added;
  int number = FIRST_PLAYER;  // the player named, when renamed or the first
  std::string text;
  std::string composition;
  bool words = false;                  // the plain words are shown instead of typing
  std::optional<NameProblem> problem;  // why the last name given was not taken
};

// Whose name 새로 추가하기 asks first: the first player's while they have none, so that nobody
// shares the copy unnamed; otherwise the new player's.
NamingFor naming_to_add(const PlayerRoster& roster);

// What taking a name came to: refused (`problem` says why), the first player named and the new
// one's name asked next, or done.
enum class NameTaken { refused, next, done };

// Takes the name `entry` holds into the list, read afresh, through its rules (name_problem):
// adds the new player or renames one. `note` becomes the key of the line that says how it went
// (empty when nothing needs saying). After the first player's name with nobody else on the list
// yet, `entry` asks for the new player's.
NameTaken take_name(NameEntry& entry, PlayerRoster& roster, std::string& note);

// Takes `player` off the list or puts them back; the key of the line that says how it went. The
// last one listed stays on it.
std::string_view remove_or_put_back(PlayerRoster& roster, const Player& player);

// The language key of the line that says why a name was not taken.
std::string_view name_problem_key(NameProblem problem);

}  // namespace ramondi
