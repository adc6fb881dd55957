#include "presentation/frame_fit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "presentation/bands.h"

namespace ramondi {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// One window pixel's two source pixels along a row or a column: `first` and the one after it,
// the latter weighted `weight` / 65536 (kFullWeight standing for all of it).
struct Tap {
  int first = 0;
  std::uint32_t weight = 0;
};

constexpr std::uint32_t kFullWeight = 65535;
// Half of the last step, and one more for what the products' dropped low halves and the weights'
// 65535ths lose on average.
constexpr std::uint32_t kRounding = 129;

// Pixel `i` of a `shown`-pixel run samples a `play`-pixel run (play >= 2) at
// (i + 0.5) * play / shown - 0.5, in 1/65536ths of a pixel, clamped to the edge pixels.
Tap tap(int i, int shown, int play) {
  const std::int64_t numerator = ((2 * std::int64_t{i} + 1) * play - shown) * 65536;
  const std::int64_t at = floor_div(numerator + shown, 2 * std::int64_t{shown});
  if (at <= 0) {
    return {0, 0};
  }
  if (at >= std::int64_t{play - 1} * 65536) {
    return {play - 2, kFullWeight};
  }
  return {static_cast<int>(at >> 16), static_cast<std::uint32_t>(at & 0xFFFF)};
}

// The first and one past the last window pixel of a run whose samples touch the source pixels
// [from, to): binary searches over the monotonic taps.
std::pair<int, int> reached(int from, int to, int shown, int play) {
  int lo = 0, hi = shown;  // first i whose second source pixel reaches `from`
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (tap(mid, shown, play).first + 1 >= from) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  const int first = lo;
  hi = shown;  // first i whose first source pixel lies at or past `to`
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (tap(mid, shown, play).first >= to) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return {first, lo};
}

using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Words2 = std::uint64_t __attribute__((vector_size(16)));
using Quads4 = std::uint32_t __attribute__((vector_size(16)));

// A row scaled across holds its target columns in groups of four: eight 16-bit lanes with the
// even bytes of the four columns (two a column), then eight with the odd bytes, each 256 × the
// byte. Split so, both passes work on whole vectors without moving lanes about, and joining
// the even and odd results again gives the window's bytes in order.
constexpr int kGroupColumns = 4;
constexpr int kGroupLanes = 16;

// The two source rows a thread last scaled across, and which rows they are.
struct RowPair {
  std::vector<std::uint16_t> upper, lower;
  int upper_row = -1, lower_row = -1;
};

// A whole frame scaled up into full screen takes over 2 ms on one core, most of what a frame
// costs there, so a large area is scaled in bands of rows that threads take in turn. Bands of
// about this many window pixels keep every thread busy to the end, even one that wakes late.
constexpr std::int64_t kBandPixels = 25'000;
constexpr int kMostBands = 64;

// What scaling into one placement needs, kept while the placement stays: per target column the
// byte offset of its first source pixel and the weights of both (8-bit fractions summing to
// 256: first, first, second, second); and per target row its taps (16-bit fractions).
struct Scaler {
  FramePlacement placement;
  std::vector<std::size_t> column_offset;
  std::vector<std::uint16_t> column_weights;
  std::vector<Tap> rows;
};

// The frames are drawn and presented on one thread, so one scaler serves them all.
Scaler& scaler_for(const FramePlacement& placement) {
  static Scaler scaler;
  const FramePlacement& kept = scaler.placement;
  if (kept.play_width == placement.play_width && kept.play_height == placement.play_height &&
      kept.target == placement.target) {
    return scaler;
  }
  const Rect& t = placement.target;
  const auto columns = static_cast<std::size_t>(t.width);
  scaler.placement = placement;
  scaler.column_offset.resize(columns);
  scaler.column_weights.resize(columns * 4);
  for (std::size_t i = 0; i < columns; ++i) {
    const Tap column = tap(static_cast<int>(i), t.width, placement.play_width);
    const auto second = static_cast<std::uint16_t>((column.weight + 128) >> 8);
    const auto first = static_cast<std::uint16_t>(256 - second);
    scaler.column_offset[i] = static_cast<std::size_t>(column.first) * 4;
    const std::uint16_t weights[] = {first, first, second, second};
    std::memcpy(&scaler.column_weights[i * 4], weights, sizeof weights);
  }
  scaler.rows.resize(static_cast<std::size_t>(t.height));
  for (int i = 0; i < t.height; ++i) {
    scaler.rows[static_cast<std::size_t>(i)] = tap(i, t.height, placement.play_height);
  }
  return scaler;
}

std::uint64_t eight_bytes(const Uint8* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The lanes of neighbouring lane pairs added: (a0 + a2, a1 + a3, a4 + a6, ..., b5 + b7), each
// column's first and second source pixel together.
Lanes8 add_pixel_pairs(Lanes8 a, Lanes8 b) {
  const Quads4 x = reinterpret_cast<Quads4>(a), y = reinterpret_cast<Quads4>(b);
  return reinterpret_cast<Lanes8>(__builtin_shufflevector(x, y, 0, 2, 4, 6)) +
         reinterpret_cast<Lanes8>(__builtin_shufflevector(x, y, 1, 3, 5, 7));
}

// One group of four columns, whose first source pixels lie at `offset` in `source` and whose
// weights are `weights` (four a column), scaled across into `out`. Kept inline, as a call
// would cost as much as the group.
[[gnu::always_inline]] inline void scale_group(const Uint8* source, const std::size_t* offset,
                                               const std::uint16_t* weights, std::uint16_t* out) {
  // Each: two columns' two source pixels, two bytes a lane.
  const auto first = reinterpret_cast<Lanes8>(
      Words2{eight_bytes(source + offset[0]), eight_bytes(source + offset[1])});
  const auto second = reinterpret_cast<Lanes8>(
      Words2{eight_bytes(source + offset[2]), eight_bytes(source + offset[3])});
  Lanes8 first_weights, second_weights;
  std::memcpy(&first_weights, weights, sizeof first_weights);
  std::memcpy(&second_weights, weights + 8, sizeof second_weights);
  const Lanes8 even =
      add_pixel_pairs((first & 0xFF) * first_weights, (second & 0xFF) * second_weights);
  const Lanes8 odd = add_pixel_pairs((first >> 8) * first_weights, (second >> 8) * second_weights);
  std::memcpy(out, &even, sizeof even);
  std::memcpy(out + 8, &odd, sizeof odd);
}

// Target columns [from, to) of one source row, scaled across into `out`, a group at a time.
void scale_across(const Scaler& scaler, const Uint8* source, int from, int to, std::uint16_t* out) {
  const std::size_t* offset = scaler.column_offset.data();
  const std::uint16_t* weights = scaler.column_weights.data();
  int i = from;
  for (; i + kGroupColumns <= to; i += kGroupColumns, out += kGroupLanes) {
    scale_group(source, offset + i, weights + 4 * i, out);
  }
  if (i < to) {  // the last few, the last column standing in for the missing ones
    std::size_t last_offset[kGroupColumns];
    std::uint16_t last_weights[kGroupColumns * 4];
    for (int k = 0; k < kGroupColumns; ++k) {
      const int column = std::min(i + k, to - 1);
      last_offset[k] = offset[column];
      std::memcpy(last_weights + 4 * k, weights + 4 * column, 4 * sizeof *weights);
    }
    scale_group(source, last_offset, last_weights, out);
  }
}

// The margins are written past the cache (non-temporal stores), as SDL's own fill does: only
// the window system reads them again, and a full-screen window is larger than a core's cache.
// Unlike SDL's fill, which writes a row's first pixels up to a 16-byte boundary the ordinary
// way, every store here is streamed: the two kinds of store in one cache line made the narrow,
// unaligned margins of a laptop's window cost as much as scaling the whole frame.
void stream_fill_row(Uint8* row, int count, Uint32 pixel) {
#if defined(__SSE2__)
  int i = 0;
  for (; i < count && reinterpret_cast<std::uintptr_t>(row + 4 * i) % 16 != 0; ++i) {
    _mm_stream_si32(reinterpret_cast<int*>(row + 4 * i), static_cast<int>(pixel));
  }
  const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
  for (; i + 4 <= count; i += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(row + 4 * i), four);
  }
  for (; i < count; ++i) {
    _mm_stream_si32(reinterpret_cast<int*>(row + 4 * i), static_cast<int>(pixel));
  }
#else
  for (int i = 0; i < count; ++i) {
    std::memcpy(row + 4 * i, &pixel, sizeof pixel);
  }
#endif
}

// Streamed stores seen by whatever reads the window surface next.
void end_streaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// A group of two rows scaled across, blended down into 16 bytes of a window row. The weights
// are 16-bit and the sums known to fit 16 bits, so that the compiler keeps all in 16-bit lanes.
[[gnu::always_inline]] inline void blend_group(const std::uint16_t* __restrict upper,
                                               const std::uint16_t* __restrict lower,
                                               std::uint16_t upper_weight,
                                               std::uint16_t lower_weight, Uint8* __restrict out) {
  std::uint16_t joined[kGroupLanes / 2];
  for (int lane = 0; lane < kGroupLanes / 2; ++lane) {
    const auto even =
        static_cast<std::uint16_t>(((std::uint32_t{upper[lane]} * upper_weight) >> 16) +
                                   ((std::uint32_t{lower[lane]} * lower_weight) >> 16) + kRounding);
    const auto odd = static_cast<std::uint16_t>(
        ((std::uint32_t{upper[lane + 8]} * upper_weight) >> 16) +
        ((std::uint32_t{lower[lane + 8]} * lower_weight) >> 16) + kRounding);
    joined[lane] = static_cast<std::uint16_t>((even >> 8) | (odd & 0xFF00));
  }
  std::memcpy(out, joined, sizeof joined);
}

// Two rows scaled across, blended down into `pixels` pixels of a window row. Not inlined: in
// its caller, the compiler no longer sees that the weights fit 16 bits.
[[gnu::noinline]] void blend_down(const std::uint16_t* upper, const std::uint16_t* lower,
                                  std::uint16_t lower_weight, Uint8* out, int pixels) {
  const auto upper_weight = static_cast<std::uint16_t>(kFullWeight - lower_weight);
  int i = 0;
  for (; i + kGroupColumns <= pixels;
       i += kGroupColumns, upper += kGroupLanes, lower += kGroupLanes, out += 16) {
    blend_group(upper, lower, upper_weight, lower_weight, out);
  }
  if (i < pixels) {
    Uint8 last[16];
    blend_group(upper, lower, upper_weight, lower_weight, last);
    std::memcpy(out, last, static_cast<std::size_t>(pixels - i) * 4);
  }
}

// Window rows [from_row, to_row) of `area` (of the target), scaled bilinearly from the frame's
// pixels.
void scale_rows(const Scaler& scaler, const SDL_Surface* frame, SDL_Surface* window_surface,
                Rect area, int from_row, int to_row) {
  thread_local RowPair pair;
  const std::size_t lanes =
      static_cast<std::size_t>((area.width + kGroupColumns - 1) / kGroupColumns) * kGroupLanes;
  if (pair.upper.size() < lanes) {
    pair.upper.resize(lanes);
    pair.lower.resize(lanes);
  }
  const Rect& t = scaler.placement.target;
  const auto* pixels = static_cast<const Uint8*>(frame->pixels);
  const auto source_row = [&](int row) {
    return pixels + static_cast<std::ptrdiff_t>(row) * frame->pitch;
  };
  const int from = area.x - t.x, to = area.right() - t.x;
  pair.upper_row = pair.lower_row = -1;  // the frame may have changed since the last call
  for (int y = from_row; y < to_row; ++y) {
    const Tap row = scaler.rows[static_cast<std::size_t>(y - t.y)];
    if (pair.upper_row != row.first) {
      if (pair.lower_row == row.first) {  // moving down one source row
        std::swap(pair.upper, pair.lower);
        std::swap(pair.upper_row, pair.lower_row);
      } else {
        scale_across(scaler, source_row(row.first), from, to, pair.upper.data());
        pair.upper_row = row.first;
      }
    }
    if (pair.lower_row != row.first + 1) {
      scale_across(scaler, source_row(row.first + 1), from, to, pair.lower.data());
      pair.lower_row = row.first + 1;
    }
    Uint8* out = static_cast<Uint8*>(window_surface->pixels) +
                 static_cast<std::ptrdiff_t>(y) * window_surface->pitch +
                 static_cast<std::ptrdiff_t>(area.x) * 4;
    blend_down(pair.upper.data(), pair.lower.data(), static_cast<std::uint16_t>(row.weight), out,
               area.width);
  }
}

// The window pixels `area` (of the target) take, scaled bilinearly from the frame: each window
// row depends on the frame alone, so the bands give the same pixels however many there are.
void scale_area(SDL_Surface* frame, SDL_Surface* window_surface, const FramePlacement& placement,
                Rect area) {
  Scaler& scaler = scaler_for(placement);
  const SurfaceLock frame_lock(frame);
  const SurfaceLock window_lock(window_surface);
  if (!frame_lock || !window_lock) {
    return;
  }
  const int bands = static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{area.width} * area.height / kBandPixels, 1, std::min(kMostBands, area.height)));
  const auto band_rows = [&](int band) {
    return area.y + static_cast<int>(std::int64_t{area.height} * band / bands);
  };
  run_bands(bands, frame_helpers(), [&](int band) {
    scale_rows(scaler, frame, window_surface, area, band_rows(band), band_rows(band + 1));
  });
}

