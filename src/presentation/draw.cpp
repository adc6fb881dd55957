/*
 * Draws rounded boxes, outlines, lines, dots, veils and blits straight into SDL surfaces, and
 * scales surfaces by averaging. A drawing call first offers its arguments to
 * DigestInput::instead_of_drawing and returns without touching a pixel when they went into the
 * open digest. Otherwise straight parts go through fill, and soft edges become an alpha per pixel
 * that blend_area mixes in within the clip rectangle. Two things outlive a call: the pointer to
 * the one open digest, and the corner masks kept for reuse.
 */
#include "presentation/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ramondi {

// Adds drawing calls to the open digest.
struct DigestInput {
  // Null while no digest is open. The constructor sets it and the destructor clears it; add()
  // writes through it unchecked, so it must be set first.
  static FrameDigest* open;

  // One round of a multiply-xorshift mix per word: fast, and a changed word changes the rest.
  static void add(std::uint64_t word) {
    std::uint64_t& h = open->value_;
    h = (h ^ word) * 0x9E3779B97F4A7C15u;
    // The multiplication carries a change only towards higher bits; the shift brings the high bits
    // back down, so the next word meets them everywhere.
    h ^= h >> 29;
  }
  // Takes eight bytes at a time, copied with memcpy as a row need not be aligned, then up to seven
  // left over in one last word.
  static void add_bytes(const Uint8* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      add(word);
    }
    // Starting from the count keeps runs of different length apart even when the extra bytes are
    // zero. For 11 bytes, one full word is added and then 11 followed by the last three bytes.
    std::uint64_t tail = count;
    for (; i < count; ++i) {
      tail = tail << 8 | bytes[i];
    }
    add(tail);
  }
  // How the source blends counts whether its pixels are read or its number stands for them: a
  // picture made translucent shows otherwise.
  static void add_surface(SDL_Surface* surface) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 alpha = 255, r = 255, g = 255, b = 255;
    SDL_GetSurfaceBlendMode(surface, &blend);
    SDL_GetSurfaceAlphaMod(surface, &alpha);
    SDL_GetSurfaceColorMod(surface, &r, &g, &b);
    // Blend mode in the upper half, then alpha, red, green and blue in one byte each, so no two
    // settings share bits.
    add(std::uint64_t{blend} << 32 | Uint32(alpha) << 24 | Uint32(r) << 16 | Uint32(g) << 8 | b);
    // A non-zero number replaces format, size and pixels, which spares reading a whole picture at
    // each blit.
    if (const std::uint64_t id = unchanging_id(surface); id != 0) {
      add(id);
      return;
    }
    add(surface->format->format);
    add(static_cast<std::uint64_t>(surface->w) << 32 | static_cast<std::uint32_t>(surface->h));
    const SurfaceLock lock(surface);
    // Without a lock the pixels cannot be read; the surface then counts by its blending, format
    // and size, with 0 in place of its rows.
    if (!lock) {
      add(0);
      return;
    }
    // The bytes that hold pixels, not the pitch: padding at a row's end may differ between two
    // equal pictures.
    const std::size_t row_bytes =
        static_cast<std::size_t>(surface->w) * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
      add_bytes(static_cast<const Uint8*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch,
                row_bytes);
    }
  }

  // True when `screen` is the open digest's target: the call went into the digest.
  template <typename... Words>
  static bool instead_of_drawing(SDL_Surface* screen, int operation, Words... words) {
    // Other surfaces are still drawn for real while a digest is open, so a picture composed off
    // screen has its pixels when a later blit to the target reads them.
    if (open == nullptr || screen != open->target_) {
      return false;
    }
    // The operation goes first, so that two kinds of call with the same numbers differ. The words
    // after it are widened through a signed type, which keeps negative coordinates distinct and
    // leaves 64-bit words as they are.
    add(static_cast<std::uint64_t>(operation));
    (add(static_cast<std::uint64_t>(static_cast<std::int64_t>(words))), ...);
    return true;
  }
};

FrameDigest* DigestInput::open = nullptr;

