// The high-contrast palette against the contrast it promises, computed from its own values (the
// relative luminance and contrast ratio of WCAG 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/constants.h"

namespace ramondi {
namespace {

double channel(int value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Color a, Color b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White at `alpha` over `under`, as the summaries' veil leaves the background.
Color veiled(Color under, int alpha) {
  const auto mix = [alpha](int c) {
    return static_cast<Uint8>((255 * alpha + c * (255 - alpha) + 127) / 255);
  };
  return {mix(under.r), mix(under.g), mix(under.b)};
}

struct Pair {
  const char* what;
  Color front;
  Color back;
};

TEST(HighContrastPalette, EveryTextIsAtLeastFourAndAHalfToOne) {
  const Palette& p = HIGH_CONTRAST_COLORS;
  const Color veil = veiled(p.BACKGROUND, 215);
  const Pair texts[] = {
      {"main text on a panel", p.BLACK, p.WHITE},
      {"main text on the background", p.BLACK, p.BACKGROUND},
      {"main text on the study panel and row tints", p.BLACK, p.SOFT_BLUE},
      {"secondary text on the background (menu, guide)", p.DARK_GRAY, p.BACKGROUND},
      {"secondary text on a panel (records, settings notes)", p.DARK_GRAY, p.WHITE},
      {"secondary text under the summaries' veil", p.DARK_GRAY, veil},
      {"success feedback on its box", p.SUCCESS, p.WHITE},
      {"summary titles under the veil", p.SUCCESS, veil},
      {"records' completed rows on a tint", p.SUCCESS, p.SOFT_BLUE},
      {"failure feedback on its box", p.ERROR, p.WHITE},
      {"records' wrong counts on a tint", p.ERROR, p.SOFT_BLUE},
      {"status bar's centre line", p.HEADER, p.WHITE},
      {"notice on the background", p.HEADER, p.BACKGROUND},
      {"a toggle's state while on", p.WHITE, p.BLACK},
      {"the word 정답 on the right option", p.SUCCESS, p.WHITE},
  };
  for (const Pair& pair : texts) {
    EXPECT_GE(contrast(pair.front, pair.back), 4.5) << pair.what;
  }
}

TEST(HighContrastPalette, TheRingAndEveryOutlineAreAtLeastThreeToOne) {
  const Palette& p = HIGH_CONTRAST_COLORS;
  const Pair outlines[] = {
      {"focus ring on the background around an option", p.ACCENT, p.BACKGROUND},
      {"focus ring beside a white panel", p.ACCENT, p.WHITE},
      {"an option's or panel's outline inside it", p.PANEL_BORDER, p.WHITE},
      {"an option's or panel's outline outside it", p.PANEL_BORDER, p.BACKGROUND},
      {"a toggle's outline while off", p.DARK_GRAY, p.WHITE},
      {"the right option's outline", p.SUCCESS, p.WHITE},
      {"the feedback box's outline", p.ERROR, p.BACKGROUND},
  };
  for (const Pair& pair : outlines) {
    EXPECT_GE(contrast(pair.front, pair.back), 3.0) << pair.what;
  }
}

TEST(HighContrastPalette, TheDefaultPaletteStaysAsItWas) {
  // The success text is under 3:1 on white and the ring about 1.6:1; high contrast mends both.
  EXPECT_NEAR(contrast(COLORS.SUCCESS, COLORS.WHITE), 2.86, 0.01);
  EXPECT_LT(contrast(COLORS.ACCENT, COLORS.WHITE), 1.8);
  EXPECT_EQ(&palette_for(false), &COLORS);
  EXPECT_EQ(&palette_for(true), &HIGH_CONTRAST_COLORS);
}

}  // namespace
}  // namespace ramondi
