// font: desktop only (its characters stay out of the browser's font, which never shows them).
// The screen of the people sharing one copy: their names, adding one, a new name, taking one
// off the list or back on; and the screen on which a name is typed or chosen from plain words.
#pragma once

#include <string>
#include <vector>

#include "presentation/player_chooser.h"
#include "presentation/ui.h"

namespace ramondi {

struct PlayersView {
  std::string title;
  std::vector<std::string> names;    // with their numbers on the page: "1  김영희"
  std::vector<std::string> actions;  // the row of actions, left to right
  std::string previous, next;        // the page buttons' texts; empty: no such page
  std::string back;                  // the way back
  std::string note;                  // under everything: what was done, or the keys
};

struct NameEntryView {
  std::string title;
  std::string text;                  // typed so far
  std::string composition;           // still being composed, shown underlined after it
  std::vector<std::string> words;    // with their numbers; not empty: chosen, not typed
  std::string message;               // what was wrong with the last name given
  std::vector<std::string> actions;  // the row of actions, left to right
  std::string note;
};

// The players' buttons, placed as the chooser's above the actions.
std::vector<Rect> players_name_rects(const ScreenMetrics& metrics, int count);
// A row of buttons sized to their texts in `font`, centred `dy` above the bottom.
std::vector<Rect> players_button_row(const ScreenMetrics& metrics, const Font& font,
                                     const std::vector<std::string>& texts, int dy);
// The way back, the page before and the page after, in the bottom row; a text left empty
// gives an empty rectangle.
std::vector<Rect> players_bottom_rects(const ScreenMetrics& metrics, const Font& font,
                                       const PlayersView& view);

void draw_players(const UIRenderer& ui, const PlayersView& view, int focus_index);
void draw_name_entry(const UIRenderer& ui, const NameEntryView& view);

}  // namespace ramondi