FrameDigest::FrameDigest(SDL_Surface* target) : target_(target), value_(0) {
  // Checked before anything is changed: a constructor that throws never reaches its destructor, so
  // the digest already open stays open and keeps its value.
  if (DigestInput::open != nullptr) {
    throw std::logic_error("FrameDigest: another one is open");
  }
  // Must come before the adds below, which find their digest through this pointer.
  DigestInput::open = this;
  if (target != nullptr) {
    // Format, size and clip rectangle start the digest because the same calls give other pixels
    // when one of these differs.
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    DigestInput::add(target->format->format);
    DigestInput::add(static_cast<std::uint64_t>(target->w) << 32 |
                     static_cast<std::uint32_t>(target->h));
    // The lower half is cast to 32 bits first; a negative y would otherwise extend its sign over
    // the half that holds x.
    DigestInput::add(static_cast<std::uint64_t>(clip.x) << 32 | static_cast<std::uint32_t>(clip.y));
    DigestInput::add(static_cast<std::uint64_t>(clip.w) << 32 | static_cast<std::uint32_t>(clip.h));
  }
}

FrameDigest::~FrameDigest() {
  // From here on, calls on the former target draw again.
  DigestInput::open = nullptr;
}

namespace {

// The operations a digest tells apart.
enum DigestOperation { kFillRounded = 1, kOutline, kFillSurface, kVeil, kBlit, kLine, kDot };

// A coordinate's exact bits, so that a line moved by a fraction of a pixel is another line.
Uint64 coordinate_word(double value) {
  // Copied, not converted: a conversion to an integer would make 10.25 and 10.75 both 10.
  Uint64 word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

Uint64 color_word(Color color) {
  // One byte per channel: (255, 128, 0) gives 0xFF8000.
  return Uint64(color.r) << 16 | Uint64(color.g) << 8 | color.b;
}

// A rounded box in continuous coordinates: pixel (px, py) covers [px, px + 1) × [py, py + 1).
struct RoundedBox {
  double cx, cy;  // centre
  double hw, hh;  // half sizes
  double radius;
};

RoundedBox rounded_box(Rect rect, int radius) {
  // Halves are taken as doubles, so odd sizes keep their true centre: x 10 and width 5 give centre
  // 12.5 and half size 2.5.
  return {rect.x + rect.width / 2.0, rect.y + rect.height / 2.0, rect.width / 2.0,
          rect.height / 2.0, static_cast<double>(radius)};
}

// The share of pixel (px, py) inside the box, from the signed distance of its centre to the
// box's edge: exact along the straight sides, a smooth ramp one pixel wide along the arcs.
double coverage(const RoundedBox& box, int px, int py) {
  // An empty box covers nothing; without this, a pixel centred on it would still get a share of
  // one half.
  if (box.hw <= 0 || box.hh <= 0) {
    return 0.0;
  }
  // How far the pixel's centre lies beyond the line through the arc centres on each axis; negative
  // between those lines. When both are positive, the nearest edge is an arc and hypot measures
  // from its centre.
  const double qx = std::abs(px + 0.5 - box.cx) - (box.hw - box.radius);
  const double qy = std::abs(py + 0.5 - box.cy) - (box.hh - box.radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  const double inside = std::min(std::max(qx, qy), 0.0);
  const double distance = outside + inside - box.radius;
  // A centre right on the edge gives one half. With a square box from 0 to 10, pixel 9 has its
  // centre 0.5 inside and gets 1, while pixel 10 lies 0.5 outside and gets 0.
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

int clamp_radius(Rect rect, int radius) {
  // At most half the shorter side, so the four corner squares cannot overlap: a 20 × 11 box allows
  // 5. The sides must not be negative, or the clamp's bounds would be reversed.
  return std::clamp(radius, 0, std::min(rect.width, rect.height) / 2);
}

Rect clip_rect(SDL_Surface* surface) {
  // SDL keeps the clip rectangle inside the surface, so an area intersected with it can be written
  // without further bounds checks.
  SDL_Rect clip;
  SDL_GetClipRect(surface, &clip);
  return {clip.x, clip.y, clip.w, clip.h};
}

// The address of pixel (x, y) of a locked or lock-free surface.
Uint8* pixel_address(SDL_Surface* surface, int x, int y) {
  // The pitch is in bytes and may exceed the width's worth of pixels, so rows are stepped by it
  // and never by the width.
  return static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
         static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel;
}

void fill(SDL_Surface* screen, int x, int y, int width, int height, Color color) {
  // Callers pass spans that can shrink to nothing, such as the part between two corners that meet.
  // SDL_FillRect writes the colour opaque and keeps to the clip rectangle itself.
  if (width > 0 && height > 0) {
    SDL_Rect rect{x, y, width, height};
    SDL_FillRect(screen, &rect, SDL_MapRGB(screen->format, color.r, color.g, color.b));
  }
}

Uint32 read_pixel(const Uint8* p, int bytes) {
  switch (bytes) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const Uint16*>(p);
    case 3:
      // No integer type has three bytes, so they are put together in the machine's byte order,
      // which is the order SDL's channel masks refer to.
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
        return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
      }
      return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
    default:
      return *reinterpret_cast<const Uint32*>(p);
  }
}

// The counterpart of read_pixel: it must use the same sizes and byte order, or a pixel read and
// written back would change.
void write_pixel(Uint8* p, int bytes, Uint32 value) {
  switch (bytes) {
    case 1:
      *p = static_cast<Uint8>(value);
      break;
    case 2:
      *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value);
      break;
    case 3:
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
        p[0] = static_cast<Uint8>(value >> 16);
        p[1] = static_cast<Uint8>(value >> 8);
        p[2] = static_cast<Uint8>(value);
      } else {
        p[0] = static_cast<Uint8>(value);
        p[1] = static_cast<Uint8>(value >> 8);
        p[2] = static_cast<Uint8>(value >> 16);
      }
      break;
    default:
      *reinterpret_cast<Uint32*>(p) = value;
      break;
  }
}

