// wrap_text and draw_wrapped_text on arbitrary bytes, invalid UTF-8 included: never an empty
// result, no line feed in any line, at least one line per paragraph, words joined by single
// blanks, and a line that joins words no wider than the width. Drawing onto a small surface
// must neither crash nor hang, whatever the rectangle and the gap.
//
// Input: a width byte, a layout byte, a size byte, a position byte, then the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "content/constants.h"
#include "platform/platform_utils.h"
#include "presentation/senior_helpers.h"
#include "support/fuzz_check.h"

namespace {

using ramondi::testing::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ramondi;
  FuzzedDataProvider input(data, size);
  const int max_width = input.ConsumeIntegralInRange<int>(-64, 600);
  const auto layout = input.ConsumeIntegral<std::uint8_t>();
  const int font_size = input.ConsumeIntegralInRange<int>(6, 40);
  const auto position = input.ConsumeIntegral<std::uint8_t>();
  const std::string text = input.ConsumeRemainingBytesAsString();

  // A fresh face per input keeps the font's own caches from carrying one input into the next.
  const Font font = load_default_font(font_size);
  const std::vector<std::string> lines = wrap_text(text, font, max_width);

  check(!lines.empty(), "empty result");
  const auto paragraphs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  check(lines.size() >= paragraphs, "fewer lines than paragraphs");
  for (const std::string& line : lines) {
    check(line.find('\n') == std::string::npos, "a line feed in a line");
    check(line.empty() || (line.front() != ' ' && line.back() != ' '), "a blank at a line's end");
    check(line.find("  ") == std::string::npos, "words joined by more than one blank");
    if (line.find(' ') != std::string::npos) {
      check(font.text_width(line) <= max_width, "a line of several words wider than the width");
    }
  }

  SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888));
  check(screen != nullptr, "no surface");
  const Rect rect{position % 16 - 8, position / 16 - 8, max_width, 40};
  const int line_gap = static_cast<std::int8_t>(layout) / 2;
  draw_wrapped_text(screen.get(), text, font, COLORS.BLACK, rect, line_gap,
                    (layout & 1) != 0 ? TextAlign::left : TextAlign::center);
  return 0;
}