// The window pixels `area` (of the target) take from an unscaled frame, copied as they are.
void copy_area(SDL_Surface* frame, SDL_Surface* window_surface, const FramePlacement& placement,
               Rect area) {
  const SurfaceLock frame_lock(frame);
  const SurfaceLock window_lock(window_surface);
  if (!frame_lock || !window_lock) {
    return;
  }
  const Rect& t = placement.target;
  for (int y = area.y; y < area.bottom(); ++y) {
    std::memcpy(static_cast<Uint8*>(window_surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * window_surface->pitch +
                    static_cast<std::ptrdiff_t>(area.x) * 4,
                static_cast<const Uint8*>(frame->pixels) +
                    static_cast<std::ptrdiff_t>(y - t.y) * frame->pitch +
                    static_cast<std::ptrdiff_t>(area.x - t.x) * 4,
                static_cast<std::size_t>(area.width) * 4);
  }
}

// The window surface beyond `target` filled with `margin`.
void fill_margins(SDL_Surface* window_surface, const Rect& target, Color margin) {
  const Rect& t = target;
  const Uint32 pixel = SDL_MapRGB(window_surface->format, margin.r, margin.g, margin.b);
  const Rect bands[] = {{0, 0, window_surface->w, t.y},
                        {0, t.bottom(), window_surface->w, window_surface->h - t.bottom()},
                        {0, t.y, t.x, t.height},
                        {t.right(), t.y, window_surface->w - t.right(), t.height}};
  const bool streamed = window_surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(window_surface);
  for (const Rect& band : bands) {
    // Within the window surface, should the placement be for another size.
    const int left = std::max(band.x, 0), top = std::max(band.y, 0);
    const int right = std::min(band.right(), window_surface->w);
    const int bottom = std::min(band.bottom(), window_surface->h);
    if (left >= right || top >= bottom) {
      continue;
    }
    if (!streamed) {
      SDL_Rect rect{left, top, right - left, bottom - top};
      SDL_FillRect(window_surface, &rect, pixel);
      continue;
    }
    for (int y = top; y < bottom; ++y) {
      stream_fill_row(static_cast<Uint8*>(window_surface->pixels) +
                          std::ptrdiff_t{y} * window_surface->pitch + std::ptrdiff_t{left} * 4,
                      right - left, pixel);
    }
  }
  end_streaming();
}

}  // namespace

