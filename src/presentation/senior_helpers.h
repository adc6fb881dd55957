// Panels, buttons and word-wrapped text, the helpers the question and study screens are built of.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/types.h"

namespace ramondi {

// A filled rectangle with rounded corners and an outline on top.
void draw_panel(SDL_Surface* screen, Rect rect, Color fill_color, Color border_color,
                int radius = 20, int border_width = 2);
// A panel with BUTTON_LAYOUT's corners and outline, and a one-line label centred on it, neither
// wrapped nor clipped: across by the line's width, up and down by its ink. An empty label draws
// the panel alone.
void draw_button(SDL_Surface* screen, Rect rect, std::string_view label, const Font& font,
                 Color fill_color, Color border_color, Color text_color);
// The first and last rows of a rendered ARGB8888 line that hold ink; the whole line when none.
std::pair<int, int> ink_rows(const SDL_Surface& line);
// The text split into paragraphs at line feeds and each wrapped by words into `max_width`;
// never empty, no line holds a line feed.
std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width);
// The top y of each of `line_count` lines of `line_size` + `line_gap` pixels, laid out as
// draw_wrapped_text lays them in `rect`.
std::vector<int> wrapped_text_tops(Rect rect, int line_count, int line_size, int line_gap);
// The room between wrapped lines, beyond the font's line size, unless a caller asks for another.
inline constexpr int WRAPPED_LINE_GAP = 8;
// How draw_wrapped_text places each line across its rectangle.
enum class TextAlign { center, left };
// The wrapped lines, each centred (or left-aligned) in `rect`, the block centred
// vertically or, when taller, starting at the top. Nothing is clipped.
void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Color color,
                       Rect rect, int line_gap = WRAPPED_LINE_GAP,
                       TextAlign align = TextAlign::center);

}  // namespace ramondi
