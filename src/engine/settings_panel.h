// The player's settings (설정): the four choices, kept in the settings file beside the session
// file, what they set in the drawing and the speech, the settings screen's focus ring, keys and
// presses, and the note that read-aloud has no Korean voice here. The engine owns one.
#pragma once

#include <optional>
#include <string>

#include "content/constants.h"
#include "content/language.h"
#include "platform/speech.h"
#include "platform/types.h"
#include "player_data/player_settings.h"
#include "presentation/settings_screen.h"
#include "presentation/ui.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

class SettingsPanel {
 public:
  // Reads and writes the choices beside `logger`'s session file, lays the screen out on
  // `metrics` and moves `state` to and from SETTINGS; all of them outlive the panel. With
  // `players_item` (the desktop's) an item under the toggles opens the players screen.
  SettingsPanel(const LanguageManager& lang, const ScreenMetrics& metrics, SessionLogger& logger,
                Speech& speech, GameState& state, bool players_item);

  // The choices as they stand, for this run; the file holds them once toggle() has kept them.
  PlayerSettings choices;
  // The toggle in the focus ring; SETTING_COUNT: the desktop's item that opens the players.
  int focus_index = 0;

  bool is_on(Setting setting) const { return choices.is_on(setting); }
  // Whether the last change could not be written to the settings file.
  bool unsaved() const { return unsaved_; }

  // Takes the choices kept beside the logger's file (every choice off without a usable file)
  // and into use on `ui`.
  void read(UIRenderer& ui);
  // The settings screen, the ring on the first toggle.
  void open();
  // Turns one choice on or off, moves the ring to it, writes the settings file and takes the
  // choice into use on `ui`. A file that cannot be written leaves the choice for this run, and
  // unsaved() says so until a change is kept. Turning read-aloud off silences the speech.
  void toggle(Setting setting, UIRenderer& ui);
  // The palette and the focus ring's width of the choices, set on `ui`.
  void apply(UIRenderer& ui) const;
  // What every screen is drawn with: the high-contrast palette while that choice is on.
  const Palette& palette() const { return palette_for(is_on(Setting::high_contrast)); }

  // The settings screen's keys: 1 to 4 toggle, the arrows move the ring. False for every other
  // key and on every other screen.
  bool key(SDL_Keycode key, UIRenderer& ui);
  // The settings screen's press (none: Space or Enter on the ring): a toggle hit, or the focused
  // one, is toggled; the way back goes to the menu. True when the players' item was pressed or
  // is focused, which the engine opens; a press elsewhere does nothing.
  bool press(std::optional<PointerPos> pointer, UIRenderer& ui);

  // Whether the screen notes that read-aloud has no Korean voice here, or no speech service.
  bool no_korean_voice() const;
  // That note's text; empty without one.
  std::string voice_note() const;
  // The settings screen's texts as they stand.
  SettingsView view() const;
  // The way back's button.
  Rect back_button(const UIRenderer& ui) const;
  // The screen as it stands.
  void draw(const UIRenderer& ui) const;

 private:
  const LanguageManager& lang_;
  const ScreenMetrics& metrics_;
  SessionLogger& logger_;
  Speech& speech_;
  GameState& state_;
  bool players_item_;
  bool unsaved_ = false;
};

}  // namespace ramondi
