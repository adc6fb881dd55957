/*
 * Lays out and draws one page of player names as large buttons, with the page buttons and a hint
 * below. Geometry is kept apart from drawing: the rectangles depend only on the screen's size, the
 * counts, the font and the texts, so the same arguments give the drawn places again. No state is
 * kept between calls.
 */
#include "presentation/player_chooser.h"

#include <algorithm>
#include <memory>

#include "presentation/draw.h"
#include "presentation/keyboard_nav.h"
#include "presentation/layout.h"
#include "presentation/records_screen.h"

namespace ramondi {

namespace {

constexpr const ChooserLayout& L = CHOOSER_LAYOUT;

}  // namespace

std::vector<Rect> chooser_button_rects(const ScreenMetrics& metrics, int count,
                                       std::optional<int> bottom_room) {
  // One column until the count passes L.rows, then two, filled left to right: were L.rows 5, seven
  // names would take four lines, the seventh alone at the left of the fourth.
  const int columns = count > L.rows ? 2 : 1;
  // At least one row, so that an empty page does not divide by zero below.
  const int rows = std::max(1, std::min(count, L.rows));
  const int total = std::min(L.width, metrics.SCREEN_WIDTH - L.side_room);
  const int width = (total - (columns - 1) * L.gap) / columns;
  // The gaps between rows come off first, so that what is left can be shared by the buttons alone.
  const int room =
      metrics.SCREEN_HEIGHT - L.top - bottom_room.value_or(L.bottom_room) - L.gap * (rows - 1);
  const int height = std::min(L.max_height, room / rows);
  const int left = (metrics.SCREEN_WIDTH - total) / 2;
  std::vector<Rect> rects;
  for (int i = 0; i < count; ++i) {
    rects.push_back({left + (i % columns) * (width + L.gap),
                     L.top + (i / columns) * (height + L.gap), width, height});
  }
  return rects;
}

Rect chooser_page_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text,
                       bool next) {
  const int cx = metrics.SCREEN_WIDTH / 2 + (next ? L.page_x : -L.page_x);
  return Rect::centered_at(cx, metrics.SCREEN_HEIGHT - L.page_dy,
                           font.text_width(text) + 2 * L.pad_x, font.text_height() + 2 * L.pad_y);
}

void draw_player_chooser(const UIRenderer& ui, const ChooserView& view, int focus_index) {
  const Palette& colors = *ui.palette;
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  draw_centered(ui.screen, ui.font_large, view.title, colors.BLACK, cx, L.title_y);
  const std::vector<Rect> rects =
      chooser_button_rects(ui.metrics, static_cast<int>(view.names.size()));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    draw_fill_rounded_rect(ui.screen, rects[i], colors.WHITE, L.radius);
    draw_rounded_outline(ui.screen, rects[i], colors.PANEL_BORDER, L.radius, L.border);
    const std::shared_ptr<SDL_Surface> name = ui.font_medium.render(view.names[i], colors.BLACK);
    blit_at(ui.screen, name.get(), rects[i].x + L.text_x, rects[i].centery() - name->h / 2);
  }
  // An index outside the page, such as -1, draws no ring.
  if (focus_index >= 0 && focus_index < static_cast<int>(rects.size())) {
    draw_rect_focus(ui.screen, rects[static_cast<std::size_t>(focus_index)], colors.ACCENT,
                    FOCUS_RING_LAYOUT.padding, ui.focus_ring_width);
  }
  // These rectangles are sized with the small font; asking for them with another font gives other
  // places than those drawn.
  for (const bool next : {false, true}) {
    const std::string& text = next ? view.next : view.previous;
    if (!text.empty()) {
      draw_menu_button(ui.screen, chooser_page_rect(ui.metrics, ui.font_small, text, next),
                       ui.font_small, text, colors);
    }
  }
  draw_centered(ui.screen, ui.font_small, view.hint, colors.DARK_GRAY, cx,
                ui.metrics.SCREEN_HEIGHT - L.hint_dy);
}

}  // namespace ramondi
