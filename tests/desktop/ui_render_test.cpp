/*
 * Checks the drawn menu, status bar, feedback box, summaries and guide pixel by pixel. Several
 * tests draw one picture through UIRenderer on `screen`, build the same picture on `reference`
 * from fonts, shapes and fixed positions, and ask for no difference at all; probes of single
 * pixels and searches for ink then pin down edges and empty areas on their own. The parameterised
 * tests run at both sizes in SCREENS, each with fresh surfaces. Drawing adds to what a surface
 * already holds, so a test that compares several pictures in turn refills it with BG in between.
 */
#include "presentation/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "platform/platform_utils.h"
#include "presentation/draw.h"
#include "presentation/records_screen.h"
#include "presentation/settings_screen.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

constexpr Color BG = COLORS.BACKGROUND;

// The positions that the layout fixes for one screen size.
struct ScreenCase {
  // The y values are the centres of text lines, not their tops.
  int width, height;
  int menu_start_y, menu_controls_y;
  int level_title_y, level_first_y, level_hint_y;
  int game_title_y, game_first_y, game_hint_y;
  int feedback_y, guide_bottom_y;
};

// The menu, feedback and guide lines hang from the bottom edge, the summary lines from the middle.
// At 900 high the menu's start line is 900 - 170 = 730 and the level title 450 - 100 = 350; at 740
// high they are 570 and 270.
constexpr ScreenCase SCREENS[] = {
    {1440, 900, 730, 780, 350, 420, 560, 380, 440, 565, 848, 874},
    {1100, 740, 570, 620, 270, 340, 480, 300, 360, 485, 688, 714},
};

// GoogleTest finds this by its name and the parameter's namespace, and prints the size in a
// failure instead of the struct's raw bytes.
void PrintTo(const ScreenCase& s, std::ostream* out) {
  *out << s.width << " x " << s.height;
}

void put_centered(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                  int cx, int cy) {
  const std::shared_ptr<SDL_Surface> line = font.render(text, color);
  blit_at(screen, line.get(), cx - line->w / 2, cy - line->h / 2);
}

// The box that a centred line takes up, measured from the font without rendering the line.
Rect centered_box(const Font& font, const std::string& text, int cx, int cy) {
  return Rect::centered_at(cx, cy, font.text_width(text), font.text_height());
}

class UiRender : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // Members are initialised from the top down: `s` must precede `cx` and the surfaces, and
  // `screen` and `lang` must precede `ui`, which is built from them.
  const ScreenCase& s = GetParam();
  const int cx = s.width / 2;
  LanguageManager lang;
  SurfacePtr screen = make_surface(s.width, s.height, BG);
  SurfacePtr reference = make_surface(s.width, s.height, BG);
  UIRenderer ui{screen.get(), lang, make_screen_metrics(s.width, s.height)};

  void expect_as_reference() {
    // The message reads `difference` without a check because GoogleTest evaluates it only when the
    // comparison has failed, and then there is a value.
    const auto difference = first_difference(screen.get(), reference.get());
    EXPECT_EQ(difference, std::nullopt)
        << "first difference at " << difference->first << ", " << difference->second;
  }
  // Ink near the anchor, where a centred line must show some.
  void expect_ink_at(int x, int y) {
    EXPECT_TRUE(has_ink(screen.get(), {x - 60, y - 8, 120, 16}, BG)) << x << ", " << y;
  }
};

// Text height stands in for the font size here. The last two comparisons are strict, so two sizes
// that fell together would fail even if each matched its metric.
TEST_P(UiRender, OpensTheThreeFontsAtTheMetricSizes) {
  const ScreenMetrics m = make_screen_metrics(s.width, s.height);
  EXPECT_EQ(ui.font_large.text_height(), load_ui_font(m.FONT_SIZE_LARGE).text_height());
  EXPECT_EQ(ui.font_medium.text_height(), load_ui_font(m.FONT_SIZE_MEDIUM).text_height());
  EXPECT_EQ(ui.font_small.text_height(), load_ui_font(m.FONT_SIZE_SMALL).text_height());
  EXPECT_GT(ui.font_large.text_height(), ui.font_medium.text_height());
  EXPECT_GT(ui.font_medium.text_height(), ui.font_small.text_height());
}