Uint8 mix(int source, int destination, int alpha) {
  // Adding 127 before dividing rounds to the nearest: 200 over 100 at alpha 64 is 32027 / 255,
  // which gives 125. Alpha 0 returns the destination and 255 the source exactly; alpha must stay
  // in that range for the result to fit a byte.
  return static_cast<Uint8>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

// Blends `color` over the pixels of `area` at the alpha (0–255) that `share` gives each pixel,
// as SDL's alpha blending would.
template <typename Share>
void blend_area(SDL_Surface* screen, Rect area, Color color, Share share) {
  // The clip bounds the pixel writes below, as they go to memory directly and not through SDL.
  area = area.intersection(clip_rect(screen));
  if (area.empty()) {
    return;
  }
  const SurfaceLock lock(screen);
  if (!lock) {
    return;
  }
  const SDL_PixelFormat* format = screen->format;
  const int bytes = format->BytesPerPixel;
  for (int py = area.y; py < area.bottom(); ++py) {
    Uint8* row = pixel_address(screen, 0, py);
    for (int px = area.x; px < area.right(); ++px) {
      const int alpha = share(px, py);
      // Skipping leaves the pixel's bits untouched and saves the conversion to channels and back.
      if (alpha <= 0) {
        continue;
      }
      Uint8* p = row + static_cast<std::ptrdiff_t>(px) * bytes;
      Uint8 r, g, b, a;
      SDL_GetRGBA(read_pixel(p, bytes), format, &r, &g, &b, &a);
      // The destination's alpha shows through what the colour leaves open: 128 over 100 gives 128
      // + 50 = 178. A format without alpha reads as 255 and stays 255 here.
      const Uint8 out_a = static_cast<Uint8>(alpha + (a * (255 - alpha) + 127) / 255);
      write_pixel(p, bytes,
                  SDL_MapRGBA(format, mix(color.r, r, alpha), mix(color.g, g, alpha),
                              mix(color.b, b, alpha), out_a));
    }
  }
}

// The coverage of the top-left radius × radius corner square of a rounded box, for a fill
// (`width` 0) or an outline `width` thick; the other corners mirror it. The arcs depend on the
// radius and the width alone, so every panel of a frame shares a few small masks.
const std::vector<Uint8>& corner_mask(int radius, int width) {
  // Grows by one mask per new pair of radius and width. The returned reference lasts until another
  // pair is added, as growing may move the entries, so use it before asking for the next mask.
  static std::vector<std::pair<std::pair<int, int>, std::vector<Uint8>>> masks;
  for (const auto& [key, mask] : masks) {
    if (key == std::pair{radius, width}) {
      return mask;
    }
  }
  const int side = 2 * radius + 2 * width + 2;  // any box larger than both arcs
  const Rect outer{0, 0, side, side};
  const RoundedBox outer_box = rounded_box(outer, radius);
  // Shrinking the radius by the width keeps both arcs on one centre, so the ring is equally thick
  // all round; once the width reaches the radius, the inner corner is square. Radius 8 and width 2
  // give an outer side of 22, and an inner box of 18 with radius 6.
  const RoundedBox inner_box =
      rounded_box({width, width, side - 2 * width, side - 2 * width}, std::max(0, radius - width));
  std::vector<Uint8> mask(static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius));
  for (int y = 0; y < radius; ++y) {
    for (int x = 0; x < radius; ++x) {
      double share = coverage(outer_box, x, y);
      if (width > 0) {
        // What the outer box covers less what the hole covers, which leaves soft edges on both
        // sides of the ring.
        share = std::max(0.0, share - coverage(inner_box, x, y));
      }
      mask[static_cast<std::size_t>(y * radius + x)] =
          static_cast<Uint8>(std::lround(share * 255.0));
    }
  }
  masks.emplace_back(std::pair{radius, width}, std::move(mask));
  return masks.back().second;
}

