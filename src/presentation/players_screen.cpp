/*
 * Draws the list of players with its rows of buttons, and the screen on which a name is typed or
 * picked from words. Both work out their rectangles from the view on each call and pair them with
 * the texts by index, so the order of a rectangle list must match that of its strings. The name
 * buttons reuse the chooser's grid and styling, with their own room at the bottom. Nothing is
 * stored between calls.
 */
#include "presentation/players_screen.h"

#include <algorithm>
#include <memory>

#include "presentation/draw.h"
#include "presentation/keyboard_nav.h"
#include "presentation/layout.h"
#include "presentation/records_screen.h"

namespace ramondi {

namespace {

constexpr const PlayersLayout& L = PLAYERS_LAYOUT;
constexpr const ChooserLayout& C = CHOOSER_LAYOUT;

// An empty text draws nothing, so callers can pass an optional note or message without checking it
// first.
void put_centred(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                 int cx, int cy) {
  if (text.empty()) {
    return;
  }
  const std::shared_ptr<SDL_Surface> line = font.render(text, color);
  const Rect place = Rect::centered_at(cx, cy, line->w, line->h);
  blit_at(screen, line.get(), place.x, place.y);
}

// Texts and rectangles are matched by position, and the shorter list ends the loop. A skipped
// empty text still uses up its index, which keeps the later buttons on their own rectangles.
void draw_buttons(const UIRenderer& ui, const std::vector<std::string>& texts,
                  const std::vector<Rect>& rects) {
  for (std::size_t i = 0; i < texts.size() && i < rects.size(); ++i) {
    if (!texts[i].empty()) {
      draw_menu_button(ui.screen, rects[i], ui.font_small, texts[i], *ui.palette);
    }
  }
}

void draw_name_buttons(const UIRenderer& ui, const std::vector<std::string>& names,
                       const std::vector<Rect>& rects) {
  const Palette& colors = *ui.palette;
  for (std::size_t i = 0; i < names.size() && i < rects.size(); ++i) {
    draw_fill_rounded_rect(ui.screen, rects[i], colors.WHITE, C.radius);
    draw_rounded_outline(ui.screen, rects[i], colors.PANEL_BORDER, C.radius, C.border);
    const std::shared_ptr<SDL_Surface> name = ui.font_medium.render(names[i], colors.BLACK);
    blit_at(ui.screen, name.get(), rects[i].x + C.text_x, rects[i].centery() - name->h / 2);
  }
}

}  // namespace

std::vector<Rect> players_name_rects(const ScreenMetrics& metrics, int count) {
  return chooser_button_rects(metrics, count, L.bottom_room);
}

// Works in two passes, since the first x depends on the width of the whole row: the first pass
// sizes the buttons and adds up the widths, the second sets each x.
std::vector<Rect> players_button_row(const ScreenMetrics& metrics, const Font& font,
                                     const std::vector<std::string>& texts, int dy) {
  const int height = font.text_height() + 2 * L.pad_y;
  std::vector<Rect> rects;
  // Starting one gap below zero cancels the gap added after the last button. With widths 100 and
  // 60 and a gap of 20 the sum is -20 + 120 + 80 = 180; on a screen 800 wide the buttons then
  // start at 310 and 430, and the row ends at 490, as far from the right edge as it starts from
  // the left.
  int width = -L.gap_x;
  for (const std::string& text : texts) {
    rects.push_back(
        {0, metrics.SCREEN_HEIGHT - dy - height / 2, font.text_width(text) + 2 * L.pad_x, height});
    width += rects.back().width + L.gap_x;
  }
  int x = (metrics.SCREEN_WIDTH - width) / 2;
  for (Rect& rect : rects) {
    rect.x = x;
    x += rect.width + L.gap_x;
  }
  return rects;
}

// The list has three entries whatever the view holds, so back, previous and next keep the indexes
// 0, 1 and 2 even on a first or last page.
std::vector<Rect> players_bottom_rects(const ScreenMetrics& metrics, const Font& font,
                                       const PlayersView& view) {
  std::vector<Rect> rects;
  const int cx = metrics.SCREEN_WIDTH / 2;
  // Offsets and texts are parallel arrays: back in the middle, previous to its left, next to its
  // right.
  const int offsets[] = {0, -L.page_x, L.page_x};
  const std::string* texts[] = {&view.back, &view.previous, &view.next};
  for (std::size_t i = 0; i < 3; ++i) {
    rects.push_back(texts[i]->empty()
                        ? Rect{}
                        : Rect::centered_at(cx + offsets[i], metrics.SCREEN_HEIGHT - L.back_dy,
                                            font.text_width(*texts[i]) + 2 * L.pad_x,
                                            font.text_height() + 2 * L.pad_y));
  }
  return rects;
}

void draw_players(const UIRenderer& ui, const PlayersView& view, int focus_index) {
  const Palette& colors = *ui.palette;
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  put_centred(ui.screen, ui.font_large, view.title, colors.BLACK, cx, C.title_y);
  const std::vector<Rect> rects =
      players_name_rects(ui.metrics, static_cast<int>(view.names.size()));
  draw_name_buttons(ui, view.names, rects);
  // Drawn after all the name buttons, so that no neighbour is painted over the ring. The index
  // counts names only; one out of range leaves the ring out.
  if (focus_index >= 0 && focus_index < static_cast<int>(rects.size())) {
    draw_rect_focus(ui.screen, rects[static_cast<std::size_t>(focus_index)], colors.ACCENT,
                    FOCUS_RING_LAYOUT.padding, ui.focus_ring_width);
  }
  draw_buttons(ui, view.actions,
               players_button_row(ui.metrics, ui.font_small, view.actions, L.actions_dy));
  // The texts must stand in the order in which players_bottom_rects lists its rectangles.
  draw_buttons(ui, {view.back, view.previous, view.next},
               players_bottom_rects(ui.metrics, ui.font_small, view));
  put_centred(ui.screen, ui.font_small, view.note, colors.DARK_GRAY, cx,
              ui.metrics.SCREEN_HEIGHT - L.note_dy);
}

void draw_name_entry(const UIRenderer& ui, const NameEntryView& view) {
  const Palette& colors = *ui.palette;
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  put_centred(ui.screen, ui.font_large, view.title, colors.BLACK, cx, C.title_y);
  // Words to choose from replace the whole typing field: text, composition, caret and message are
  // then not drawn, even if they are set.
  if (!view.words.empty()) {
    draw_name_buttons(ui, view.words,
                      players_name_rects(ui.metrics, static_cast<int>(view.words.size())));
  } else {
    const int width = std::min(L.field_width, ui.metrics.SCREEN_WIDTH - C.side_room);
    const Rect field{(ui.metrics.SCREEN_WIDTH - width) / 2, L.field_y, width, L.field_height};
    draw_fill_rounded_rect(ui.screen, field, colors.WHITE, C.radius);
    draw_rounded_outline(ui.screen, field, colors.ACCENT, C.radius, L.field_border);
    // The composition stands after the text, underlined, as the input method shows it elsewhere.
    const int text_width = view.text.empty() ? 0 : ui.font_medium.text_width(view.text);
    // Width of the text and the composition together, for the caret. With 80 typed and 30
    // composing from a left of 100, the composition starts at 180 and the caret stands at 100 +
    // 110 + 2 = 212. With both empty the caret stands 2 past the left.
    const int all =
        text_width + (view.composition.empty() ? 0 : ui.font_medium.text_width(view.composition));
    const int left = field.x + C.text_x;
    const int middle = field.centery();
    if (!view.text.empty()) {
      const std::shared_ptr<SDL_Surface> typed = ui.font_medium.render(view.text, colors.BLACK);
      blit_at(ui.screen, typed.get(), left, middle - typed->h / 2);
    }
    if (!view.composition.empty()) {
      const std::shared_ptr<SDL_Surface> open =
          ui.font_medium.render(view.composition, colors.ACCENT);
      blit_at(ui.screen, open.get(), left + text_width, middle - open->h / 2);
      draw_fill_rounded_rect(ui.screen, {left + text_width, middle + open->h / 2, open->w, 3},
                             colors.ACCENT, 0);
    }
    // The caret after everything typed.
    draw_fill_rounded_rect(ui.screen,
                           {left + all + 2, middle - ui.font_medium.text_height() / 2, 3,
                            ui.font_medium.text_height()},
                           colors.BLACK, 0);
    put_centred(ui.screen, ui.font_small, view.message, colors.ERROR, cx, L.message_y);
  }
  draw_buttons(ui, view.actions,
               players_button_row(ui.metrics, ui.font_small, view.actions, L.actions_dy));
  put_centred(ui.screen, ui.font_small, view.note, colors.DARK_GRAY, cx,
              ui.metrics.SCREEN_HEIGHT - L.note_dy);
}

}  // namespace ramondi