TEST_P(UiRender, MenuLinesAtTheirCentres) {
  ui.draw_menu();
  put_centered(reference.get(), ui.font_large, "라몬디", COLORS.BLACK, cx, 120);
  put_centered(reference.get(), ui.font_medium, "있었던 일의 차례를 떠올려 보세요.",
               COLORS.DARK_GRAY, cx, 190);
  put_centered(reference.get(), ui.font_medium, lang.get_text("press_space"), COLORS.BLACK, cx,
               s.menu_start_y);
  put_centered(reference.get(), ui.font_small, lang.get_text("controls"), COLORS.DARK_GRAY, cx,
               s.menu_controls_y);
  // The buttons, the menu's additions, are checked on their own below.
  std::vector<Rect> buttons;
  // The places come from menu_buttons, the function under test in the next case, so this
  // comparison covers how the buttons are drawn and not whether they stand in the right place.
  for (const MenuButtonPlace& button : menu_buttons(ui.metrics, ui.font_small, lang, "")) {
    draw_fill_rounded_rect(reference.get(), button.rect, COLORS.WHITE, button.rect.height / 2);
    draw_rounded_outline(reference.get(), button.rect, COLORS.PANEL_BORDER, button.rect.height / 2,
                         3);
    put_centered(reference.get(), ui.font_small, button.text, COLORS.BLACK, button.rect.centerx(),
                 button.rect.centery());
    buttons.push_back(button.rect);
  }
  expect_as_reference();
  for (int y : {120, 190, s.menu_start_y, s.menu_controls_y}) {
    expect_ink_at(cx, y);
  }
  // The band from y 260 to the first button is empty because this test sets no line for today; the
  // next check covers the band from the last button to 40 pixels above the start line.
  EXPECT_FALSE(has_ink(screen.get(), {0, 260, s.width, buttons.front().y - 260}, BG));
  EXPECT_FALSE(has_ink(
      screen.get(),
      {0, buttons.back().bottom(), s.width, s.menu_start_y - 40 - buttons.back().bottom()}, BG));
  EXPECT_FALSE(has_ink(screen.get(), {0, s.menu_controls_y + 30, s.width, 60}, BG))
      << "the guide's line is a button now, no longer under the controls line";
  EXPECT_FALSE(has_ink(screen.get(), {0, 0, 100, s.height}, BG));
}

// The menu's buttons, with a level to continue from and without: where a finger finds them,
// top down, clear of today's line and the start line.
TEST_P(UiRender, TheMenuButtonsStandBetweenTodaysLineAndTheStartLine) {
  // An empty label gives three buttons: the guide alone, then records and settings in one row. A
  // label puts continuing and starting again in a row of their own above them, which makes five.
  for (const std::string& label : {std::string(), std::string("C: 이어서 하기 (12단계부터)")}) {
    const std::vector<MenuButtonPlace> buttons =
        menu_buttons(ui.metrics, ui.font_small, lang, label);
    std::vector<std::string> texts;
    for (const MenuButtonPlace& button : buttons) {
      texts.push_back(button.text);
    }
    std::vector<std::string> expected{"I: 게임 안내", "R: 기록 보기", "S: 설정"};
    if (!label.empty()) {
      expected.insert(expected.begin(), {label, "N: 1단계부터 새로 하기"});
    }
    // Must stop the test on a mismatch, since the lines below index the list from both ends and
    // take buttons[1] as the new game's button whenever there is a label.
    ASSERT_EQ(texts, expected);
    ui.menu_continue_label = label;
    // The second round has more buttons and would otherwise be drawn over the first.
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, BG.r, BG.g, BG.b));
    ui.draw_menu();
    // The records and settings buttons share the last row, side by side about the middle.
    const MenuButtonPlace& records = buttons[buttons.size() - 2];
    const MenuButtonPlace& settings = buttons.back();
    EXPECT_EQ(records.rect.y, settings.rect.y);
    EXPECT_GT(settings.rect.x, records.rect.right());
    // The middle of the pair, from the left edge of one to the right edge of the other, may be off
    // by one pixel because of whole-number halving.
    EXPECT_LE(std::abs((records.rect.x + settings.rect.right()) / 2 - cx), 1);
    // Continuing and starting again share the first row the same way.
    const MenuButtonPlace* new_game = label.empty() ? nullptr : &buttons[1];
    if (new_game) {
      EXPECT_EQ(buttons[0].rect.y, new_game->rect.y);
      EXPECT_GT(new_game->rect.x, buttons[0].rect.right());
      EXPECT_LE(std::abs((buttons[0].rect.x + new_game->rect.right()) / 2 - cx), 1);
    }
    // The lower edge of the row above. It starts at the bottom of today's line, which is centred
    // on 270, and moves down with each button.
    int above = 270 + ui.font_small.text_height() / 2;
    for (const MenuButtonPlace& button : buttons) {
      // Compares addresses, which works because `button` is a reference into the same vector that
      // `settings` and `new_game` point into. The second button of a row shares its y with the
      // first, so it cannot lie below it.
      const bool second_in_row = &button == &settings || &button == new_game;
      if (!second_in_row) {
        EXPECT_GT(button.rect.y, above) << button.text;
      }
      EXPECT_GE(button.rect.height, 44) << button.text << ": a finger's size";
      // Leaves only a button that has its row to itself, the guide's, to be centred on the screen.
      if (&button != &records && !second_in_row && !(new_game && &button == &buttons[0])) {
        EXPECT_EQ(button.rect.centerx(), cx) << button.text;
      }
      // One row below the top edge still lies within the outline, which is three pixels thick.
      EXPECT_EQ(pixel(screen.get(), button.rect.centerx(), button.rect.y + 1), COLORS.PANEL_BORDER);
      EXPECT_TRUE(has_ink(screen.get(), button.rect.inflate(-20, -12), COLORS.WHITE)) << "its text";
      above = button.rect.bottom();
    }
    // After the loop `above` is the bottom of the last row, which must end before the upper edge
    // of the start line's text.
    EXPECT_LT(above, s.menu_start_y - ui.font_medium.text_height() / 2);
    EXPECT_GT(records.rect.x, 0);
    EXPECT_LT(settings.rect.right(), s.width);
  }
}