// The four radius × radius corner squares of `rect`, blended by the corner mask.
void blend_corners(SDL_Surface* screen, Rect rect, int radius, int width, Color color) {
  // Square corners have no arcs, and the callers' fills have covered them already.
  if (radius <= 0) {
    return;
  }
  const std::vector<Uint8>& mask = corner_mask(radius, width);
  // The last column and row inside the box, from which the mirrored distances count.
  const int right = rect.right() - 1;
  const int bottom = rect.bottom() - 1;
  // Folds the four corners onto the one mask. With x 10, width 20 and radius 5, the last column is
  // 29, so column 27 reads the mask at 2, just as column 12 does.
  const auto share = [&](int px, int py) {
    // Distances into the corner square from the nearest outer edges.
    const int dx = px - rect.x < radius ? px - rect.x : right - px;
    const int dy = py - rect.y < radius ? py - rect.y : bottom - py;
    return static_cast<int>(mask[static_cast<std::size_t>(dy * radius + dx)]);
  };
  const int left_x = rect.x;
  const int right_x = rect.right() - radius;
  const int top_y = rect.y;
  const int bottom_y = rect.bottom() - radius;
  for (const Rect corner :
       {Rect{left_x, top_y, radius, radius}, Rect{right_x, top_y, radius, radius},
        Rect{left_x, bottom_y, radius, radius}, Rect{right_x, bottom_y, radius, radius}}) {
    // The radius is clamped beforehand, so the squares do not overlap and no pixel is blended
    // twice.
    blend_area(screen, corner, color, share);
  }
}

}  // namespace

void draw_fill_rounded_rect(SDL_Surface* screen, Rect rect, Color color, int radius) {
  // Calls that would draw nothing return before the digest, so they leave it unchanged.
  if (screen == nullptr || rect.width <= 0 || rect.height <= 0) {
    return;
  }
  if (DigestInput::instead_of_drawing(screen, kFillRounded, rect.x, rect.y, rect.width, rect.height,
                                      color_word(color), radius)) {
    return;
  }
  const int r = clamp_radius(rect, radius);
  // Three opaque fills leave out just the corner squares. A 20 × 12 box with radius 4 gets a
  // middle band of 20 × 4, and 12 × 4 above and below it.
  fill(screen, rect.x, rect.y + r, rect.width, rect.height - 2 * r, color);
  fill(screen, rect.x + r, rect.y, rect.width - 2 * r, r, color);
  fill(screen, rect.x + r, rect.bottom() - r, rect.width - 2 * r, r, color);
  blend_corners(screen, rect, r, 0, color);
}

