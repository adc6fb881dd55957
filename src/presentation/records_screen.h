// The records screen of the desktop build: the chart of the day (or week) shares with the totals,
// or in its place the answers' tables, over the latest sessions; or the empty state's one line.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "presentation/layout.h"
#include "presentation/records_view.h"
#include "presentation/ui.h"

namespace ramondi {

struct RecordsBoxes {
  Rect chart;     // the chart's panel
  Rect plot;      // 0 % at its bottom edge, 100 % at its top, the days spread over its width
  Rect sessions;  // the latest sessions' panel
  Rect previous;  // its buttons to the page of newer and of older sessions, under its rows
  Rect next;
  Rect folder;          // the records folder's line, right of the title, left of its button
  Rect folder_button;   // "O: 기록 폴더 열기"
  Rect summary_button;  // "Y: 인쇄용 요약", at the right of the title's row
  Rect turn;            // at the right of the chart's header: to the answers' tables and back
  int totals_top = 0;   // the totals' line, under the chart's header
};
RecordsBoxes records_boxes(const ScreenMetrics& metrics, const Font& font_small);

// Where the point of day `index` of `count` lies in the plot for a share from 0 to 1: each day
// in the middle of an equal part of the width.
std::pair<double, double> records_point(Rect plot, std::size_t index, std::size_t count,
                                        double share);

// The chart's panel shows the chart, or with `by_kind` the answers' two tables.
void draw_records(const UIRenderer& ui, const RecordsView& view, bool by_kind = false);

// The button that makes the printable summary, in the title's row at the right.
Rect records_summary_button(const ScreenMetrics& metrics, const Font& font_small);
// That button, and over the chart a box with `line` (what became of the summary) when there is
// one; its lines break where `line` has line feeds and between words.
void draw_records_summary(const UIRenderer& ui, const std::string& line);

// A button of the menu (and the settings screen's way back): a white pill outlined, its text
// centred on it.
void draw_menu_button(SDL_Surface* screen, Rect button, const Font& font, const std::string& text,
                      const Palette& colors);

}  // namespace ramondi