TEST_P(UiRender, StatusBarOutlineAndFill) {
  ui.draw_top_bar({});
  // One past the bar's last column: at 1440 wide this is 1420, so column 1419 is the last of the
  // outline and 1420 is background again.
  const int right = s.width - 20;
  const int mid = 16 + 48;
  // The bar covers rows 16 to 111 with an outline two pixels thick. Its corner radius is 18, so
  // the straight edges begin at x 20 + 18 = 38 and y 16 + 18 = 34, while the corner pixel at 20,
  // 16 is cut away and shows the background.
  const struct {
    int x, y;
    Color expected;
  } probes[] = {
      {19, mid, BG},
      {20, mid, COLORS.PANEL_BORDER},
      {21, mid, COLORS.PANEL_BORDER},
      {22, mid, COLORS.WHITE},
      {right - 3, mid, COLORS.WHITE},
      {right - 2, mid, COLORS.PANEL_BORDER},
      {right - 1, mid, COLORS.PANEL_BORDER},
      {right, mid, BG},
      {cx, 15, BG},
      {cx, 16, COLORS.PANEL_BORDER},
      {cx, 17, COLORS.PANEL_BORDER},
      {cx, 18, COLORS.WHITE},
      {cx, 109, COLORS.WHITE},
      {cx, 110, COLORS.PANEL_BORDER},
      {cx, 111, COLORS.PANEL_BORDER},
      {cx, 112, BG},
      {20, 16, BG},
      {right - 1, 111, BG},
      {38, 16, COLORS.PANEL_BORDER},
      {20, 34, COLORS.PANEL_BORDER},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(pixel(screen.get(), probe.x, probe.y), probe.expected) << probe.x << ", " << probe.y;
  }
  // Counts the blended pixels in the 18 by 18 square of the upper left corner; an arc with hard
  // edges would hold only the plain colours.
  int smooth = 0;
  for (int y = 16; y < 34; ++y) {
    for (int x = 20; x < 38; ++x) {
      smooth += is_between(pixel(screen.get(), x, y), COLORS.PANEL_BORDER, BG) ? 1 : 0;
    }
  }
  EXPECT_GT(smooth, 5) << "the bar's corner is not antialiased";
}

