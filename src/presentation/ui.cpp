/*
 * Draws the standard screens onto the SDL surface from the arguments, the renderer's public fields
 * and the layout constants. Nothing here clears the surface or presents it, so background and
 * frame are the caller's part. Text goes through a font's render, is placed by the size of the
 * rendered surface and then blitted. Where a screen's geometry is needed apart from drawing, free
 * functions compute it: menu_buttons places the buttons that draw_menu paints, and
 * guide_last_offset tells draw_license whether lines remain below. The metrics and the three fonts
 * belong together and change together in set_metrics.
 */
#include "presentation/ui.h"

#include <algorithm>
#include <array>
#include <set>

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

void draw_topleft(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                  int x, int y) {
  // The rendered surface is a temporary that lives to the end of this statement, long enough for
  // the blit.
  blit_at(screen, font.render(text, color).get(), x, y);
}

// Here `right` is the edge the text ends at, so the rendered width decides where it starts.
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
  // Everything but the veil is placed by offsets from this centre, so a larger screen moves the
  // block without stretching it.
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  const int cy = ui.metrics.SCREEN_HEIGHT / 2;
  // The veil goes first; drawn later it would cover the text too.
  draw_white_veil(ui.screen, layout.veil_alpha, ui.metrics.SCREEN_WIDTH, ui.metrics.SCREEN_HEIGHT);
  draw_centered(ui.screen, ui.font_large, ui.lang->get_text(title_key), ui.palette->SUCCESS, cx,
                cy + layout.title_dy);
  int y = cy + layout.first_line_dy;
  for (const std::string& line : summary_lines) {
    draw_centered(ui.screen, ui.font_medium, line, ui.palette->BLACK, cx, y);
    y += layout.line_step;
  }
  // The hint stands at a fixed offset, however many summary lines came before it, so the layout
  // has to leave room for the longest summary.
  draw_centered(ui.screen, ui.font_small, ui.lang->get_text(hint_key), ui.palette->DARK_GRAY, cx,
                cy + layout.hint_dy);
}

// The feedback line's box for a text `text_width` pixels wide in `font`: the text's rectangle,
// centred near the bottom, grown by the layout's margins.
Rect feedback_box(const ScreenMetrics& metrics, const Font& font, int text_width) {
  // The height comes from the font, not from the rendered text, so the box keeps its height from
  // one message to the next.
  const FeedbackLayout& layout = FEEDBACK_LAYOUT;
  const Rect text =
      Rect::centered_at(metrics.SCREEN_WIDTH / 2, metrics.SCREEN_HEIGHT - layout.center_dy,
                        text_width, font.text_height());
  return text.inflate(layout.grow_x, layout.grow_y);
}

}  // namespace

void draw_centered(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                   int cx, int cy) {
  // The pointer is held in a variable because the surface is needed twice, for its size and for
  // the blit.
  const std::shared_ptr<SDL_Surface> line = font.render(text, color);
  const Rect place = Rect::centered_at(cx, cy, line->w, line->h);
  blit_at(screen, line.get(), place.x, place.y);
}

// The screen and the language manager are kept as plain pointers and are not freed here, so both
// must outlive the renderer. Inside the initializers `metrics` names the parameter, not the
// member.
UIRenderer::UIRenderer(SDL_Surface* screen, const LanguageManager& language_manager,
                       const ScreenMetrics& metrics)
    : screen(screen),
      lang(&language_manager),
      metrics(metrics),
      font_large(load_ui_font(metrics.FONT_SIZE_LARGE)),
      font_medium(load_ui_font(metrics.FONT_SIZE_MEDIUM)),
      font_small(load_ui_font(metrics.FONT_SIZE_SMALL)) {}

void UIRenderer::set_metrics(const ScreenMetrics& new_metrics) {
  // The sizes are read from `new_metrics` because the member still holds the old ones until the
  // last line.
  font_large = load_ui_font(new_metrics.FONT_SIZE_LARGE);
  font_medium = load_ui_font(new_metrics.FONT_SIZE_MEDIUM);
  font_small = load_ui_font(new_metrics.FONT_SIZE_SMALL);
  metrics = new_metrics;
}

