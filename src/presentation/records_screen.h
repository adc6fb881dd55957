// The records screen of the desktop build: the chart of the day shares, the latest sessions and
// the totals, or the empty state's one line; and the menu's button that opens it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "presentation/records_view.h"
#include "presentation/ui.h"

namespace ramondi {

// The screen's layout numbers, in pixels of the play area.
struct RecordsLayout {
  int title_y = 54;       // centre of the title, as on the guide screen
  int hint_dy = 26;       // the way back's line, this far above the bottom
  int side = 60;          // left and right of the panels
  int top = 100;          // top of the chart panel
  int gap = 16;           // between the two panels
  int hint_room = 56;     // below the sessions panel
  int padding = 14;       // inside a panel
  int radius = 20;        // of a panel's corners
  int border = 2;         // of a panel's outline
  int axis_room = 110;    // left of the plot, for "100%"
  int grid_width = 2;     // of the 0, 50 and 100 % lines
  int line_width = 5;     // of the chart's line
  int dot_radius = 11;    // of a day's point
  int label_gap = 16;     // least room between two labels under or over the points
  int row_gap = 8;        // between session rows, beyond the font's line
  int latest_rows = 4;    // session rows the panel has room for
  int button_pad_x = 40;  // the menu button's room left and right of its text
  int button_pad_y = 12;  // and above and below it
  int button_dy = 300;    // the menu button's centre, this far above the bottom
  int button_border = 3;
  // Where each column of a session row starts, in thousandths of the row's width.
  int columns[5] = {0, 470, 620, 770, 900};
};
inline constexpr RecordsLayout RECORDS_LAYOUT{};

struct RecordsBoxes {
  Rect chart;     // the chart's panel
  Rect plot;      // 0 % at its bottom edge, 100 % at its top, the days spread over its width
  Rect sessions;  // the latest sessions' panel
};
RecordsBoxes records_boxes(const ScreenMetrics& metrics, const Font& font_small);

// Where the point of day `index` of `count` lies in the plot for a share from 0 to 1: each day
// in the middle of an equal part of the width.
std::pair<double, double> records_point(Rect plot, std::size_t index, std::size_t count,
                                        double share);

void draw_records(const UIRenderer& ui, const RecordsView& view);

// The menu's button to the records screen, sized to its text in `font`.
Rect records_button_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text);
void draw_records_button(SDL_Surface* screen, const ScreenMetrics& metrics, const Font& font,
                         const std::string& text);

}  // namespace ramondi