TEST_P(UiRender, StatusBarLines) {
  const Rect bar{20, 16, s.width - 40, 96};
  draw_fill_rounded_rect(reference.get(), bar, COLORS.WHITE, 18);
  draw_rounded_outline(reference.get(), bar, COLORS.PANEL_BORDER, 18, 2);
  // Keeps the empty bar, because `reference` is wiped and reused for the full bar further down.
  SurfacePtr bar_only = make_surface(s.width, s.height, BG);
  SDL_BlitSurface(reference.get(), nullptr, bar_only.get(), nullptr);

  // An empty centre line or right list, or none at all, leaves the bar alone.
  ui.draw_top_bar({}, "", {});
  EXPECT_EQ(first_difference(screen.get(), bar_only.get()), std::nullopt);
  // Wiped so that the second call has to draw the bar itself and cannot pass on what the first one
  // left.
  SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, BG.r, BG.g, BG.b));
  ui.draw_top_bar({});
  EXPECT_EQ(first_difference(screen.get(), bar_only.get()), std::nullopt);

  SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, BG.r, BG.g, BG.b));
  ui.draw_top_bar({"단계 3", "문항 2 / 4"}, "알맞은 것을 골라 주세요.", {"점수 1", "둘째"});
  // Two lines a line size apart, centred in the bar where they would not fit below 30, in a bar
  // grown to hold them.
  const int step = std::max(30, ui.font_small.line_size());
  const int height = std::max(96, 2 * step);
  const int top = std::min(30, 16 + (height - 2 * step) / 2);
  SDL_FillRect(reference.get(), nullptr, SDL_MapRGB(reference->format, BG.r, BG.g, BG.b));
  draw_fill_rounded_rect(reference.get(), {20, 16, s.width - 40, height}, COLORS.WHITE, 18);
  draw_rounded_outline(reference.get(), {20, 16, s.width - 40, height}, COLORS.PANEL_BORDER, 18, 2);
  blit_at(reference.get(), ui.font_small.render("단계 3", COLORS.BLACK).get(), 40, top);
  blit_at(reference.get(), ui.font_small.render("문항 2 / 4", COLORS.BLACK).get(), 40, top + step);
  put_centered(reference.get(), ui.font_medium, "알맞은 것을 골라 주세요.", COLORS.HEADER, cx, 54);
  // The right-hand lines end at a common edge, 40 pixels from the screen's side, so each start
  // depends on the width of its own text.
  for (const auto& [text, y] : {std::pair{"점수 1", top}, std::pair{"둘째", top + step}}) {
    const std::shared_ptr<SDL_Surface> line = ui.font_small.render(text, COLORS.BLACK);
    blit_at(reference.get(), line.get(), s.width - 40 - line->w, y);
  }
  expect_as_reference();
  EXPECT_TRUE(has_color(screen.get(), {cx - 150, 30, 300, 50}, COLORS.HEADER));
  // The strip between the outline, which ends at x 22, and the text margin at 40 must stay white.
  // The next line checks the same strip on the right, and the last one that the text does reach
  // its margin there.
  EXPECT_FALSE(has_ink(screen.get(), {22, 34, 18, 60}, COLORS.WHITE));
  EXPECT_FALSE(has_ink(screen.get(), {s.width - 40, 34, 18, 60}, COLORS.WHITE));
  EXPECT_TRUE(has_ink(screen.get(), {s.width - 60, 30, 20, 60}, COLORS.WHITE));
}

// inflate() adds its amounts in total, half on each side, so the 400 by 60 text becomes 436 by 80,
// starting at 720 - 200 - 18 = 502 and 848 - 30 - 10 = 808.
TEST_P(UiRender, FeedbackBoxAroundTheText) {
  // The worked example: a 400 × 60 text on the large screen.
  EXPECT_EQ(Rect::centered_at(720, 848, 400, 60).inflate(36, 20), (Rect{502, 808, 436, 80}));
  for (const auto& [text, color] :
       {std::pair{"맞았습니다.", COLORS.SUCCESS},
        std::pair{"일이 있었던 차례를 다시 떠올려 보세요.", COLORS.ERROR}}) {
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, BG.r, BG.g, BG.b));
    ui.draw_feedback(text, color);
    const Rect text_rect = centered_box(ui.font_medium, text, cx, s.feedback_y);
    const Rect box = text_rect.inflate(36, 20);
    const int mid = box.centery();
    // The outline is three pixels thick: offsets 0 to 2 from the left or top edge carry the colour
    // and offset 3 is white. right() and bottom() lie one past the box, so the last coloured
    // column is right() - 1.
    EXPECT_EQ(pixel(screen.get(), box.x - 1, mid), BG) << text;
    EXPECT_EQ(pixel(screen.get(), box.x, mid), color) << text;
    EXPECT_EQ(pixel(screen.get(), box.x + 2, mid), color) << text;
    EXPECT_EQ(pixel(screen.get(), box.x + 3, mid), COLORS.WHITE) << text;
    EXPECT_EQ(pixel(screen.get(), box.right() - 1, mid), color) << text;
    EXPECT_EQ(pixel(screen.get(), box.right(), mid), BG) << text;
    EXPECT_EQ(pixel(screen.get(), cx, box.y - 1), BG) << text;
    EXPECT_EQ(pixel(screen.get(), cx, box.y + 2), color) << text;
    EXPECT_EQ(pixel(screen.get(), cx, box.y + 3), COLORS.WHITE) << text;
    EXPECT_EQ(pixel(screen.get(), cx, box.bottom() - 3), color) << text;
    EXPECT_EQ(pixel(screen.get(), cx, box.bottom()), BG) << text;
    // The corner pixel belongs to the rectangle but is cut off by the rounding.
    EXPECT_EQ(pixel(screen.get(), box.x, box.y), BG) << text;
    EXPECT_TRUE(has_color(screen.get(), text_rect, color)) << text;
    EXPECT_FALSE(has_ink(screen.get(), {0, 0, s.width, box.y}, BG)) << text;
  }
}