FramePlacement place_frame(int play_width, int play_height, int surface_width, int surface_height,
                           bool fill) {
  FramePlacement placement{play_width, play_height, {0, 0, play_width, play_height}};
  const bool fits = surface_width >= play_width && surface_height >= play_height;
  if ((fits && !fill) || play_width <= 0 || play_height <= 0 || surface_width <= 0 ||
      surface_height <= 0) {
    return placement;
  }
  // The scale is the smaller of the two ratios, compared without rounding.
  const std::int64_t pw = play_width, ph = play_height, sw = surface_width, sh = surface_height;
  int width = surface_width;
  int height = surface_height;
  if (sw * ph <= sh * pw) {
    height = static_cast<int>(std::max<std::int64_t>(1, ph * sw / pw));
  } else {
    width = static_cast<int>(std::max<std::int64_t>(1, pw * sh / ph));
  }
  placement.target = {(surface_width - width) / 2, (surface_height - height) / 2, width, height};
  return placement;
}

PointerPos to_play_area(const FramePlacement& placement, PointerPos window_point) {
  const Rect& t = placement.target;
  const auto map = [](int point, int origin, int shown, int play) {
    return static_cast<int>(
        floor_div((2 * (std::int64_t{point} - origin) + 1) * play, 2 * std::int64_t{shown}));
  };
  return {map(window_point.x, t.x, t.width, placement.play_width),
          map(window_point.y, t.y, t.height, placement.play_height)};
}

