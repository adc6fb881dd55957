// Every character of every text the game can show has a glyph in the UI font that the fallback
// chain gives on this system and in the compiled-in default font.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/language.h"
#include "content/levels.h"
#include "platform/platform_utils.h"
#include "support/temp_resource_base.h"

namespace ramondi {
namespace {

// The code points of well-formed UTF-8; control characters such as line breaks are not drawn.
std::vector<char32_t> drawn_code_points(std::string_view text) {
  std::vector<char32_t> result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (code >= 0x20 && code != 0x7F) {
      result.push_back(code);
    }
    i += length;
  }
  return result;
}

std::vector<std::string_view> game_texts() {
  static const std::string ascii = [] {
    std::string text;
    for (char c = 0x20; c < 0x7F; ++c) {
      text += c;
    }
    return text;
  }();
  // The language table, the content's events and ordinals, and ASCII for the numbers and the
  // platform's name.
  std::vector<std::string_view> texts(EVENTS.begin(), EVENTS.end());
  texts.insert(texts.end(), ORDINALS.begin(), ORDINALS.end());
  texts.push_back(ascii);
  for (const Translation& translation : TRANSLATIONS) {
    texts.push_back(translation.text);
  }
  for (const Translation& translation : RECORDS_TEXTS) {
    texts.push_back(translation.text);
  }
  return texts;
}

void expect_every_glyph(const Font& font) {
  ASSERT_NE(font.ttf(), nullptr);
  for (std::string_view text : game_texts()) {
    for (char32_t code : drawn_code_points(text)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      EXPECT_GT(TTF_GlyphIsProvided32(font.ttf(), code), 0) << hex << " in \"" << text << '"';
    }
  }
}

TEST(FontCoverageTest, FallbackFontHasEveryGlyph) {
  testing::TempResourceBase base;
  expect_every_glyph(load_ui_font(34));
}

TEST(FontCoverageTest, DefaultFontHasEveryGlyph) {
  expect_every_glyph(load_default_font(34));
}

}  // namespace
}  // namespace ramondi
