/*
 * Builds the desktop menu's buttons and the lines around them from references read afresh at each
 * call, so a change of player or of the level to continue shows without any update here. key_at
 * tests the pointer against the layout that places computes from the current texts and font, and
 * it answers with a key instead of acting itself.
 */
#include "engine/menu_buttons.h"

#include "presentation/records_view.h"

namespace ramondi {

MenuButtons::MenuButtons(const ScreenMetrics& metrics, const LanguageManager& lang,
                         const Continuing& continuing, const PlayerTurns& players, bool shown)
    : metrics_(metrics), lang_(lang), continuing_(continuing), players_(players), shown_(shown) {}

std::vector<MenuButtonPlace> MenuButtons::places(const UIRenderer& ui) const {
  if (!shown_) {
    return {};
  }
  return menu_buttons(metrics_, ui.font_small, lang_, continuing_.label(lang_), players_.shared());
}

std::optional<SDL_Keycode> MenuButtons::key_at(PointerPos pointer, const UIRenderer& ui) const {
  for (const MenuButtonPlace& button : places(ui)) {
    if (button.rect.contains(pointer.x, pointer.y)) {
      return button.key;
    }
  }
  return std::nullopt;
}

void MenuButtons::set_lines(UIRenderer& ui, const std::string& today) const {
  ui.menu_continue_label = continuing_.label(lang_);
  // level() is dereferenced only on the offered() branch, so a level must be present whenever
  // offered() is true.
  ui.menu_start_line = continuing_.offered() ? fill_text(lang_.get_text("menu_continue_press"),
                                                         {std::to_string(*continuing_.level())})
                                             : lang_.get_text("press_space");
  ui.menu_today_line = today;
  ui.menu_player_line = players_.current_name().empty()
                            ? std::string()
                            : players_.current_name() + " " + lang_.get_text("player_honorific");
}

}  // namespace ramondi
