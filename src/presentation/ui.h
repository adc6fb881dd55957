// The standard screens: menu, status bar, feedback line, level and game summaries, guide.
#pragma once

#include <string>
#include <vector>

#include "content/constants.h"
#include "content/language.h"
#include "platform/font.h"
#include "platform/types.h"
#include "presentation/layout.h"

namespace ramondi {

class UIRenderer {
 public:
  // Opens the three fonts, large, medium, small, with load_ui_font.
  UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager,
             const ScreenMetrics& metrics);
  virtual ~UIRenderer() = default;
  UIRenderer(UIRenderer&&) = default;

  SDL_Surface* screen;
  const LanguageManager* lang;
  ScreenMetrics metrics;
  Font font_large;
  Font font_medium;
  Font font_small;
  // What the menu shows besides its fixed lines, set before it is drawn: the continue button's
  // text and today's line, each empty for none.
  std::string menu_continue_label;
  std::string menu_start_line;  // the menu's large line: what a press does
  std::string menu_today_line;
  // "김영희 님" while several people share the copy, before today's line, and the button to
  // switch shows; empty: neither.
  std::string menu_player_line;
  // What every screen is drawn with: COLORS unless the player chose high contrast, which also
  // takes a thicker focus ring.
  const Palette* palette = &COLORS;
  int focus_ring_width = FOCUS_RING_LAYOUT.width;

  // Takes a play area of another size, opening the three fonts at its sizes.
  void set_metrics(const ScreenMetrics& new_metrics);

  // The drawing operations are virtual so the browser build can capture what they would show.
  virtual void draw_menu();
  virtual void draw_top_bar(const std::vector<std::string>& left_lines,
                            const std::string& center_line = {},
                            const std::vector<std::string>& right_lines = {});
  virtual void draw_feedback(const std::string& text, Color color);
  virtual void draw_level_complete(const std::vector<std::string>& summary_lines,
                                   bool is_last_level);
  virtual void draw_game_complete(const std::vector<std::string>& summary_lines);
  // The guide, its lines one small-font line size apart, `scroll_offset` lines scrolled on; a
  // mark beside the title while lines lie above the area, and one beside the way back's line
  // while lines lie below it.
  virtual void draw_license(int scroll_offset = 0);
  // One calm line along the bottom of the screen, under whatever the screen shows.
  virtual void draw_notice(const std::string& text);
};

// One line of `text` in `font`, its rendered box centred on (cx, cy).
void draw_centered(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                   int cx, int cy);

// How many guide lines the guide screen's area shows at once in `font`, at least one.
int guide_page_lines(const ScreenMetrics& metrics, const Font& font);
// The scroll offset at which the last of `line_count` guide lines stands at the bottom of the
// area: the largest one that scrolling reaches. 0 when every line fits.
int guide_last_offset(const ScreenMetrics& metrics, const Font& font, int line_count);

// One of the menu's buttons as it stands: where, its text, and the key a press on it stands for.
struct MenuButtonPlace {
  Rect rect;
  std::string text;
  SDL_Keycode key;
};
// The menu's buttons, the rows of MENU_BUTTONS top down in a column centred between today's line
// and the start line, a row's buttons side by side and centred, each sized to its text in
// `font`. The continue button's text is `continue_label`; without one it is left out. The button
// that asks who plays shows only with `switch_shown`.
std::vector<MenuButtonPlace> menu_buttons(const ScreenMetrics& metrics, const Font& font,
                                          const LanguageManager& lang,
                                          const std::string& continue_label,
                                          bool switch_shown = false);

// The guide text split at every line break of the guide screen's set; a break at the very end
// adds no empty line.
std::vector<std::string> split_guide_lines(const std::string& text);

}  // namespace ramondi
