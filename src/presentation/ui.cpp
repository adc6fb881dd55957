#include "presentation/ui.h"

#include <algorithm>
#include <array>

#include "platform/platform_utils.h"
#include "platform/utf8.h"
#include "presentation/draw.h"
#include "presentation/layout.h"
#include "presentation/records_screen.h"
#include "presentation/settings_screen.h"

namespace ramondi {

namespace {

// The line breaks of the guide text; a carriage return followed by a line feed is one break.
constexpr std::array<char32_t, 10> GUIDE_BREAKS{0x000A, 0x000D, 0x000B, 0x000C, 0x001C,
                                                0x001D, 0x001E, 0x0085, 0x2028, 0x2029};

void draw_centered(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                   int cx, int cy) {
  const std::shared_ptr<SDL_Surface> line = font.render(text, color);
  const Rect place = Rect::centered_at(cx, cy, line->w, line->h);
  blit_at(screen, line.get(), place.x, place.y);
}

void draw_topleft(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                  int x, int y) {
  blit_at(screen, font.render(text, color).get(), x, y);
}

void draw_topright(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                   int right, int y) {
  const std::shared_ptr<SDL_Surface> line = font.render(text, color);
  const Rect place = Rect::topright_at(right, y, line->w, line->h);
  blit_at(screen, line.get(), place.x, place.y);
}

// A summary screen: a white veil, the title, the summary lines and the hint, each placed
// relative to the screen centre.
void draw_summary(const UIRenderer& ui, const SummaryLayout& layout, const char* title_key,
                  const std::vector<std::string>& summary_lines, const char* hint_key) {
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  const int cy = ui.metrics.SCREEN_HEIGHT / 2;
  draw_white_veil(ui.screen, layout.veil_alpha, ui.metrics.SCREEN_WIDTH, ui.metrics.SCREEN_HEIGHT);
  draw_centered(ui.screen, ui.font_large, ui.lang->get_text(title_key), ui.palette->SUCCESS, cx,
                cy + layout.title_dy);
  int y = cy + layout.first_line_dy;
  for (const std::string& line : summary_lines) {
    draw_centered(ui.screen, ui.font_medium, line, ui.palette->BLACK, cx, y);
    y += layout.line_step;
  }
  draw_centered(ui.screen, ui.font_small, ui.lang->get_text(hint_key), ui.palette->DARK_GRAY, cx,
                cy + layout.hint_dy);
}

}  // namespace

UIRenderer::UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager,
                       const ScreenMetrics& metrics)
    : screen(screen),
      lang(&language_manager),
      metrics(metrics),
      font_large(load_ui_font(metrics.FONT_SIZE_LARGE)),
      font_medium(load_ui_font(metrics.FONT_SIZE_MEDIUM)),
      font_small(load_ui_font(metrics.FONT_SIZE_SMALL)) {}

void UIRenderer::set_metrics(const ScreenMetrics& new_metrics) {
  font_large = load_ui_font(new_metrics.FONT_SIZE_LARGE);
  font_medium = load_ui_font(new_metrics.FONT_SIZE_MEDIUM);
  font_small = load_ui_font(new_metrics.FONT_SIZE_SMALL);
  metrics = new_metrics;
}

