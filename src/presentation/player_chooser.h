// font: desktop only (its characters stay out of the browser's font, which never shows them).
// The screen that asks who plays, when several people share one copy: a large button per
// player of the page, the page buttons, and the keys' hint.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "presentation/ui.h"

namespace ramondi {

struct ChooserView {
  std::string title;
  std::vector<std::string> names;  // with their keys' numbers: "1  김영희"
  std::string previous;            // the page buttons' texts; empty: no such page
  std::string next;
  std::string hint;
};

// The players' buttons, in the page's order, left to right and then down, leaving `bottom_room`
// below them (none: the chooser's).
std::vector<Rect> chooser_button_rects(const ScreenMetrics& metrics, int count,
                                       std::optional<int> bottom_room = std::nullopt);
// The button of the page before (left) or after (right), sized to its text in `font`.
Rect chooser_page_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text,
                       bool next);
// The screen, the focus ring around the button at `focus_index`.
void draw_player_chooser(const UIRenderer& ui, const ChooserView& view, int focus_index);

}  // namespace ramondi
