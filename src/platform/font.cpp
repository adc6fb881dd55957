#include "platform/font.h"

#include <list>
#include <stdexcept>
#include <utility>

#include "platform/utf8.h"

namespace ramondi {

namespace {

// Enough for every text of every screen; a long run that shows ever new texts (scores, totals)
// starts over instead of growing.
constexpr std::size_t CACHE_LIMIT = 512;
// The bytes that the rendered lines of all fonts may hold: more than any screen draws (the
// guide at 1440 × 900 takes under 3 MB), so a screen drawn again renders nothing anew, while a
// run of ever new questions keeps its memory flat instead of holding every line it showed.
constexpr std::size_t LINE_CACHE_BYTES = std::size_t{6} << 20;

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

std::size_t surface_bytes(const SDL_Surface* surface) {
  return static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
}

struct CachedLine {
  LineIndex* owner;
  std::string key;
  std::shared_ptr<SDL_Surface> surface;
};

// The rendered lines of all fonts, the most recently drawn first.
struct LineCache {
  std::list<CachedLine> recent;
  std::size_t bytes = 0;
};

LineCache& line_cache() {
  static LineCache cache;
  return cache;
}

}  // namespace

struct LineIndex {
  std::unordered_map<std::string, std::list<CachedLine>::iterator> lines;

  // Takes this font's lines out of the shared cache.
  void forget() {
    LineCache& cache = line_cache();
    for (const auto& [key, entry] : lines) {
      cache.bytes -= surface_bytes(entry->surface.get());
      cache.recent.erase(entry);
    }
    lines.clear();
  }
};

Font::Font(FontPtr font, std::shared_ptr<const void> keep_alive)
    : keep_alive_(std::move(keep_alive)),
      font_(std::move(font)),
      lines_(std::make_unique<LineIndex>()) {
  // Made before any font is done, the cache outlives fonts that live until the program's exit.
  line_cache();
  if (!font_) {
    throw std::runtime_error("Font: no TTF font given");
  }
}

Font::~Font() {
  if (lines_) {
    lines_->forget();
  }
}

Font::Font(Font&& other) noexcept = default;

Font& Font::operator=(Font&& other) noexcept {
  if (this != &other) {
    if (lines_) {
      lines_->forget();
    }
    keep_alive_ = std::move(other.keep_alive_);
    font_ = std::move(other.font_);
    widths_ = std::move(other.widths_);
    lines_ = std::move(other.lines_);
  }
  return *this;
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

std::size_t Font::cached_line_bytes() {
  return line_cache().bytes;
}

std::shared_ptr<SDL_Surface> Font::render(std::string_view text, Color color) const {
  LineCache& cache = line_cache();
  std::string key = line_key(text, color);
  if (auto found = lines_->lines.find(key); found != lines_->lines.end()) {
    cache.recent.splice(cache.recent.begin(), cache.recent, found->second);
    return found->second->surface;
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
  // The least recently drawn lines of any font make room; the new line stays even when it alone
  // is larger.
  cache.bytes += surface_bytes(line.get());
  while (!cache.recent.empty() && cache.bytes > LINE_CACHE_BYTES) {
    CachedLine& oldest = cache.recent.back();
    cache.bytes -= surface_bytes(oldest.surface.get());
    oldest.owner->lines.erase(oldest.key);
    cache.recent.pop_back();
  }
  mark_unchanging(line.get());
  cache.recent.push_front({lines_.get(), key, std::shared_ptr<SDL_Surface>(std::move(line))});
  lines_->lines.emplace(std::move(key), cache.recent.begin());
  return cache.recent.front().surface;
}

}  // namespace ramondi
