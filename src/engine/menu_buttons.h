// The menu beyond its title, its start line and the guide's key: the desktop's buttons
// (MENU_BUTTONS), each standing for a letter key, and the lines the menu shows around them, whose
// game it is, today's answers and what a press does while a level waits to be continued. The
// engine owns one; the browser's host page draws buttons of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/language.h"
#include "engine/continuing.h"
#include "engine/player_turns.h"
#include "platform/platform_utils.h"
#include "platform/types.h"
#include "presentation/ui.h"

namespace ramondi {

class MenuButtons {
 public:
  // Reads the level to continue from and who plays as they stand at each call; all of them
  // outlive the buttons. Without `shown` there are none.
  MenuButtons(const ScreenMetrics& metrics, const LanguageManager& lang,
              const Continuing& continuing, const PlayerTurns& players, bool shown);

  // Where the buttons lie, sized to their texts in `ui`'s small font; none where not shown.
  std::vector<MenuButtonPlace> places(const UIRenderer& ui) const;
  // The key the button at `pointer` stands for; none for a press beside every button.
  std::optional<SDL_Keycode> key_at(PointerPos pointer, const UIRenderer& ui) const;
  // Sets on `ui` what the menu shows besides its fixed lines, `today` its line about today's
  // answers (empty: none).
  void set_lines(UIRenderer& ui, const std::string& today) const;

 private:
  const ScreenMetrics& metrics_;
  const LanguageManager& lang_;
  const Continuing& continuing_;
  const PlayerTurns& players_;
  bool shown_;
};

}  // namespace ramondi