PointerPos to_window(const FramePlacement& placement, PointerPos play_point) {
  const Rect& t = placement.target;
  // The first window pixel whose centre lies at or past the play pixel's near edge.
  const auto map = [](int point, int origin, int shown, int play) {
    return static_cast<int>(
        origin + floor_div(2 * std::int64_t{point} * shown + play - 1, 2 * std::int64_t{play}));
  };
  return {map(play_point.x, t.x, t.width, placement.play_width),
          map(play_point.y, t.y, t.height, placement.play_height)};
}

Rect window_area(const FramePlacement& placement, Rect changed) {
  const Rect& t = placement.target;
  const int left = std::max(changed.x, 0);
  const int top = std::max(changed.y, 0);
  const int right = std::min(changed.right(), placement.play_width);
  const int bottom = std::min(changed.bottom(), placement.play_height);
  if (left >= right || top >= bottom) {
    return {t.x, t.y, 0, 0};
  }
  if (!placement.scaled()) {
    return {t.x + left, t.y + top, right - left, bottom - top};
  }
  if (placement.play_width < 2 || placement.play_height < 2) {
    return t;
  }
  const auto [first_column, end_column] = reached(left, right, t.width, placement.play_width);
  const auto [first_row, end_row] = reached(top, bottom, t.height, placement.play_height);
  return {t.x + first_column, t.y + first_row, end_column - first_column, end_row - first_row};
}

