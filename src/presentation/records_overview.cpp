/*
 * Sums up each player's sessions into one line of text and draws those lines in a panel, with
 * buttons for moving between players. Data goes from the session records to a PlayerOverview, from
 * there to a string in the current language, and only the strings reach the drawing.
 */
#include "presentation/records_overview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "presentation/draw.h"
#include "presentation/layout.h"
#include "presentation/records_view.h"
#include "presentation/senior_helpers.h"

namespace ramondi {

namespace {

constexpr const RecordsLayout& R = RECORDS_LAYOUT;

}  // namespace

PlayerOverview player_overview(const SessionRecords& records, std::int64_t today) {
  PlayerOverview overview;
  for (const RecordedSession& session : records.latest) {
    const std::int64_t day = local_day(session.started_at);
    // Taken before the window check, so an older session still gives the last day. The maximum
    // makes the order of the sessions irrelevant.
    overview.last_day = std::max(overview.last_day.value_or(day), day);
    // With today as day 100 this lets in days 94 to 100; a session dated after today is not
    // counted.
    if (day > today - OVERVIEW_DAYS && day <= today) {
      ++overview.sessions;
      overview.correct += session.correct;
      overview.wrong += session.wrong;
    }
  }
  return overview;
}

std::string overview_line(const std::string& name, const PlayerOverview& overview,
                          const LanguageManager& lang) {
  if (!overview.last_day) {
    return fill_text(lang.get_text("overview_never"), {name});
  }
  const CivilTime date = civil_day(*overview.last_day);
  const std::string last = fill_text(lang.get_text("overview_date"),
                                     {std::to_string(date.month), std::to_string(date.day)});
  const std::int64_t answers = overview.correct + overview.wrong;
  // Also the case of a player with no session in the window; returning here keeps the division
  // below from having a zero divisor.
  if (answers == 0) {
    return fill_text(lang.get_text("overview_no_answers"),
                     {name, last, std::to_string(overview.sessions)});
  }
  // Rounded to the nearest whole, halves upwards: 18 right and 6 wrong give 75, 1 right of 8 gives
  // 13.
  const auto percent = static_cast<int>(
      std::lround(100.0 * static_cast<double>(overview.correct) / static_cast<double>(answers)));
  return fill_text(lang.get_text("overview_line"),
                   {name, last, std::to_string(overview.sessions), std::to_string(answers),
                    std::to_string(percent) + "%"});
}

void draw_records_overview(const UIRenderer& ui, const std::string& title,
                           const std::vector<std::string>& lines) {
  const Palette& colors = *ui.palette;
  const std::shared_ptr<SDL_Surface> head = ui.font_large.render(title, colors.BLACK);
  blit_at(ui.screen, head.get(), (ui.metrics.SCREEN_WIDTH - head->w) / 2, R.title_y - head->h / 2);
  const Rect panel{R.side, R.top, ui.metrics.SCREEN_WIDTH - 2 * R.side,
                   ui.metrics.SCREEN_HEIGHT - R.top - R.hint_room};
  draw_fill_rounded_rect(ui.screen, panel, colors.WHITE, R.radius);
  draw_rounded_outline(ui.screen, panel, colors.PANEL_BORDER, R.radius, R.border);
  int y = panel.y + R.padding * 2;
  // A long name's line goes on under itself rather than past the panel's edge.
  const int width = panel.width - R.padding * 4;
  for (const std::string& line : lines) {
    for (const std::string& part : wrap_text(line, ui.font_small, width)) {
      // Checked before each part is drawn, so no text crosses the panel's bottom; the first part
      // that does not fit ends the drawing, and the lines after it are left out.
      if (y + ui.font_small.line_size() > panel.bottom()) {
        return;
      }
      blit_at(ui.screen, ui.font_small.render(part, colors.BLACK).get(), panel.x + R.padding * 2,
              y);
      y += ui.font_small.line_size();
    }
    y += R.row_gap;
  }
}

Rect records_player_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text,
                         bool next) {
  const int width = font.text_width(text) + 2 * R.padding;
  // As high as the room under the sessions lets it be, a pixel clear of either edge.
  const int height = std::min(font.text_height() + 2 * R.page_pad_y, R.hint_room - 4);
  // The right button grows leftwards with its text, its right edge staying in line with the
  // panel's.
  const int x = next ? metrics.SCREEN_WIDTH - R.side - width : R.side;
  // The title's row holds the folder's line and its buttons: these stand on the bottom line.
  return {x, metrics.SCREEN_HEIGHT - R.hint_room / 2 - height / 2, width, height};
}

}  // namespace ramondi