void UIRenderer::draw_menu() {
  const int cx = metrics.SCREEN_WIDTH / 2;
  const int h = metrics.SCREEN_HEIGHT;
  const MenuLayout& layout = MENU_LAYOUT;
  // The title, subtitle and today's line are measured from the top, the start line and controls
  // from the bottom; the buttons fill the space between.
  draw_centered(screen, font_large, lang->get_title(), palette->BLACK, cx, layout.title_y);
  draw_centered(screen, font_medium, lang->get_subtitle(), palette->DARK_GRAY, cx,
                layout.subtitle_y);
  draw_centered(screen, font_medium,
                menu_start_line.empty() ? lang->get_text("press_space") : menu_start_line,
                palette->BLACK, cx, h - layout.start_dy);
  draw_centered(screen, font_small, lang->get_text("controls"), palette->DARK_GRAY, cx,
                h - layout.controls_dy);
  // The rectangles come from menu_buttons, so anything that tests presses against the same
  // function with the same arguments agrees with what is drawn.
  for (const MenuButtonPlace& button :
       menu_buttons(metrics, font_small, *lang, menu_continue_label, !menu_player_line.empty())) {
    // A radius of half the height rounds the ends of the button into half circles.
    draw_fill_rounded_rect(screen, button.rect, palette->WHITE, button.rect.height / 2);
    draw_rounded_outline(screen, button.rect, palette->PANEL_BORDER, button.rect.height / 2,
                         layout.button_border);
    draw_centered(screen, font_small, button.text, palette->BLACK, button.rect.centerx(),
                  button.rect.centery());
  }
  // Whose game it is leads today's line, so that both are read as one.
  std::string today = menu_player_line;
  // The separator is put in only when both parts exist: a player line alone, or today's line
  // alone, shows without it.
  if (!menu_today_line.empty()) {
    today += (today.empty() ? "" : " · ") + menu_today_line;
  }
  if (!today.empty()) {
    draw_centered(screen, font_small, today, palette->HEADER, cx, layout.today_y);
  }
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::string& center_line,
                              const std::vector<std::string>& right_lines) {
  const TopBarLayout& layout = TOP_BAR_LAYOUT;
  // Lines a font's line size apart never touch; where they need more room than the bar gives
  // below the usual top, they stand centred in it, and the bar grows to hold them.
  const int step = std::max(layout.line_step, font_small.line_size());
  // The longer column sets the height for both, so left and right lines of the same index share a
  // row.
  const int rows = static_cast<int>(std::max(left_lines.size(), right_lines.size()));
  const Rect bar{layout.x, layout.y, metrics.SCREEN_WIDTH - 2 * layout.x,
                 std::max(layout.height, rows * step)};
  draw_fill_rounded_rect(screen, bar, palette->WHITE, layout.radius);
  draw_rounded_outline(screen, bar, palette->PANEL_BORDER, layout.radius, layout.border);
  // With three rows of step 30 in a bar 80 high, the bar grows to 90 and the rows start at its top
  // edge, (90 - 90) / 2 = 0. With one row the centred place is 25 down, and the usual line_top
  // wins if it is higher.
  const int top = std::min(layout.line_top, bar.y + (bar.height - rows * step) / 2);
  int y = top;
  for (const std::string& line : left_lines) {
    draw_topleft(screen, font_small, line, palette->BLACK, layout.text_x, y);
    y += step;
  }
  if (!center_line.empty()) {
    draw_centered(screen, font_medium, center_line, palette->HEADER, metrics.SCREEN_WIDTH / 2,
                  layout.center_y);
  }
  // The right column starts again from the same top as the left one.
  y = top;
  for (const std::string& line : right_lines) {
    draw_topright(screen, font_small, line, palette->BLACK, metrics.SCREEN_WIDTH - layout.text_x,
                  y);
    y += step;
  }
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
  const std::shared_ptr<SDL_Surface> line = font_medium.render(text, color);
  const FeedbackLayout& layout = FEEDBACK_LAYOUT;
  // The box is computed from the rendered width, so the line has to be rendered before anything is
  // drawn.
  const Rect box = feedback_box(metrics, font_medium, line->w);
  draw_fill_rounded_rect(screen, box, palette->WHITE, layout.radius);
  draw_rounded_outline(screen, box, color, layout.radius, layout.border);
  // The text starts half the growth in from the box's corner, which leaves the same margin on
  // either side.
  blit_at(screen, line.get(), box.x + layout.grow_x / 2, box.y + layout.grow_y / 2);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines,
                                     bool /*is_last_level*/) {
  draw_summary(*this, LEVEL_SUMMARY_LAYOUT, "complete", summary_lines, "next_level");
  // The way out, which the Escape key gives but no line named.
  draw_centered(screen, font_small, lang->get_text("level_leave"), palette->DARK_GRAY,
                metrics.SCREEN_WIDTH / 2, metrics.SCREEN_HEIGHT / 2 + LEVEL_SUMMARY_LEAVE_DY);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
  draw_summary(*this, GAME_SUMMARY_LAYOUT, "all_complete", summary_lines, "menu");
}

