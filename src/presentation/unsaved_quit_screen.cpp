/*
 * Builds and draws the warning shown when unsaved rows remain at quitting. make_unsaved_quit_view
 * gathers the texts without touching the screen, and draw_unsaved_quit lays them out from top to
 * bottom, passing the file's place through wrap_at_separators so that it fits between the side
 * margins.
 */
#include "presentation/unsaved_quit_screen.h"

#include <memory>

#include "presentation/draw.h"
#include "presentation/layout.h"
#include "presentation/records_view.h"

namespace ramondi {

namespace {

constexpr const UnsavedQuitLayout& L = UNSAVED_QUIT_LAYOUT;

}  // namespace

UnsavedQuitView make_unsaved_quit_view(const LanguageManager& lang, const std::string& file,
                                       bool retry_failed) {
  return {lang.get_text("quit_unsaved_title"),
          fill_text(lang.get_text("quit_unsaved_place"), {file}),
          retry_failed ? lang.get_text("quit_unsaved_retry_failed") : std::string(),
          lang.get_text("quit_unsaved_keys")};
}

std::vector<std::string> wrap_at_separators(const std::string& text, const Font& font,
                                            int max_width) {
  std::vector<std::string> pieces;  // each ends after a blank or a separator
  for (const char c : text) {
    // Going byte by byte is sound for UTF-8, since a blank or slash byte never occurs inside a
    // longer character. "C:\games\a b" becomes "C:\", "games\", "a " and "b".
    if (pieces.empty() || pieces.back().ends_with(' ') || pieces.back().ends_with('/') ||
        pieces.back().ends_with('\\')) {
      pieces.emplace_back();
    }
    pieces.back() += c;
  }
  std::vector<std::string> lines;
  for (const std::string& piece : pieces) {
    // The width includes the piece's trailing blank. The first piece opens a line without being
    // measured, so no empty line comes first.
    if (!lines.empty() && font.text_width(lines.back() + piece) <= max_width) {
      lines.back() += piece;
    } else {
      lines.push_back(piece);
    }
  }
  return lines;
}

void draw_unsaved_quit(const UIRenderer& ui, const UnsavedQuitView& view) {
  const Palette& colors = *ui.palette;
  fill_surface(ui.screen, colors.BACKGROUND);
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  const int title_y = ui.metrics.SCREEN_HEIGHT * L.title_y_per_mille / 1000;
  draw_centered(ui.screen, ui.font_large, view.title, colors.BLACK, cx, title_y);
  const int step = ui.font_small.line_size();
  int y = title_y + L.place_gap + step;
  for (const std::string& line :
       wrap_at_separators(view.place, ui.font_small, ui.metrics.SCREEN_WIDTH - 2 * L.side_room)) {
    draw_centered(ui.screen, ui.font_small, line, colors.BLACK, cx, y);
    y += step;
  }
  // By now y is one step below the last line of the place, so the note moves down as the place
  // wraps.
  if (!view.note.empty()) {
    draw_centered(ui.screen, ui.font_small, view.note, colors.DARK_GRAY, cx, y + L.note_gap);
  }
  draw_centered(ui.screen, ui.font_small, view.keys, colors.BLACK, cx,
                ui.metrics.SCREEN_HEIGHT - L.keys_dy);
}

}  // namespace ramondi
