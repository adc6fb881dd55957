#include "presentation/ui.h"

#include <algorithm>
#include <array>

#include "platform/platform_utils.h"
#include "platform/utf8.h"
#include "presentation/draw.h"

namespace ramondi {

namespace {

// The line breaks of the guide text; a carriage return followed by a line feed is one break.
constexpr std::array<char32_t, 10> GUIDE_BREAKS{0x000A, 0x000D, 0x000B, 0x000C, 0x001C,
                                                0x001D, 0x001E, 0x0085, 0x2028, 0x2029};

constexpr int BAR_LINE_TOP = 30;
constexpr int BAR_LINE_STEP = 30;
constexpr int SUMMARY_LINE_STEP = 42;
constexpr int GUIDE_TOP = 110;
constexpr int GUIDE_STEP = 24;
constexpr int GUIDE_LEFT = 42;
constexpr int GUIDE_WINDOW_TOP = 80;
constexpr int NOTICE_BOTTOM_GAP = 36;  // from the notice line's centre to the screen's bottom

void draw_centered(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                   int cx, int cy) {
  SDL_Surface* line = font.render(text, color);
  const Rect place = Rect::centered_at(cx, cy, line->w, line->h);
  blit_at(screen, line, place.x, place.y);
}

void draw_topleft(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                  int x, int y) {
  blit_at(screen, font.render(text, color), x, y);
}

void draw_topright(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                   int right, int y) {
  SDL_Surface* line = font.render(text, color);
  const Rect place = Rect::topright_at(right, y, line->w, line->h);
  blit_at(screen, line, place.x, place.y);
}

// A summary screen: a white veil, the title, the summary lines 42 apart and the hint, each
// placed relative to the screen centre.
struct SummaryLayout {
  int veil_alpha;
  const char* title_key;
  int title_dy;
  int first_line_dy;
  const char* hint_key;
  int hint_dy;
};

constexpr SummaryLayout LEVEL_SUMMARY{215, "complete", -80, -20, "next_level", 110};
constexpr SummaryLayout GAME_SUMMARY{225, "all_complete", -70, -10, "menu", 115};

void draw_summary(const UIRenderer& ui, const SummaryLayout& layout,
                  const std::vector<std::string>& summary_lines) {
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  const int cy = ui.metrics.SCREEN_HEIGHT / 2;
  draw_white_veil(ui.screen, layout.veil_alpha, ui.metrics.SCREEN_WIDTH, ui.metrics.SCREEN_HEIGHT);
  draw_centered(ui.screen, ui.font_large, ui.lang->get_text(layout.title_key), COLORS.SUCCESS, cx,
                cy + layout.title_dy);
  int y = cy + layout.first_line_dy;
  for (const std::string& line : summary_lines) {
    draw_centered(ui.screen, ui.font_medium, line, COLORS.BLACK, cx, y);
    y += SUMMARY_LINE_STEP;
  }
  draw_centered(ui.screen, ui.font_small, ui.lang->get_text(layout.hint_key), COLORS.DARK_GRAY, cx,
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

void UIRenderer::draw_menu() {
  const int cx = metrics.SCREEN_WIDTH / 2;
  const int h = metrics.SCREEN_HEIGHT;
  draw_centered(screen, font_large, lang->get_title(), COLORS.BLACK, cx, 120);
  draw_centered(screen, font_medium, lang->get_subtitle(), COLORS.DARK_GRAY, cx, 190);
  draw_centered(screen, font_medium, lang->get_text("press_space"), COLORS.BLACK, cx, h - 170);
  draw_centered(screen, font_small, lang->get_text("controls"), COLORS.DARK_GRAY, cx, h - 120);
  draw_centered(screen, font_small, lang->get_text("press_i"), COLORS.DARK_GRAY, cx, h - 85);
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) {
  const Rect bar{20, 16, metrics.SCREEN_WIDTH - 40, 96};
  draw_fill_rounded_rect(screen, bar, COLORS.WHITE, 18);
  draw_rounded_outline(screen, bar, COLORS.PANEL_BORDER, 18, 2);
  int y = BAR_LINE_TOP;
  for (const std::string& line : left_lines) {
    draw_topleft(screen, font_small, line, COLORS.BLACK, 40, y);
    y += BAR_LINE_STEP;
  }
  if (!center_line.empty()) {
    draw_centered(screen, font_medium, center_line, COLORS.HEADER, metrics.SCREEN_WIDTH / 2, 54);
  }
  y = BAR_LINE_TOP;
  for (const std::string& line : right_lines) {
    draw_topright(screen, font_small, line, COLORS.BLACK, metrics.SCREEN_WIDTH - 40, y);
    y += BAR_LINE_STEP;
  }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
  SDL_Surface* line = font_medium.render(text, color);
  const Rect place =
      Rect::centered_at(metrics.SCREEN_WIDTH / 2, metrics.SCREEN_HEIGHT - 52, line->w, line->h);
  const Rect box = place.inflate(36, 20);
  draw_fill_rounded_rect(screen, box, COLORS.WHITE, 14);
  draw_rounded_outline(screen, box, color, 14, 3);
  blit_at(screen, line, place.x, place.y);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines,
                                     bool /*is_last_level*/) {
  draw_summary(*this, LEVEL_SUMMARY, summary_lines);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
  draw_summary(*this, GAME_SUMMARY, summary_lines);
}

void UIRenderer::draw_license(int scroll_offset) {
  const int cx = metrics.SCREEN_WIDTH / 2;
  const int h = metrics.SCREEN_HEIGHT;
  draw_centered(screen, font_large, lang->get_text("license_title"), COLORS.BLACK, cx, 54);
  // Wide arithmetic: the offset has no upper bound.
  long long y = GUIDE_TOP - static_cast<long long>(scroll_offset) * GUIDE_STEP;
  for (const std::string& line : split_guide_lines(lang->get_license_text())) {
    if (GUIDE_WINDOW_TOP <= y && y <= h - 60) {
      draw_topleft(screen, font_small, line.empty() ? std::string(" ") : line, COLORS.BLACK,
                   GUIDE_LEFT, static_cast<int>(y));
    }
    y += GUIDE_STEP;
  }
  draw_centered(screen, font_small, lang->get_text("press_esc"), COLORS.DARK_GRAY, cx, h - 26);
}

void UIRenderer::draw_notice(const std::string& text) {
  draw_centered(screen, font_small, text, COLORS.HEADER, metrics.SCREEN_WIDTH / 2,
                metrics.SCREEN_HEIGHT - NOTICE_BOTTOM_GAP);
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