void UIRenderer::draw_license(int scroll_offset) {
  const int w = metrics.SCREEN_WIDTH;
  const int h = metrics.SCREEN_HEIGHT;
  const GuideLayout& layout = GUIDE_LAYOUT;
  draw_centered(screen, font_large, lang->get_text("license_title"), palette->BLACK, w / 2,
                layout.title_y);
  // One line of the small font per line and per unit of scroll, so no line runs into the next.
  // Wide arithmetic: the offset has no upper bound.
  const std::vector<std::string> lines = split_guide_lines(lang->get_guide_text());
  const long long step = font_small.line_size();
  // Scrolling moves the first line up: at offset 3 with a line size of 20 the text starts 60
  // pixels above text_top.
  long long y = layout.text_top - static_cast<long long>(scroll_offset) * step;
  for (const std::string& line : lines) {
    // Only lines that fit whole between the window's edges are drawn. The test also bounds y, so
    // the cast to int below cannot lose anything.
    if (layout.window_top <= y && y + step <= h - layout.window_bottom_dy) {
      // An empty line is drawn as a single space, so render is not handed an empty string.
      draw_topleft(screen, font_small, line.empty() ? std::string(" ") : line, palette->BLACK,
                   layout.text_x, static_cast<int>(y));
    }
    y += step;
  }
  draw_centered(screen, font_small, lang->get_text("press_esc"), palette->DARK_GRAY, w / 2,
                h - layout.hint_dy);
  // The offset is not clamped here; a caller that scrolls should stop at this same value.
  const int last = guide_last_offset(metrics, font_small, static_cast<int>(lines.size()));
  const int mark_x = w - layout.mark_dx;
  const int half = layout.mark_half;
  // An upward arrowhead beside the title. Since y grows downwards, a half of 8 runs from 4 below
  // the title's centre to a tip 4 above it and back down.
  if (scroll_offset > 0 && !lines.empty()) {
    const int cy = layout.title_y;
    draw_line_aa(screen, mark_x - half, cy + half / 2, mark_x, cy - half / 2, layout.mark_width,
                 palette->DARK_GRAY);
    draw_line_aa(screen, mark_x, cy - half / 2, mark_x + half, cy + half / 2, layout.mark_width,
                 palette->DARK_GRAY);
  }
  // The same arrowhead turned over, at the height of the hint; it disappears once the last line is
  // in view.
  if (scroll_offset < last) {
    const int cy = h - layout.hint_dy;
    draw_line_aa(screen, mark_x - half, cy - half / 2, mark_x, cy + half / 2, layout.mark_width,
                 palette->DARK_GRAY);
    draw_line_aa(screen, mark_x, cy + half / 2, mark_x + half, cy - half / 2, layout.mark_width,
                 palette->DARK_GRAY);
  }
}

void UIRenderer::draw_notice(const std::string& text) {
  // Plain text colour: the green of the palette says that something went well.
  draw_centered(screen, font_small, text, palette->BLACK, metrics.SCREEN_WIDTH / 2,
                metrics.SCREEN_HEIGHT - NOTICE_LAYOUT.center_dy);
}

int guide_page_lines(const ScreenMetrics& metrics, const Font& font) {
  const GuideLayout& layout = GUIDE_LAYOUT;
  // The room is measured from where the first line stands at offset 0 down to the window's lower
  // edge.
  const int room = metrics.SCREEN_HEIGHT - layout.window_bottom_dy - layout.text_top;
  // A room of 500 with a line size of 24 gives 20 lines. The inner max prevents a division by
  // zero, the outer one keeps a page at one line even when the room is too small or negative.
  return std::max(1, room / std::max(1, font.line_size()));
}

