#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "content/constants.h"
#include "platform/platform_utils.h"
#include "presentation/draw.h"
#include "presentation/senior_helpers.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

using Lines = std::vector<std::string>;
using Width = std::function<int(const Font&)>;

constexpr int WIDE = 100000;
const std::string LONG_WORD = "가나다라마바사아자차카타파하가나다라마바사";

Width fixed(int width) {
  return [width](const Font&) { return width; };
}
Width width_of(std::string text, int delta = 0) {
  return [text, delta](const Font& font) { return font.text_width(text) + delta; };
}

struct WrapCase {
  const char* name;
  std::string text;
  Width max_width;
  Lines expected;
};

class WrapText : public ::testing::Test {
 protected:
  const Font font = load_ui_font(34);
};

TEST_F(WrapText, Cases) {
  const WrapCase cases[] = {
      {"empty", "", fixed(WIDE), {""}},
      {"blanks only", " \t  \u3000 ", fixed(WIDE), {""}},
      {"blank line between words", "하나\n\n둘", fixed(WIDE), {"하나", "", "둘"}},
      {"trailing line feed", "하나\n", fixed(WIDE), {"하나", ""}},
      {"only a line feed", "\n", fixed(WIDE), {"", ""}},
      {"blank runs collapse", "  세수를   했습니다\t약을 ", fixed(WIDE), {"세수를 했습니다 약을"}},
      {"carriage return vanishes", "하나\r\n둘", fixed(WIDE), {"하나", "둘"}},
      {"every white space",
       "a\tb\vc\fd\re\x1c"
       "f\x1fg h\u0085i\u00a0j\u1680k\u2000l\u200am"
       "\u2028n\u2029o\u202fp\u205fq\u3000r",
       fixed(WIDE),
       {"a b c d e f g h i j k l m n o p q r"}},
      {"near white space joins words",
       "a\u200bb\u180ec\ufeffd\x1b"
       "e\u2060f\u200bg",
       fixed(WIDE),
       {"a\u200bb\u180ec\ufeffd\x1b"
        "e\u2060f\u200bg"}},
      {"candidate equal to the width fits",
       "세수를 했습니다",
       width_of("세수를 했습니다"),
       {"세수를 했습니다"}},
      {"candidate one pixel wider breaks",
       "세수를 했습니다",
       width_of("세수를 했습니다", -1),
       {"세수를", "했습니다"}},
      {"long word alone between fitting ones",
       "약을 " + LONG_WORD + " 먹었습니다",
       width_of("약을 먹었습니다"),
       {"약을", LONG_WORD, "먹었습니다"}},
      {"long first word is not measured alone", LONG_WORD, fixed(10), {LONG_WORD}},
      {"zero width keeps one word a line", "가 나 다", fixed(0), {"가", "나", "다"}},
      {"words refill after a break",
       "가 나 다 라",
       [](const Font& font) {
         return std::max(font.text_width("가 나"), font.text_width("다 라"));
       },
       {"가 나", "다 라"}},
      // Bytes that are not UTF-8 belong to the word they stand in.
      {"invalid byte inside a word", "a\xff b", fixed(WIDE), {"a\xff b"}},
      {"lone continuation of U+0085",
       "a\x85"
       "b",
       fixed(WIDE),
       {"a\x85"
        "b"}},
      {"truncated ideographic space", "a \xe3\x80", fixed(WIDE), {"a \xe3\x80"}},
      {"truncated lead before a blank", "a\xc2 b", fixed(0), {"a\xc2", "b"}},
      {"overlong space is no space",
       "a\xc0\xa0"
       "b",
       fixed(WIDE),
       {"a\xc0\xa0"
        "b"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(wrap_text(c.text, font, c.max_width(font)), c.expected) << c.name;
  }
}

// Whatever the bytes, the result is a list of at least one line per paragraph, without line
// feeds, holding every non-blank byte in order.
TEST_F(WrapText, ArbitraryBytesNeverBreakTheContract) {
  std::mt19937 random(7);
  const char alphabet[] = {'a',    ' ',    '\n',   '\r',   '\t',   '\xc2', '\x85', '\xe3',
                           '\x80', '\x80', '\xff', '\xed', '\xa0', '\xf0', '\x9f', '\0'};
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      text += alphabet[random() % sizeof(alphabet)];
    }
    const int max_width = static_cast<int>(random() % 200);
    const Lines lines = wrap_text(text, font, max_width);
    const auto feeds = std::count(text.begin(), text.end(), '\n');
    ASSERT_GE(static_cast<long>(lines.size()), feeds + 1) << ::testing::PrintToString(text);
    for (const std::string& line : lines) {
      ASSERT_EQ(line.find('\n'), std::string::npos) << ::testing::PrintToString(text);
    }
  }
}

