#include "platform/font.h"

#include <stdexcept>
#include <utility>

#include "platform/utf8.h"

namespace ramondi {

namespace {

// Enough for every text of every screen; a long run that shows ever new texts (scores, totals)
// starts over instead of growing.
constexpr std::size_t CACHE_LIMIT = 512;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + TTF_GetError());
}

std::string line_key(std::string_view text, Color color) {
  std::string key{static_cast<char>(color.r), static_cast<char>(color.g),
                  static_cast<char>(color.b)};
  key += text;
  return key;
}

SurfacePtr blank_line(int height) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, 1, height > 0 ? height : 1, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    throw std::runtime_error(std::string("blank line: ") + SDL_GetError());
  }
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
  return surface;
}

}  // namespace

Font::Font(FontPtr font, std::shared_ptr<const void> keep_alive)
    : keep_alive_(std::move(keep_alive)), font_(std::move(font)) {
  if (!font_) {
    throw std::runtime_error("Font: no TTF font given");
  }
}

int Font::text_width(std::string_view text) const {
  if (text.empty()) {
    return 0;
  }
  if (auto found = widths_.find(std::string(text)); found != widths_.end()) {
    return found->second;
  }
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font_.get(), sanitize_utf8(text).c_str(), &width, &height) != 0) {
    // A glyph of a damaged face does not load: the line is left blank rather than the frame.
    width = 0;
  }
  if (widths_.size() >= CACHE_LIMIT) {
    widths_.clear();
  }
  widths_.emplace(text, width);
  return width;
}

int Font::text_height() const {
  return TTF_FontHeight(font_.get());
}

int Font::line_size() const {
  return TTF_FontLineSkip(font_.get());
}

namespace {
std::uint64_t lines_rendered = 0;
}  // namespace

std::uint64_t Font::rendered_line_count() {
  return lines_rendered;
}

SDL_Surface* Font::render(std::string_view text, Color color) const {
  std::string key = line_key(text, color);
  if (auto found = lines_.find(key); found != lines_.end()) {
    return found->second.get();
  }
  ++lines_rendered;
  SurfacePtr line;
  // SDL_ttf refuses a line of zero width, such as one of zero-width characters only.
  if (text_width(text) == 0) {
    line = blank_line(line_size());
  } else {
    SurfacePtr rendered(TTF_RenderUTF8_Blended(font_.get(), sanitize_utf8(text).c_str(),
                                               SDL_Color{color.r, color.g, color.b, 255}));
    if (!rendered) {
      fail("TTF_RenderUTF8_Blended");
    }
    if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888) {
      line = std::move(rendered);
    } else {
      line.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (!line) {
        throw std::runtime_error(std::string("render: ") + SDL_GetError());
      }
    }
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
  }
  if (lines_.size() >= CACHE_LIMIT) {
    lines_.clear();
  }
  return lines_.emplace(std::move(key), std::move(line)).first->second.get();
}

}  // namespace ramondi
