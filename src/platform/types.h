// Basic types shared by every module: colours, integer rectangles and RAII owners of SDL objects.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace ramondi {

// An RGB triple; the summary veils add their alpha where they blend.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Color, Color) = default;
};

// An integer rectangle, y downwards. Half sizes are always taken with integer division.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const { return x + width; }
  constexpr int bottom() const { return y + height; }
  constexpr int centerx() const { return x + width / 2; }
  constexpr int centery() const { return y + height / 2; }
  // Grown by dw and dh about the same centre; the halves are truncated toward zero.
  constexpr Rect inflate(int dw, int dh) const {
    return {x - dw / 2, y - dh / 2, width + dw, height + dh};
  }
  // The right and bottom edges lie outside.
  constexpr bool contains(int px, int py) const {
    return x <= px && px < right() && y <= py && py < bottom();
  }
  // The pixels both rectangles cover; empty (no width or no height) when they share none.
  constexpr Rect intersection(Rect other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    return {left, top, std::max(0, std::min(right(), other.right()) - left),
            std::max(0, std::min(bottom(), other.bottom()) - top)};
  }
  // Covers no pixel.
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  static constexpr Rect centered_at(int cx, int cy, int w, int h) {
    return {cx - w / 2, cy - h / 2, w, h};
  }
  static constexpr Rect midleft_at(int lx, int cy, int w, int h) { return {lx, cy - h / 2, w, h}; }
  static constexpr Rect midtop_at(int cx, int ty, int w, int h) { return {cx - w / 2, ty, w, h}; }
  static constexpr Rect topright_at(int rx, int ty, int w, int h) { return {rx - w, ty, w, h}; }
  SDL_Rect to_sdl() const { return {x, y, width, height}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct FontDeleter {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// A surface whose pixels stay as they are from now on (a rendered line, a loaded picture) is
// given a number of its own in its `userdata`, never given again in the process, so that a frame
// digest can name it by that number instead of reading its pixels. Copies are not marked.
inline void mark_unchanging(SDL_Surface* surface) {
  static std::uintptr_t last = 0;
  surface->userdata = reinterpret_cast<void*>(++last);
}
// That number, or 0 for a surface that was not marked.
inline std::uint64_t unchanging_id(const SDL_Surface* surface) {
  return reinterpret_cast<std::uintptr_t>(surface->userdata);
}

// Makes a surface's pixels safe to read and write while it lives, locking the surface only when
// SDL requires it (an RLE-accelerated one). False when the lock failed: leave the pixels alone.
class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* surface)
      : surface_(SDL_MUSTLOCK(surface) ? surface : nullptr),
        locked_(surface_ == nullptr || SDL_LockSurface(surface_) == 0) {}
  ~SurfaceLock() {
    if (surface_ != nullptr && locked_) {
      SDL_UnlockSurface(surface_);
    }
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  explicit operator bool() const { return locked_; }

 private:
  SDL_Surface* surface_;
  bool locked_;
};

}  // namespace ramondi
