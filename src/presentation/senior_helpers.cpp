#include "presentation/senior_helpers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/utf8.h"
#include "presentation/draw.h"
#include "presentation/layout.h"

namespace ramondi {

namespace {

// The characters that separate words, as closed ranges of code points.
constexpr std::array<std::pair<char32_t, char32_t>, 11> WHITE_SPACE{{
    {0x0009, 0x000D},
    {0x001C, 0x001F},
    {0x0020, 0x0020},
    {0x0085, 0x0085},
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x2028, 0x2029},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
}};

bool is_white_space(const Utf8Char& ch) {
  return ch.valid && std::any_of(WHITE_SPACE.begin(), WHITE_SPACE.end(), [&](const auto& range) {
           return range.first <= ch.code_point && ch.code_point <= range.second;
         });
}

// The words of one paragraph; invalid bytes belong to the words they stand in.
std::vector<std::string_view> split_words(std::string_view paragraph) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  bool in_word = false;
  for (std::size_t pos = 0; pos < paragraph.size();) {
    const Utf8Char ch = decode_utf8(paragraph, pos);
    if (is_white_space(ch)) {
      if (in_word) {
        words.push_back(paragraph.substr(start, pos - start));
        in_word = false;
      }
    } else if (!in_word) {
      start = pos;
      in_word = true;
    }
    pos += ch.length;
  }
  if (in_word) {
    words.push_back(paragraph.substr(start));
  }
  return words;
}

void wrap_paragraph(std::string_view paragraph, const Font& font, int max_width,
                    std::vector<std::string>& lines) {
  const std::vector<std::string_view> words = split_words(paragraph);
  if (words.empty()) {
    lines.emplace_back();
    return;
  }
  std::string current(words.front());
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string candidate = current + ' ';
    candidate += words[i];
    if (font.text_width(candidate) <= max_width) {
      current = std::move(candidate);
    } else {
      lines.push_back(std::move(current));
      current = std::string(words[i]);
    }
  }
  lines.push_back(std::move(current));
}

}  // namespace

void draw_panel(SDL_Surface* screen, Rect rect, Color fill_color, Color border_color, int radius,
                int border_width) {
  draw_fill_rounded_rect(screen, rect, fill_color, radius);
  draw_rounded_outline(screen, rect, border_color, radius, border_width);
}

void draw_button(SDL_Surface* screen, Rect rect, std::string_view label, const Font& font,
                 Color fill_color, Color border_color, Color text_color) {
  draw_panel(screen, rect, fill_color, border_color, BUTTON_LAYOUT.radius, BUTTON_LAYOUT.border);
  if (label.empty()) {
    return;
  }
  const std::shared_ptr<SDL_Surface> line = font.render(label, text_color);
  // The font's line has more room above its Hangul ink than below, so the label's ink, not
  // its line, is centred.
  const auto [top, bottom] = ink_rows(*line);
  const int y = rect.centery() - (top + bottom + 1) / 2;
  blit_at(screen, line.get(), rect.centerx() - line->w / 2, y);
}

std::pair<int, int> ink_rows(const SDL_Surface& line) {
  SDL_Surface& surface = const_cast<SDL_Surface&>(line);
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
    return {0, line.h - 1};
  }
  int first = -1;
  int last = -1;
  for (int y = 0; y < line.h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(line.pixels) +
                                               static_cast<std::ptrdiff_t>(y) * line.pitch);
    const bool inked = std::any_of(row, row + line.w, [](std::uint32_t p) { return p >> 24 != 0; });
    if (inked) {
      first = first < 0 ? y : first;
      last = y;
    }
  }
  if (SDL_MUSTLOCK(&surface)) {
    SDL_UnlockSurface(&surface);
  }
  return first < 0 ? std::pair{0, line.h - 1} : std::pair{first, last};
}

std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      wrap_paragraph(text.substr(start), font, max_width, lines);
      return lines;
    }
    wrap_paragraph(text.substr(start, feed - start), font, max_width, lines);
    start = feed + 1;
  }
}

std::vector<int> wrapped_text_tops(Rect rect, int line_count, int line_size, int line_gap) {
  const int line_height = line_size + line_gap;
  const int block_height = line_count * line_height - line_gap;
  // A block taller than the rectangle starts at its top.
  int y = rect.y + std::max(0, (rect.height - block_height) / 2);
  std::vector<int> tops;
  tops.reserve(static_cast<std::size_t>(std::max(0, line_count)));
  for (int i = 0; i < line_count; ++i) {
    tops.push_back(y);
    y += line_height;
  }
  return tops;
}

void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Color color,
                       Rect rect, int line_gap, TextAlign align) {
  const std::vector<std::string> lines = wrap_text(text, font, rect.width);
  const std::vector<int> tops =
      wrapped_text_tops(rect, static_cast<int>(lines.size()), font.line_size(), line_gap);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      continue;
    }
    const std::shared_ptr<SDL_Surface> line = font.render(lines[i], color);
    const int x = align == TextAlign::left ? rect.x : rect.centerx() - line->w / 2;
    blit_at(screen, line.get(), x, tops[i]);
  }
}

}  // namespace ramondi