TEST_P(UiRender, LevelSummary) {
  // Two lines, the score and how far the game has come, a line of the medium font apart.
  ui.draw_level_complete({"맞은 문항 3 / 4", "1 / 20 단계"}, false);
  // White at alpha 215 of 255 over the background: a channel of 0 would become 215, and a light
  // one moves only slightly towards 255. The checks below allow one step for the rounding of the
  // blend.
  const Color veiled{static_cast<Uint8>(blended(255, BG.r, 215)),
                     static_cast<Uint8>(blended(255, BG.g, 215)),
                     static_cast<Uint8>(blended(255, BG.b, 215))};
  const Color corner = pixel(screen.get(), 5, 5);
  EXPECT_NEAR(corner.r, veiled.r, 1);
  EXPECT_NEAR(corner.g, veiled.g, 1);
  EXPECT_NEAR(corner.b, veiled.b, 1);

  // The veil goes down first; laid over the text it would fade the lines as well.
  draw_white_veil(reference.get(), 215, s.width, s.height);
  const int cy = s.height / 2;
  put_centered(reference.get(), ui.font_large, "단계를 마쳤습니다.", COLORS.SUCCESS, cx, cy - 100);
  put_centered(reference.get(), ui.font_medium, "맞은 문항 3 / 4", COLORS.BLACK, cx,
               s.level_first_y);
  put_centered(reference.get(), ui.font_medium, "1 / 20 단계", COLORS.BLACK, cx,
               s.level_first_y + 64);
  put_centered(reference.get(), ui.font_small, lang.get_text("next_level"), COLORS.DARK_GRAY, cx,
               s.level_hint_y);
  put_centered(reference.get(), ui.font_small, "ESC: 처음 화면으로", COLORS.DARK_GRAY, cx,
               cy + 160);
  expect_as_reference();
  for (int y : {s.level_title_y, s.level_first_y, s.level_first_y + 64, s.level_hint_y}) {
    expect_ink_at(cx, y);
  }
  EXPECT_TRUE(has_color(screen.get(), {cx - 200, s.level_title_y - 20, 400, 40}, COLORS.SUCCESS));
  // Empty areas are compared with the veiled corner and not with BG, since the veil has changed
  // the ground colour everywhere in the layout.
  EXPECT_FALSE(has_ink(screen.get(), {0, 0, s.width, s.level_title_y - 60}, corner));
  EXPECT_FALSE(has_ink(screen.get(), {0, s.level_hint_y + 20, s.width, 10}, corner))
      << "the way out stands apart from the hint";
  EXPECT_FALSE(has_ink(screen.get(), {0, cy + 160 + 30, s.width, 100}, corner));
}