int guide_last_offset(const ScreenMetrics& metrics, const Font& font, int line_count) {
  // 50 lines with 20 to a page give 30; 15 lines give 0 rather than a negative offset.
  return std::max(0, line_count - guide_page_lines(metrics, font));
}

std::vector<MenuButtonPlace> menu_buttons(const ScreenMetrics& metrics, const Font& font,
                                          const LanguageManager& lang,
                                          const std::string& continue_label, bool switch_shown) {
  const MenuLayout& layout = MENU_LAYOUT;
  std::vector<MenuButtonPlace> shown;
  // Runs parallel to `shown`: both grow together, so an index means the same button in each.
  std::vector<int> rows;  // of the buttons shown, in order
  for (const MenuButton& button : MENU_BUTTONS) {
    // Starting again from level 1 is a button of its own only beside the way to continue.
    const bool continues = button.key == SDLK_c;
    if (button.key == SDLK_p && !switch_shown) {
      continue;
    }
    // Continue and the new-game button depend on the label; the others pass whatever it holds.
    if ((!continues && button.key != SDLK_n) || !continue_label.empty()) {
      shown.push_back(
          {{}, continues ? continue_label : lang.get_text(button.text_key), button.key});
      rows.push_back(button.row);
    }
  }
  const int height = font.text_height() + 2 * layout.button_pad_y;
  // Distinct rows are counted among the shown buttons only, so a row whose buttons are all left
  // out takes no height.
  const int row_count = static_cast<int>(std::set<int>(rows.begin(), rows.end()).size());
  // Three rows of height 40 with gaps of 10 make 140. The max keeps the gap count from going
  // negative when nothing is shown.
  const int column = row_count * height + std::max(0, row_count - 1) * layout.button_gap;
  const int middle = (layout.today_y + metrics.SCREEN_HEIGHT - layout.start_dy) / 2;
  int y = middle - column / 2;
  // Each round handles one row: the first inner loop measures it, the second places it and moves
  // `first` on to the next row. Buttons of one row must stand next to each other in MENU_BUTTONS,
  // or they would be laid out as separate rows.
  for (std::size_t first = 0; first < shown.size();) {
    std::size_t end = first;
    // Starting one gap below zero cancels the gap added after the last button: widths 100 and 80
    // with a gap of 20 give -20 + 120 + 100 = 200.
    int width = -layout.button_gap_x;
    for (; end < shown.size() && rows[end] == rows[first]; ++end) {
      shown[end].rect = {0, y, font.text_width(shown[end].text) + 2 * layout.button_pad_x, height};
      width += shown[end].rect.width + layout.button_gap_x;
    }
    // On a screen 800 wide that row starts at 300, and its second button at 420.
    int x = metrics.SCREEN_WIDTH / 2 - width / 2;
    for (; first < end; ++first) {
      shown[first].rect.x = x;
      x += shown[first].rect.width + layout.button_gap_x;
    }
    y += height + layout.button_gap;
  }
  return shown;
}

// Cuts at each break and keeps empty lines between two breaks: "a\n\nb" gives "a", "" and "b".
// Empty text gives no lines at all.
std::vector<std::string> split_guide_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view rest(text);
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < rest.size();) {
    // Reading whole characters matters because a break's value can occur as a byte inside another
    // one: "Å" ends in the byte 0x85 but is no break. Bytes that do not decode stay in the line as
    // they are.
    const Utf8Char ch = decode_utf8(rest, pos);
    const bool is_break = ch.valid && std::find(GUIDE_BREAKS.begin(), GUIDE_BREAKS.end(),
                                                ch.code_point) != GUIDE_BREAKS.end();
    if (!is_break) {
      pos += ch.length;
      continue;
    }
    lines.emplace_back(rest.substr(start, pos - start));
    pos += ch.length;
    // For "a\r\nb" the return ends the line "a" and the feed is stepped over here; otherwise it
    // would add an empty line.
    if (ch.code_point == 0x000D && pos < rest.size() && rest[pos] == '\n') {
      ++pos;
    }
    start = pos;
  }
  // Takes the text after the last break.
  if (start < rest.size()) {
    lines.emplace_back(rest.substr(start));
  }
  return lines;
}

}  // namespace ramondi