void draw_rounded_outline(SDL_Surface* screen, Rect rect, Color color, int radius, int width) {
  if (screen == nullptr || rect.width <= 0 || rect.height <= 0 || width <= 0) {
    return;
  }
  if (DigestInput::instead_of_drawing(screen, kOutline, rect.x, rect.y, rect.width, rect.height,
                                      color_word(color), radius, width)) {
    return;
  }
  // The two sides would meet and leave no hole, as with width 5 on a box 10 high, so it is drawn
  // filled. The digest has taken the call as an outline before this.
  if (2 * width >= std::min(rect.width, rect.height)) {
    draw_fill_rounded_rect(screen, rect, color, radius);
    return;
  }
  const int r = clamp_radius(rect, radius);
  const int span_w = rect.width - 2 * r;
  const int span_h = rect.height - 2 * r;
  // Each side runs between the corner squares. Where the width exceeds the radius the sides
  // overlap near the corners, which does no harm because the fills are opaque and of one colour.
  fill(screen, rect.x + r, rect.y, span_w, width, color);
  fill(screen, rect.x + r, rect.bottom() - width, span_w, width, color);
  fill(screen, rect.x, rect.y + r, width, span_h, color);
  fill(screen, rect.right() - width, rect.y + r, width, span_h, color);
  blend_corners(screen, rect, r, width, color);
}

void fill_surface(SDL_Surface* screen, Color color) {
  if (screen == nullptr) {
    return;
  }
  if (DigestInput::instead_of_drawing(screen, kFillSurface, color_word(color))) {
    return;
  }
  // The clip rectangle still holds, so with one set just that part is filled.
  fill(screen, 0, 0, screen->w, screen->h, color);
}

void draw_white_veil(SDL_Surface* screen, int alpha) {
  // Checked here because the surface's size is read before the other overload can test for null.
  if (screen != nullptr) {
    draw_white_veil(screen, alpha, screen->w, screen->h);
  }
}

void draw_white_veil(SDL_Surface* screen, int alpha, int width, int height) {
  if (screen == nullptr) {
    return;
  }
  if (DigestInput::instead_of_drawing(screen, kVeil, alpha, width, height)) {
    return;
  }
  // The veil spans width × height from the surface's top-left corner, cut to the clip rectangle.
  const Rect area = Rect{0, 0, width, height}.intersection(clip_rect(screen));
  if (area.empty()) {
    return;
  }
  // The blend of white over each channel value, rounded to the nearest: SDL's own blitter
  // rounds it off by up to two levels.
  alpha = std::clamp(alpha, 0, 255);
  // Each channel value is blended once here, and each pixel then needs lookups alone. At alpha
  // 128, a value of 100 becomes 178.
  std::array<Uint8, 256> veiled;
  for (int value = 0; value < 256; ++value) {
    veiled[static_cast<std::size_t>(value)] = mix(255, value, alpha);
  }
  const SDL_PixelFormat* format = screen->format;
  const int bytes = format->BytesPerPixel;
  // With whole-byte channels every byte blends alike, alpha included (white's alpha is 255).
  const bool byte_channels = bytes == 4 && format->Rloss == 0 && format->Gloss == 0 &&
                             format->Bloss == 0 && (format->Amask == 0 || format->Aloss == 0);
  // All four bytes pass through the same table, so their order does not matter and the word need
  // not be split by the format's masks.
  const auto veil_word = [&](Uint32 word) {
    Uint8 channels[4];
    std::memcpy(channels, &word, sizeof channels);
    for (Uint8& channel : channels) {
      channel = veiled[channel];
    }
    std::memcpy(&word, channels, sizeof word);
    return word;
  };
  const SurfaceLock lock(screen);
  if (!lock) {
    return;
  }
  // A run of one colour (the background under a summary's veil) is blended once.
  Uint32 from = 0, to = veil_word(0);
  for (int py = area.y; py < area.bottom(); ++py) {
    Uint8* row = pixel_address(screen, area.x, py);
    for (int i = 0; i < area.width; ++i) {
      Uint8* p = row + static_cast<std::ptrdiff_t>(i) * bytes;
      if (byte_channels) {
        Uint32 word;
        std::memcpy(&word, p, sizeof word);
        // `from` and `to` are a matching pair from the start, so a first pixel of 0 needs no case
        // of its own.
        if (word != from) {
          from = word;
          to = veil_word(word);
        }
        std::memcpy(p, &to, sizeof to);
        continue;
      }
      // Other formats are unpacked to 8-bit channels, since a packed 5- or 6-bit channel cannot be
      // looked up as a byte.
      Uint8 r, g, b, a;
      SDL_GetRGBA(read_pixel(p, bytes), format, &r, &g, &b, &a);
      write_pixel(p, bytes, SDL_MapRGBA(format, veiled[r], veiled[g], veiled[b], veiled[a]));
    }
  }
}