TEST_P(UiRender, GameSummary) {
  ui.draw_game_complete({"전체 점수 70 / 80"});
  draw_white_veil(reference.get(), 225, s.width, s.height);
  const int cy = s.height / 2;
  put_centered(reference.get(), ui.font_large, "모든 단계를 마쳤습니다.", COLORS.SUCCESS, cx,
               cy - 70);
  put_centered(reference.get(), ui.font_medium, "전체 점수 70 / 80", COLORS.BLACK, cx,
               s.game_first_y);
  put_centered(reference.get(), ui.font_small, lang.get_text("menu"), COLORS.DARK_GRAY, cx,
               s.game_hint_y);
  expect_as_reference();
  for (int y : {s.game_title_y, s.game_first_y, s.game_hint_y}) {
    expect_ink_at(cx, y);
  }
  const int gap_top = s.game_first_y + ui.font_medium.text_height() / 2;
  const int gap_bottom = s.game_hint_y - ui.font_small.text_height() / 2;
  EXPECT_FALSE(has_ink(screen.get(), {0, gap_top, s.width, gap_bottom - gap_top},
                       pixel(screen.get(), 5, 5)));
}

// On a dark frame the two veils differ clearly.
TEST_P(UiRender, SummaryVeilAlphas) {
  // A light ground would hide a mix-up: a channel 10 below white ends about 1.6 below it under
  // alpha 215 and 1.2 under 225. From 0 the results are 215 and 225, far outside the tolerance of
  // one.
  for (const auto& [level, alpha] : {std::pair{true, 215}, std::pair{false, 225}}) {
    SDL_FillRect(screen.get(), nullptr,
                 SDL_MapRGB(screen->format, COLORS.BLACK.r, COLORS.BLACK.g, COLORS.BLACK.b));
    if (level) {
      ui.draw_level_complete({}, false);
    } else {
      ui.draw_game_complete({});
    }
    // The far corner is the layout's last pixel, so a veil that is one row or column short fails
    // there.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{s.width - 1, s.height - 1}}) {
      const Color got = pixel(screen.get(), x, y);
      EXPECT_NEAR(got.r, blended(255, COLORS.BLACK.r, alpha), 1) << alpha;
      EXPECT_NEAR(got.g, blended(255, COLORS.BLACK.g, alpha), 1) << alpha;
      EXPECT_NEAR(got.b, blended(255, COLORS.BLACK.b, alpha), 1) << alpha;
    }
  }
}

TEST_P(UiRender, GuideLinesInTheirWindow) {
  const std::vector<std::string> lines = split_guide_lines(lang.get_guide_text());
  // The license text's 16 lines, then the 11 that name the keys.
  ASSERT_EQ(lines.size(), 27u);
  ASSERT_TRUE(lines[1].empty());
  const int step = ui.font_small.line_size();
  const int line_h = ui.font_small.text_height();
  const int title_left = cx - ui.font_large.text_width("게임 안내") / 2;
  // The lines that fit the window at offset 0, each wholly above its bottom.
  const int fitting = std::min<int>(27, (s.height - 60 - 110) / step);
  // The last offset at which the window is still full. At 900 high the window is 840 - 110 = 730;
  // with a line size of 40 it holds 18 whole lines, so the last offset is 27 - 18 = 9.
  const int last = guide_last_offset(ui.metrics, ui.font_small, 27);
  EXPECT_EQ(last, 27 - fitting);
  // The start, a small scroll, and two offsets past the last line. draw_license takes the offset
  // as given and does not pull it back, so 27 and 28 leave the window empty.
  for (int offset : {0, 2, 27, 28}) {
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, BG.r, BG.g, BG.b));
    SDL_FillRect(reference.get(), nullptr, SDL_MapRGB(reference->format, BG.r, BG.g, BG.b));
    ui.draw_license(offset);
    put_centered(reference.get(), ui.font_large, "게임 안내", COLORS.BLACK, cx, 54);
    int drawn = 0;
    int last_top = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int top = 110 + step * (static_cast<int>(i) - offset);
      // A line counts only if it ends by 60 pixels above the bottom edge; its top may lie up to 30
      // pixels above the first line's usual place at 110, but no higher.
      if (80 <= top && top + step <= s.height - 60) {
        blit_at(reference.get(),
                ui.font_small.render(lines[i].empty() ? " " : lines[i], COLORS.BLACK).get(), 42,
                top);
        ++drawn;
        // Remembers the last line with text, because the search for black ink at the end of the
        // loop would find nothing on a blank one.
        last_top = lines[i].empty() ? last_top : top;
      }
    }
    put_centered(reference.get(), ui.font_small, lang.get_text("press_esc"), COLORS.DARK_GRAY, cx,
                 s.guide_bottom_y);
    // The marks: more above beside the title, more below beside the way back's line.
    const int mark_x = s.width - 56;
    // Each mark is two strokes that meet in a point, 28 wide and 14 high, centred 56 pixels from
    // the right edge. This one points up, the lower one down.
    if (offset > 0) {
      draw_line_aa(reference.get(), mark_x - 14, 54 + 7, mark_x, 54 - 7, 5, COLORS.DARK_GRAY);
      draw_line_aa(reference.get(), mark_x, 54 - 7, mark_x + 14, 54 + 7, 5, COLORS.DARK_GRAY);
    }
    const int below = s.guide_bottom_y;
    // From `last` onwards the final line is already in view or scrolled past, so nothing more lies
    // below and the mark goes away.
    if (offset < last) {
      draw_line_aa(reference.get(), mark_x - 14, below - 7, mark_x, below + 7, 5, COLORS.DARK_GRAY);
      draw_line_aa(reference.get(), mark_x, below + 7, mark_x + 14, below - 7, 5, COLORS.DARK_GRAY);
    }
    expect_as_reference();
    EXPECT_EQ(has_ink(screen.get(), {mark_x - 20, 54 - 12, 40, 24}, BG), offset > 0) << offset;
    EXPECT_EQ(has_ink(screen.get(), {mark_x - 20, below - 12, 40, 24}, BG), offset < last)
        << offset;
    switch (offset) {
      case 0:
        EXPECT_EQ(drawn, fitting);
        EXPECT_TRUE(has_color(screen.get(), {42, 110, 200, line_h}, COLORS.BLACK));
        break;
      case 2:
        // The first line lies above the window; what the second would show is blank.
        EXPECT_EQ(drawn, std::min(25, fitting));
        // The strip beside the title, from y 56 to 110, is where a line scrolled out at the top
        // would show if it were still drawn.
        EXPECT_FALSE(has_ink(screen.get(), {0, 56, title_left, 54}, BG));
        break;
      case 27:
        EXPECT_EQ(drawn, 0) << "110 - 27 lines lies above the window";
        break;
      default:
        EXPECT_EQ(drawn, 0);
        EXPECT_FALSE(has_ink(screen.get(), {0, 104, s.width, s.guide_bottom_y - 140}, BG));
        break;
    }
    if (drawn > 0) {
      EXPECT_TRUE(has_color(screen.get(), {42, last_top, 400, line_h}, COLORS.BLACK)) << offset;
    }
    expect_ink_at(cx, s.guide_bottom_y);
  }
}

