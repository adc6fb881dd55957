// The rendered lines that all fonts share: bounded in bytes however many texts are drawn, the
// most recently drawn kept, each font's lines given back when it goes, and a line that a caller
// holds kept for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_utils.h"

namespace ramondi {
namespace {

// A line of about 1000 × 40 pixels, different for every number.
std::string long_line(int number) {
  return std::to_string(number) + std::string(60, 'W');
}

TEST(FontCacheTest, ManyNewLinesKeepTheBytesBounded) {
  const Font font = load_default_font(30);
  const std::size_t before = Font::cached_line_bytes();
  std::size_t largest = 0;
  for (int i = 0; i < 1500; ++i) {  // some 240 MB of pixels in all
    font.render(long_line(i), {0, 0, 0});
    largest = std::max(largest, Font::cached_line_bytes());
  }
  EXPECT_GT(largest, before);
  EXPECT_LT(largest, std::size_t{16} << 20);
}

TEST(FontCacheTest, ALineDrawnAgainAndAgainStaysWhileOthersComeAndGo) {
  const Font font = load_default_font(30);
  const Font other = load_default_font(24);
  font.render("kept", {0, 0, 0});
  const std::uint64_t before = Font::rendered_line_count();
  for (int i = 0; i < 1000; ++i) {
    other.render(long_line(i), {0, 0, 0});
    font.render("kept", {0, 0, 0});
  }
  EXPECT_EQ(Font::rendered_line_count() - before, 1000u) << "only the new lines are rendered";
}

TEST(FontCacheTest, AFontMovedKeepsItsLinesAndOneDestroyedGivesThemBack) {
  const std::size_t before = Font::cached_line_bytes();
  {
    Font font = load_default_font(30);
    font.render(long_line(1), {0, 0, 0});
    const std::size_t with_line = Font::cached_line_bytes();
    EXPECT_GT(with_line, before);

    Font moved = std::move(font);
    const std::uint64_t rendered = Font::rendered_line_count();
    moved.render(long_line(1), {0, 0, 0});
    EXPECT_EQ(Font::rendered_line_count(), rendered);

    Font assigned = load_default_font(20);
    assigned.render(long_line(2), {0, 0, 0});
    assigned = std::move(moved);  // the replaced font's line goes
    EXPECT_EQ(Font::cached_line_bytes(), with_line);
  }
  EXPECT_EQ(Font::cached_line_bytes(), before);
}

// A caller keeps the line it was given while the cache evicts it and its font goes.
TEST(FontCacheTest, AHeldLineOutlivesItsEvictionAndItsFont) {
  std::shared_ptr<SDL_Surface> held;
  std::vector<Uint8> pixels;
  {
    const Font font = load_default_font(30);
    held = font.render("점수 3 / 4", {0, 0, 0});
    const auto* bytes = static_cast<const Uint8*>(held->pixels);
    pixels.assign(bytes, bytes + static_cast<std::size_t>(held->pitch) * held->h);
    for (int i = 0; i < 300; ++i) {  // well past the cache's budget
      font.render(long_line(i), {0, 0, 0});
    }
  }
  const auto* bytes = static_cast<const Uint8*>(held->pixels);
  EXPECT_EQ(std::vector<Uint8>(bytes, bytes + pixels.size()), pixels);
}

}  // namespace
}  // namespace ramondi