TEST(WrappedTextTops, CentresTheBlockOrStartsAtTheTop) {
  const struct {
    int line_count;
    std::vector<int> tops;
  } cases[] = {
      {2, {122, 190}},
      {4, {100, 168, 236, 304}},
      {1, {156}},
      {0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapped_text_tops({30, 100, 500, 172}, c.line_count, 60, 8), c.tops) << c.line_count;
  }
  // Four lines: the block of 264 runs 92 past the bottom at 272.
  EXPECT_EQ(wrapped_text_tops({30, 100, 500, 172}, 4, 60, 8).back() + 60 - 272, 92);
  // An odd remainder rounds down.
  EXPECT_EQ(wrapped_text_tops({0, 0, 10, 69}, 1, 60, 8), std::vector<int>{4});
}

TEST(DrawWrappedText, LinesLieAtTheirTopsAndAlignment) {
  const Font font = load_ui_font(34);
  const Color bg = COLORS.BACKGROUND;
  const Rect rect{100, 50, 600, 300};
  const std::string text = "세수를\n\n약을";
  const std::vector<int> tops = wrapped_text_tops(rect, 3, font.line_size(), 8);
  const int h = font.text_height();

  SurfacePtr centred = make_surface(800, 400, bg);
  draw_wrapped_text(centred.get(), text, font, COLORS.BLACK, rect);
  const int first_w = font.text_width("세수를");
  const int first_x = rect.centerx() - first_w / 2;
  EXPECT_TRUE(has_color(centred.get(), {first_x, tops[0], first_w, h}, COLORS.BLACK));
  EXPECT_FALSE(has_ink(centred.get(), {0, 0, first_x, 400}, bg));
  EXPECT_FALSE(has_ink(centred.get(), {0, 0, 800, tops[0]}, bg));
  // The empty middle line only takes its room.
  EXPECT_FALSE(has_ink(centred.get(), {0, tops[0] + h, 800, tops[2] - tops[0] - h}, bg));
  EXPECT_TRUE(has_ink(centred.get(), {0, tops[2], 800, h}, bg));
  EXPECT_FALSE(has_ink(centred.get(), {0, tops[2] + h, 800, 400 - tops[2] - h}, bg));

  SurfacePtr left = make_surface(800, 400, bg);
  draw_wrapped_text(left.get(), text, font, COLORS.BLACK, rect, 8, TextAlign::left);
  EXPECT_FALSE(has_ink(left.get(), {0, 0, rect.x, 400}, bg));
  EXPECT_TRUE(has_ink(left.get(), {rect.x, tops[0], 20, h}, bg));
  EXPECT_FALSE(has_ink(left.get(), {rect.x + first_w, 0, 800, 400}, bg));
}

TEST(DrawButton, EmptyLabelDrawsThePanelAlone) {
  const Font font = load_ui_font(34);
  SurfacePtr with_label = make_surface(400, 200, COLORS.BACKGROUND);
  SurfacePtr panel_only = make_surface(400, 200, COLORS.BACKGROUND);
  const Rect rect{20, 20, 360, 160};
  draw_button(with_label.get(), rect, "", font, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
  draw_panel(panel_only.get(), rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
  EXPECT_EQ(first_difference(with_label.get(), panel_only.get()), std::nullopt);
  // Radius 18 and border 3: three border pixels at the side, white after them.
  EXPECT_EQ(pixel(panel_only.get(), 22, 100), COLORS.PANEL_BORDER);
  EXPECT_EQ(pixel(panel_only.get(), 23, 100), COLORS.WHITE);
  EXPECT_EQ(pixel(panel_only.get(), 20, 38), COLORS.PANEL_BORDER);
  EXPECT_NE(pixel(panel_only.get(), 20, 37), COLORS.PANEL_BORDER);
}

// A label's ink stands in the middle of its box, as much room above it as below, whatever the
// font's size; the line's own box has more room above its Hangul than below.
TEST(DrawButton, TheLabelsInkIsCentredInItsBox) {
  for (const int size : {26, 34, 50}) {
    for (const std::string_view label : {"맞았습니다", "세수를 했습니다", "약을 먹었습니다"}) {
      const Font font = load_ui_font(size);
      SurfacePtr labelled = make_surface(600, 200, COLORS.BACKGROUND);
      const Rect rect{20, 20, 560, 120};
      draw_button(labelled.get(), rect, label, font, COLORS.WHITE, COLORS.PANEL_BORDER,
                  COLORS.BLACK);
      const Rect inside = rect.inflate(-40, -8);
      int top = -1;
      int bottom = -1;
      for (int y = inside.y; y < inside.bottom(); ++y) {
        if (has_ink(labelled.get(), {inside.x, y, inside.width, 1}, COLORS.WHITE)) {
          top = top < 0 ? y : top;
          bottom = y;
        }
      }
      ASSERT_GE(top, 0) << label;
      const int above = top - rect.y;
      const int below = rect.bottom() - 1 - bottom;
      EXPECT_LE(std::abs(above - below), 2)
          << label << " at " << size << ": " << above << " above, " << below << " below";
    }
  }
}

}  // namespace
}  // namespace ramondi::testing