// The rows that hold some ink of a rendered line.
std::pair<int, int> ink_rows(SDL_Surface* line) {
  // A line without ink keeps these starting values, so it returns first greater than last, which
  // callers can tell from a real range.
  int first = line->h;
  int last = -1;
  for (int y = 0; y < line->h; ++y) {
    for (int x = 0; x < line->w; ++x) {
      Uint8 alpha = 0;
      pixel(line, x, y, &alpha);
      if (alpha != 0) {
        first = std::min(first, y);
        last = y;
        // One inked pixel settles the row, so the rest of it is skipped.
        break;
      }
    }
  }
  return {first, last};
}

// "단계 N" over "문항 N / 4": apart by the font's line size, and both inside the bar's edge.
TEST_P(UiRender, StatusLinesStandApartInsideTheBar) {
  // The same sums as in StatusBarLines, here used to judge the ink itself and not to compare
  // pictures.
  const int step = std::max(30, ui.font_small.line_size());
  const int height = std::max(96, 2 * step);
  const int top = std::min(30, 16 + (height - 2 * step) / 2);
  const auto [first_top, first_bottom] =
      ink_rows(ui.font_small.render("단계 20", COLORS.BLACK).get());
  const auto [second_top, second_bottom] =
      ink_rows(ui.font_small.render("문항 4 / 4", COLORS.BLACK).get());
  // Both rows hold ink, so they must differ: equal rows would mean that the two lines share one.
  EXPECT_LT(top + first_bottom, top + step + second_top) << "the lines touch";
  EXPECT_GE(top + first_top, 16 + 2) << "inside the bar's outline";
  EXPECT_LT(top + step + second_bottom, 16 + height - 2) << "inside the bar's outline";
  // Holds up to a line size of 56, where the bar ends at 16 + 112 = 128.
  EXPECT_LT(16 + height, 130) << "above the question board";
  ui.draw_top_bar({"단계 20", "문항 4 / 4"}, "", {"점수 12"});
  EXPECT_TRUE(has_ink(screen.get(), {40, top + step + second_top, 200, 4}, COLORS.WHITE));
}

