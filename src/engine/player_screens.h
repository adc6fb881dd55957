// The desktop's screens of the people sharing one copy: the chooser of who plays (at the start
// and on P), the players screen (5 on the settings) and the name's screen, with their keys,
// presses and views. The engine owns one, shows the screen each call asks for and takes the
// chosen player's files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "content/constants.h"
#include "content/language.h"
#include "engine/name_entry.h"
#include "engine/player_turns.h"
#include "platform/font.h"
#include "platform/platform_utils.h"
#include "presentation/player_chooser.h"
#include "presentation/players_screen.h"

namespace ramondi {

// What the engine does after a call: the screen to show and whom the chooser chose.
struct PlayersStep {
  std::optional<GameState> state;  // none: the screen shown stays
  // The player who plays from now on, once the files of the one playing now are out (the
  // engine's _take_player_files); none: nobody was chosen.
  std::optional<int> chosen;
};

class PlayerScreens {
 public:
  // `metrics` and `lang` must outlive this; the players are those of `turns`.
  PlayerScreens(PlayerTurns turns, const ScreenMetrics& metrics, const LanguageManager& lang);

  // Who plays; the list itself for the records and the engine.
  PlayerTurns& turns() { return turns_; }
  const PlayerTurns& turns() const { return turns_; }

  // The chooser from its first page, the one playing in the focus ring.
  PlayersStep open_chooser();
  // The players screen from its first page, the list read afresh and no note.
  PlayersStep open_players();

  // A key on the chooser (a player's number, the arrows, the pages, Space, Escape), the players
  // screen or the name's screen, shown as `state`; none for a key left to the engine's table
  // (A, read again, on the chooser and the players screen) or another state.
  std::optional<PlayersStep> key(GameState state, SDL_Keycode key);
  // A press on the screen `state`, its buttons sized by the font `small`; on the chooser, no
  // pointer chooses the focused player (the other two screens take Enter through key).
  PlayersStep press(GameState state, std::optional<PointerPos> pointer, const Font& small);
  // Text typed, or being composed, into a name (SDL_TEXTINPUT, SDL_TEXTEDITING) while the name's
  // screen shows `state`; nothing on the words or any other screen.
  void text(const SDL_Event& event, GameState state);
  // Whether text input goes into the name: the name's screen showed at the frame's start or at
  // its last key.
  void note_typing(GameState state) { typing_name_ = state == GameState::PLAYER_NAME; }

  ChooserView chooser_view() const;
  PlayersView players_view() const;
  NameEntryView name_view() const;
  // Draws the screen `state` when it is one of these three.
  void draw(const UIRenderer& ui, GameState state) const;

 private:
  PlayersStep chooser_key(SDL_Keycode key);
  PlayersStep press_chooser(std::optional<PointerPos> pointer, const Font& small);
  PlayersStep choose(int index) const;
  void turn_chooser_page(int step);
  // Those the players screen lists on its page, in the list's order.
  std::vector<Player> players_on_page() const;
  int players_pages() const;
  PlayersStep players_key(SDL_Keycode key);
  PlayersStep press_players(PointerPos pointer, const Font& small);
  // 새로 추가하기: the first player is asked their name first, while they have none.
  PlayersStep start_adding();
  PlayersStep rename_focused();
  void remove_or_put_back_focused();
  PlayersStep start_naming(NamingFor purpose, int number);
  PlayersStep name_key(SDL_Keycode key);
  PlayersStep press_name(PointerPos pointer, const Font& small);
  // Takes the name typed or chosen, or says what is wrong with it.
  PlayersStep accept_name();
  static PlayersStep leave_naming();

  PlayerTurns turns_;
  const ScreenMetrics& metrics_;
  const LanguageManager& lang_;
  int chooser_focus_ = 0;
  // The players screen: the player in the focus ring, its page and the line about what was
  // done (a key of `language`; empty: the keys' hint); the name being typed or chosen.
  int players_focus_ = 0;
  int players_page_ = 0;
  std::string players_note_;
  NameEntry name_entry_;
  // Whether the name's screen showed at the frame's start or its last key, so that the text SDL
  // gives with the key that opened that screen is not typed into the name.
  bool typing_name_ = false;
};

}  // namespace ramondi