void present_frame(SDL_Surface* frame, SDL_Surface* window_surface, const FramePlacement& placement,
                   Color margin, const Rect* changed) {
  if (frame == nullptr || window_surface == nullptr) {
    return;
  }
  const Rect& t = placement.target;
  if (changed == nullptr) {
    fill_margins(window_surface, t, margin);
  }
  const bool same_32_bit =
      frame->format->format == window_surface->format->format && frame->format->BytesPerPixel == 4;
  const bool whole_frame = frame->w == placement.play_width && frame->h == placement.play_height;
  if (!same_32_bit || !whole_frame || (placement.scaled() && (frame->w < 2 || frame->h < 2))) {
    SDL_Rect target = t.to_sdl();
    SDL_BlitScaled(frame, nullptr, window_surface, &target);
    return;
  }
  Rect area = changed == nullptr ? t : window_area(placement, *changed);
  // Within the window surface too, should the placement be for another size.
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  const int right = std::min(area.right(), window_surface->w);
  const int bottom = std::min(area.bottom(), window_surface->h);
  if (left >= right || top >= bottom) {
    return;
  }
  area = {left, top, right - left, bottom - top};
  if (placement.scaled()) {
    scale_area(frame, window_surface, placement, area);
  } else {
    copy_area(frame, window_surface, placement, area);
  }
}

}  // namespace ramondi