SurfacePtr scale_surface_smooth(SDL_Surface* source, int width, int height) {
  if (source == nullptr || width <= 0 || height <= 0 || source->w <= 0 || source->h <= 0) {
    throw std::invalid_argument("scale_surface_smooth: empty source or target size");
  }
  // A converted copy gives one known layout, alpha in the top byte, whatever the source's format.
  SurfacePtr input(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
  SurfacePtr output(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!input || !output) {
    throw std::runtime_error(std::string("scale_surface_smooth: ") + SDL_GetError());
  }
  // Blits of the result must blend, as its edges may be translucent.
  SDL_SetSurfaceBlendMode(output.get(), SDL_BLENDMODE_BLEND);
  const SurfaceLock lock(input.get());
  if (!lock) {
    throw std::runtime_error(std::string("scale_surface_smooth: ") + SDL_GetError());
  }
  // Source pixels per output pixel, below 1 when enlarging. From 5 columns to 2 the step is 2.5:
  // the first output takes columns 0, 1 and half of 2, the second the other half of 2, then 3 and
  // 4.
  const double step_x = static_cast<double>(input->w) / width;
  const double step_y = static_cast<double>(input->h) / height;
  const auto source_pixel = [&](int sx, int sy) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(input->pixels) +
                                           static_cast<std::ptrdiff_t>(sy) * input->pitch)[sx];
  };
  for (int oy = 0; oy < height; ++oy) {
    const double y0 = oy * step_y;
    // Rounding could put the end a hair past the last row, and the loop below would then read
    // beyond the surface.
    const double y1 = std::min<double>(input->h, y0 + step_y);
    Uint32* out_row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(output->pixels) +
                                                static_cast<std::ptrdiff_t>(oy) * output->pitch);
    for (int ox = 0; ox < width; ++ox) {
      const double x0 = ox * step_x;
      const double x1 = std::min<double>(input->w, x0 + step_x);
      // Colours are averaged weighted by alpha, so transparent pixels lend no colour.
      double sum_a = 0, sum_r = 0, sum_g = 0, sum_b = 0, area = 0;
      for (int sy = static_cast<int>(y0); sy < y1; ++sy) {
        // The part of this source row within the output pixel, between 0 and 1: row 2 against a
        // span ending at 2.5 counts one half.
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < x1; ++sx) {
          const double weight = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          const Uint32 pixel = source_pixel(sx, sy);
          const double a = (pixel >> 24) * weight;
          sum_a += a;
          sum_r += ((pixel >> 16) & 0xFF) * a;
          sum_g += ((pixel >> 8) & 0xFF) * a;
          sum_b += (pixel & 0xFF) * a;
          area += weight;
        }
      }
      const auto channel = [](double value) {
        return static_cast<Uint32>(std::clamp(std::lround(value), 0L, 255L));
      };
      Uint32 out = 0;
      // A wholly transparent pixel stays 0; dividing by its alpha sum would be a division by zero.
      if (sum_a > 0) {
        // Alpha is divided by the area and colours by the alpha sum. Half opaque red and half
        // transparent gives alpha 128 and red still 255, not a darkened red.
        out = channel(sum_a / area) << 24 | channel(sum_r / sum_a) << 16 |
              channel(sum_g / sum_a) << 8 | channel(sum_b / sum_a);
      }
      out_row[ox] = out;
    }
  }
  return output;
}

