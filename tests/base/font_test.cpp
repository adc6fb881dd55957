#include "platform/font.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform_utils.h"

namespace ramondi::testing {
namespace {

constexpr Color INK{48, 50, 62};

TEST(Font, RendersAntialiasedArgbLinesOfTheMeasuredWidth) {
  const Font font = load_ui_font(34);
  const std::shared_ptr<SDL_Surface> line = font.render("단계 3", INK);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(line->w, font.text_width("단계 3"));
  EXPECT_EQ(line->h, font.text_height());
  EXPECT_GT(font.line_size(), 0);
  bool partial = false;
  for (int y = 0; y < line->h && !partial; ++y) {
    for (int x = 0; x < line->w && !partial; ++x) {
      const Uint32 value =
          reinterpret_cast<const Uint32*>(static_cast<Uint8*>(line->pixels) + y * line->pitch)[x];
      const Uint32 alpha = value >> 24;
      partial = alpha > 0 && alpha < 255;
    }
  }
  EXPECT_TRUE(partial) << "no antialiased edge pixels";
}

TEST(Font, KeepsRenderedLinesPerTextAndColour) {
  const Font font = load_ui_font(34);
  const std::shared_ptr<SDL_Surface> first = font.render("점수 1", INK);
  EXPECT_EQ(font.render("점수 1", INK), first);
  const std::shared_ptr<SDL_Surface> other_colour = font.render("점수 1", Color{215, 95, 95});
  EXPECT_NE(other_colour, first);
  EXPECT_EQ(font.render("점수 1", INK), first);
}

TEST(Font, EmptyAndInvisibleTextsRenderAsBlankLines) {
#if defined(_WIN32)
  GTEST_SKIP() << "needs Noto Sans CJK KR, whose U+200B has no width, as the UI font";
#endif
  const Font font = load_ui_font(28);
  for (const std::string& text : {std::string(), std::string("\u200B")}) {
    const std::shared_ptr<SDL_Surface> line = font.render(text, INK);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->w, 1);
    EXPECT_EQ(line->h, font.line_size());
    EXPECT_EQ(*static_cast<const Uint32*>(line->pixels) >> 24, 0u);
  }
  EXPECT_EQ(font.text_width(""), 0);
}

// Texts come from content and the host page: bytes that are not UTF-8 are measured and drawn
// as replacement characters rather than trusted.
TEST(Font, ArbitraryBytesAreMeasuredAndRendered) {
  const Font font = load_ui_font(28);
  const std::string texts[] = {
      "\xff",         "\xc0\xaf",         "\xe0\x80\x80",
      "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\xc2",
      "\x80\x80\x80", "가\xea\xb0",       std::string("a\0b", 3),
      "\xf0\x9f\x98", "\xfe\xfe\xfe\xfe",
  };
  for (const std::string& text : texts) {
    EXPECT_GT(font.text_width(text), 0) << ::testing::PrintToString(text);
    EXPECT_NE(font.render(text, INK), nullptr);
  }
  // An embedded NUL does not cut the line short.
  EXPECT_GT(font.text_width(std::string("a\0b", 3)), font.text_width("a"));
}

TEST(Font, StaysUsableAcrossManyDistinctTexts) {
  const Font font = load_ui_font(20);
  for (int i = 0; i < 2000; ++i) {
    const std::string text = "전체 점수 " + std::to_string(i);
    EXPECT_GT(font.text_width(text), 0);
    EXPECT_EQ(font.render(text, INK)->w, font.text_width(text));
  }
}

TEST(Font, RejectsAMissingFace) {
  EXPECT_THROW(Font{FontPtr{}}, std::runtime_error);
}

}  // namespace
}  // namespace ramondi::testing