void UIRenderer::draw_menu() {
  const int cx = metrics.SCREEN_WIDTH / 2;
  const int h = metrics.SCREEN_HEIGHT;
  const MenuLayout& layout = MENU_LAYOUT;
  draw_centered(screen, font_large, lang->get_title(), palette->BLACK, cx, layout.title_y);
  draw_centered(screen, font_medium, lang->get_subtitle(), palette->DARK_GRAY, cx,
                layout.subtitle_y);
  draw_centered(screen, font_medium, lang->get_text("press_space"), palette->BLACK, cx,
                h - layout.start_dy);
  draw_centered(screen, font_small, lang->get_text("controls"), palette->DARK_GRAY, cx,
                h - layout.controls_dy);
  draw_centered(screen, font_small, lang->get_text("press_i"), palette->DARK_GRAY, cx,
                h - layout.guide_hint_dy);
  const std::string records = lang->get_text("records_open");
  draw_records_button(screen, metrics, font_small, records, *palette);
  if (!menu_continue_label.empty()) {
    draw_continue_button(screen, metrics, font_small, menu_continue_label, *palette);
  }
  const std::string settings = lang->get_text("settings_open");
  draw_menu_button(
      screen,
      settings_button_rect(records_button_rect(metrics, font_small, records), font_small, settings),
      font_small, settings, *palette);
  if (!menu_today_line.empty()) {
    draw_centered(screen, font_small, menu_today_line, palette->HEADER, cx, layout.today_y);
  }
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) {
  const TopBarLayout& layout = TOP_BAR_LAYOUT;
  const Rect bar{layout.x, layout.y, metrics.SCREEN_WIDTH - 2 * layout.x, layout.height};
  draw_fill_rounded_rect(screen, bar, palette->WHITE, layout.radius);
  draw_rounded_outline(screen, bar, palette->PANEL_BORDER, layout.radius, layout.border);
  int y = layout.line_top;
  for (const std::string& line : left_lines) {
    draw_topleft(screen, font_small, line, palette->BLACK, layout.text_x, y);
    y += layout.line_step;
  }
  if (!center_line.empty()) {
    draw_centered(screen, font_medium, center_line, palette->HEADER, metrics.SCREEN_WIDTH / 2,
                  layout.center_y);
  }
  y = layout.line_top;
  for (const std::string& line : right_lines) {
    draw_topright(screen, font_small, line, palette->BLACK, metrics.SCREEN_WIDTH - layout.text_x,
                  y);
    y += layout.line_step;
  }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
  const std::shared_ptr<SDL_Surface> line = font_medium.render(text, color);
  const FeedbackLayout& layout = FEEDBACK_LAYOUT;
  const Rect place = Rect::centered_at(metrics.SCREEN_WIDTH / 2,
                                       metrics.SCREEN_HEIGHT - layout.center_dy, line->w, line->h);
  const Rect box = place.inflate(layout.grow_x, layout.grow_y);
  draw_fill_rounded_rect(screen, box, palette->WHITE, layout.radius);
  draw_rounded_outline(screen, box, color, layout.radius, layout.border);
  blit_at(screen, line.get(), place.x, place.y);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines,
                                     bool /*is_last_level*/) {
  draw_summary(*this, LEVEL_SUMMARY_LAYOUT, "complete", summary_lines, "next_level");
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
  draw_summary(*this, GAME_SUMMARY_LAYOUT, "all_complete", summary_lines, "menu");
}

void UIRenderer::draw_license(int scroll_offset) {
  const int cx = metrics.SCREEN_WIDTH / 2;
  const int h = metrics.SCREEN_HEIGHT;
  const GuideLayout& layout = GUIDE_LAYOUT;
  draw_centered(screen, font_large, lang->get_text("license_title"), palette->BLACK, cx,
                layout.title_y);
  // One line of the small font per line and per unit of scroll, so no line runs into the next.
  // Wide arithmetic: the offset has no upper bound.
  const long long step = font_small.line_size();
  long long y = layout.text_top - static_cast<long long>(scroll_offset) * step;
  for (const std::string& line : split_guide_lines(lang->get_license_text())) {
    if (layout.window_top <= y && y <= h - layout.window_bottom_dy) {
      draw_topleft(screen, font_small, line.empty() ? std::string(" ") : line, palette->BLACK,
                   layout.text_x, static_cast<int>(y));
    }
    y += step;
  }
  draw_centered(screen, font_small, lang->get_text("press_esc"), palette->DARK_GRAY, cx,
                h - layout.hint_dy);
}

void UIRenderer::draw_notice(const std::string& text) {
  draw_centered(screen, font_small, text, palette->HEADER, metrics.SCREEN_WIDTH / 2,
                metrics.SCREEN_HEIGHT - NOTICE_LAYOUT.center_dy);
}

std::vector<std::string> split_guide_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view rest(text);
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < rest.size();) {
    const Utf8Char ch = decode_utf8(rest, pos);
    const bool is_break = ch.valid && std::find(GUIDE_BREAKS.begin(), GUIDE_BREAKS.end(),
                                                ch.code_point) != GUIDE_BREAKS.end();
    if (!is_break) {
      pos += ch.length;
      continue;
    }
    lines.emplace_back(rest.substr(start, pos - start));
    pos += ch.length;
    if (ch.code_point == 0x000D && pos < rest.size() && rest[pos] == '\n') {
      ++pos;
    }
    start = pos;
  }
  if (start < rest.size()) {
    lines.emplace_back(rest.substr(start));
  }
  return lines;
}

}  // namespace ramondi