// Every guide line reads on its own: the ink of one ends above the ink of the next, whatever
// the scroll position.
TEST_P(UiRender, GuideLinesDoNotOverlap) {
  const std::vector<std::string> lines = split_guide_lines(lang.get_guide_text());
  const int step = ui.font_small.line_size();
  for (int offset : {0, 3, 9}) {
    // Below every real row, so the first visible line passes, and still -1 after the loop if no
    // line was visible.
    int previous_last_row = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int top = 110 + step * (static_cast<int>(i) - offset);
      // The same window rule as the drawing, so lines that are not on the screen are left out;
      // blank ones have no ink to compare.
      if (top < 80 || top + step > s.height - 60 || lines[i].empty()) {
        continue;
      }
      const auto [first, last] = ink_rows(ui.font_small.render(lines[i], COLORS.BLACK).get());
      ASSERT_LE(first, last) << lines[i];
      EXPECT_GT(top + first, previous_last_row) << "line " << i << " at offset " << offset;
      previous_last_row = top + last;
      // And the screen holds that ink where the line was drawn.
      SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, BG.r, BG.g, BG.b));
      // Drawn afresh for each line, and the search covers only the rows between that line's first
      // and last ink.
      ui.draw_license(offset);
      EXPECT_TRUE(has_ink(screen.get(), {42, top + first, s.width - 42, last - first + 1}, BG));
    }
    EXPECT_GE(previous_last_row, 0) << "some line was drawn at offset " << offset;
  }
}

// Names each run by its size, as in 1440x900, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(BothEnds, UiRender, ::testing::ValuesIn(SCREENS), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

// After a resize the window surface can be smaller (or larger) than the layout: everything is
// clipped to it, and the veils cover the layout only.
TEST(UiRenderClipping, LayoutLargerOrSmallerThanTheSurface) {
  LanguageManager lang;
  const ScreenMetrics large = make_screen_metrics(1440, 900);
  // Smaller than the layout, a single pixel, and larger. The renderer keeps the metrics of 1440 by
  // 900 throughout, so its positions often fall outside the surface.
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1, 1}, std::pair{1500, 950}}) {
    SurfacePtr screen = make_surface(w, h, BG);
    UIRenderer ui(screen.get(), lang, large);
    // The last offset times a line size of 40 is 40,000,000,000, beyond a 32-bit int, so it tries
    // the position sums as well as the clipping.
    for (int offset : {0, 3, 1000000000}) {
      ui.draw_menu();
      ui.draw_top_bar({"단계 1", "문항 1 / 4"}, "잘 보아 두세요.", {"점수 0"});
      ui.draw_feedback("맞았습니다.", COLORS.SUCCESS);
      ui.draw_level_complete({"a", "b", "c"}, false);
      ui.draw_game_complete({"전체 점수 0 / 80"});
      ui.draw_license(offset);
    }
    // Only the 1500 by 950 surface has room outside the layout; the pixel at 1460, 920 must be
    // untouched by the veils.
    if (w > 1440) {
      EXPECT_EQ(pixel(screen.get(), 1460, 920), BG);
    }
  }
}

TEST(SplitGuideLines, BreaksAndTheEnd) {
  // A break ends a line, so a final one adds no empty line after it. "\r\n" is one break but
  // "\n\r" is two. The unit separator, the tab and the wide space U+3000 do not break. A lone byte
  // 0x85 is not the UTF-8 form of U+0085, and a cut-off sequence stays in its line as it is.
  const struct {
    // Held as std::string so that a text can contain a zero byte, given with its length of 3; a
    // plain literal would end there. Some literals are split after a hex escape because a
    // following b, d, e or f would be read as another of its digits.
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\vb\fc\x1c"
       "d\x1d"
       "e\x1e"
       "f",
       {"a", "b", "c", "d", "e", "f"}},
      {"a\u0085b\u2028c\u2029d", {"a", "b", "c", "d"}},
      {"a\x1f"
       "b\tc\u3000d",
       {"a\x1f"
        "b\tc\u3000d"}},
      {"a\x85"
       "b\xe2\x80\n",
       {"a\x85"
        "b\xe2\x80"}},
      {std::string("a\0b", 3), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    // Printed through GoogleTest, which escapes the control characters, so that a failing case can
    // be told from the others.
    EXPECT_EQ(split_guide_lines(c.text), c.lines) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace ramondi::testing
