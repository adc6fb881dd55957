// A TrueType face opened at one pixel size, with the rendered lines and measured widths kept,
// so that a frame whose texts did not change renders no text line anew. The rendered lines of
// all fonts share one budget of memory, the least recently drawn giving way first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/types.h"

namespace ramondi {

struct LineIndex;

class Font {
 public:
  // Takes ownership of an opened TTF font; `keep_alive` holds the memory a font opened from
  // memory reads from (the default font), so it outlives the face.
  explicit Font(FontPtr font, std::shared_ptr<const void> keep_alive = nullptr);
  ~Font();
  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;

  // Width and height in pixels of one line as this font renders it. A line with a glyph that a
  // damaged face cannot load is 0 wide and renders blank.
  int text_width(std::string_view text) const;
  int text_height() const;
  // The recommended line spacing.
  int line_size() const;
  // The line rendered antialiased in `color`, shared with the font's cache: it stays valid for
  // as long as the caller holds it, whatever is rendered or evicted meanwhile. Never null: an
  // empty text renders as a 1 × line-size transparent surface. Throws std::runtime_error when
  // SDL_ttf fails.
  std::shared_ptr<SDL_Surface> render(std::string_view text, Color color) const;
  TTF_Font* ttf() const { return font_.get(); }
  // How many lines all fonts of the process have rendered anew, that is not from their cache.
  static std::uint64_t rendered_line_count();
  // The bytes of pixels that the rendered lines of all fonts hold.
  static std::size_t cached_line_bytes();

 private:
  std::shared_ptr<const void> keep_alive_;
  FontPtr font_;
  mutable std::unordered_map<std::string, int> widths_;
  // This font's lines in the shared cache, by colour and text; its address stays when the font
  // moves, since the cache's entries point back to it.
  std::unique_ptr<LineIndex> lines_;
};

}  // namespace ramondi
