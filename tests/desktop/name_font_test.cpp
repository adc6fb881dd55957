// The names the players type on the desktop are drawn in the compiled-in font whatever Hangul
// syllable they hold, also where no other Korean font is installed.
#include <gtest/gtest.h>

#include "platform/platform_utils.h"

namespace ramondi {
namespace {

TEST(NameFont, TheDefaultFontCarriesEveryHangulSyllable) {
  const Font font = load_default_font(34);
  ASSERT_NE(font.ttf(), nullptr);
  int missing = 0;
  for (char32_t code = 0xAC00; code <= 0xD7A3; ++code) {
    missing += TTF_GlyphIsProvided32(font.ttf(), code) > 0 ? 0 : 1;
  }
  EXPECT_EQ(missing, 0) << "of 11172 syllables";
}

}  // namespace
}  // namespace ramondi