namespace {

// The alpha of a pixel whose centre lies `distance` outside a shape's edge (negative: inside),
// the edge's ramp one pixel wide.
int edge_alpha(double distance) {
  // On the edge this gives 128, half a pixel inside 255, half a pixel outside 0.
  return static_cast<int>(std::lround(std::clamp(0.5 - distance, 0.0, 1.0) * 255.0));
}

Rect bounding_box(double left, double top, double right, double bottom) {
  // Far beyond any surface, yet inside int.
  constexpr double LIMIT = 1 << 24;
  // Clamped before the conversion, as turning a double outside int's range into an int is
  // undefined.
  left = std::clamp(left, -LIMIT, LIMIT);
  top = std::clamp(top, -LIMIT, LIMIT);
  right = std::clamp(right, -LIMIT, LIMIT);
  bottom = std::clamp(bottom, -LIMIT, LIMIT);
  const int x = static_cast<int>(std::floor(left));
  const int y = static_cast<int>(std::floor(top));
  // The extra 1 includes the pixel at the rounded-up end: 2.3 to 5.2 gives x 2 and width 5. Too
  // large a box costs a little time, as pixels outside the shape get alpha 0.
  return {x, y, static_cast<int>(std::ceil(right)) - x + 1,
          static_cast<int>(std::ceil(bottom)) - y + 1};
}

}  // namespace

void draw_line_aa(SDL_Surface* screen, double x0, double y0, double x1, double y1, double width,
                  Color color) {
  // Written as !(width > 0) so that NaN is refused too; an infinite or NaN coordinate makes the
  // sum non-finite, so one test serves all four.
  if (screen == nullptr || !(width > 0) || !std::isfinite(x0 + y0 + x1 + y1)) {
    return;
  }
  const double half = width / 2;
  // Half the width, plus a pixel for the soft edge, on each side of the end points.
  const Rect area = bounding_box(std::min(x0, x1) - half - 1, std::min(y0, y1) - half - 1,
                                 std::max(x0, x1) + half + 1, std::max(y0, y1) + half + 1);
  if (DigestInput::instead_of_drawing(screen, kLine, coordinate_word(x0), coordinate_word(y0),
                                      coordinate_word(x1), coordinate_word(y1),
                                      coordinate_word(width), color_word(color))) {
    return;
  }
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  // Zero when both ends coincide; the fraction is then fixed at 0 to avoid the division, and a
  // round dot is drawn.
  const double length_sq = dx * dx + dy * dy;
  blend_area(screen, area, color, [&](int px, int py) {
    const double cx = px + 0.5 - x0;
    const double cy = py + 0.5 - y0;
    // The nearest point of the segment, as a fraction of the way along it.
    const double t = length_sq > 0 ? std::clamp((cx * dx + cy * dy) / length_sq, 0.0, 1.0) : 0.0;
    // Clamping the fraction makes the ends round. From (2, 5) to (8, 5) with width 2, pixel (4, 5)
    // lies 0.5 inside and gets 255, while (4, 6) lies 0.5 outside and gets 0.
    return edge_alpha(std::hypot(cx - t * dx, cy - t * dy) - half);
  });
}

void draw_dot_aa(SDL_Surface* screen, double cx, double cy, double radius, Color color) {
  if (screen == nullptr || !(radius > 0) || !std::isfinite(cx + cy)) {
    return;
  }
  const Rect area =
      bounding_box(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1);
  if (DigestInput::instead_of_drawing(screen, kDot, coordinate_word(cx), coordinate_word(cy),
                                      coordinate_word(radius), color_word(color))) {
    return;
  }
  blend_area(screen, area, color, [&](int px, int py) {
    // With centre (10, 10) and radius 3, pixel (12, 10) has its centre about 2.55 away, so it lies
    // 0.45 inside and gets alpha 242.
    return edge_alpha(std::hypot(px + 0.5 - cx, py + 0.5 - cy) - radius);
  });
}

void blit_at(SDL_Surface* screen, SDL_Surface* source, int x, int y) {
  if (screen == nullptr || source == nullptr) {
    return;
  }
  if (DigestInput::instead_of_drawing(screen, kBlit, x, y)) {
    // The source counts by its contents, not its address: the same surface may have been redrawn,
    // and a new one may reuse an old address.
    DigestInput::add_surface(source);
    return;
  }
  // SDL writes the clipped rectangle back into this one, so it is a local copy; the blit takes its
  // position from it and its size from the source.
  SDL_Rect target{x, y, source->w, source->h};
  SDL_BlitSurface(source, nullptr, screen, &target);
}

}  // namespace ramondi
