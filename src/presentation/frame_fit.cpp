#include "presentation/frame_fit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ramondi {

namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// One window pixel's two source pixels along a row or a column: `first` and the one after it,
// the latter weighted `weight` / 65535.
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

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));
using Words2 = std::uint64_t __attribute__((vector_size(16)));

// The eight bytes of two neighbouring pixels, each in a 16-bit lane. Read as one word and
// interleaved with zeros, which compilers keep in vector registers throughout.
Lanes8 widened_pair(const Uint8* pixels) {
  std::uint64_t word;
  std::memcpy(&word, pixels, sizeof word);
  const Bytes16 bytes = reinterpret_cast<Bytes16>(Words2{word, 0});
  const Bytes16 zero{};
  return reinterpret_cast<Lanes8>(
      __builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

// What scaling into one placement needs, kept while the placement stays: per target column the
// byte offset of its first source pixel and the weights of both (8-bit fractions, summing to
// 256, for each of the four bytes); per target row its taps (16-bit fractions); and the two
// source rows scaled across, as 256 × each byte, with room for a source row widened.
struct Scaler {
  FramePlacement placement;
  std::vector<std::size_t> column_offset;
  std::vector<Lanes8> column_weights;
  std::vector<Tap> rows;
  std::vector<std::uint16_t> wide, upper, lower;
  int upper_row = -1, lower_row = -1;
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
  scaler.placement = placement;
  scaler.column_offset.resize(static_cast<std::size_t>(t.width));
  scaler.column_weights.resize(static_cast<std::size_t>(t.width));
  for (int i = 0; i < t.width; ++i) {
    const Tap column = tap(i, t.width, placement.play_width);
    const auto second = static_cast<std::uint16_t>((column.weight + 128) >> 8);
    const auto first = static_cast<std::uint16_t>(256 - second);
    scaler.column_offset[static_cast<std::size_t>(i)] = static_cast<std::size_t>(column.first) * 4;
    scaler.column_weights[static_cast<std::size_t>(i)] =
        Lanes8{first, first, first, first, second, second, second, second};
  }
  scaler.rows.resize(static_cast<std::size_t>(t.height));
  for (int i = 0; i < t.height; ++i) {
    scaler.rows[static_cast<std::size_t>(i)] = tap(i, t.height, placement.play_height);
  }
  scaler.wide.assign(static_cast<std::size_t>(placement.play_width) * 4, 0);
  scaler.upper.assign(static_cast<std::size_t>(t.width) * 4, 0);
  scaler.lower.assign(static_cast<std::size_t>(t.width) * 4, 0);
  return scaler;
}

// Target columns [from, to) of one source row, scaled across into `out` (4 lanes a column).
void scale_across(Scaler& scaler, const Uint8* source, int from, int to, std::uint16_t* out) {
  const std::size_t* offset = scaler.column_offset.data();
  const Lanes8* weights = scaler.column_weights.data();
  int i = from;
  for (; i + 2 <= to; i += 2) {
    const Lanes8 a = widened_pair(source + offset[i]) * weights[i];
    const Lanes8 b = widened_pair(source + offset[i + 1]) * weights[i + 1];
    const Lanes8 sum = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11) +
                       __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
    std::memcpy(out + 4 * static_cast<std::ptrdiff_t>(i), &sum, sizeof sum);
  }
  for (; i < to; ++i) {
    const Uint8* pair = source + offset[i];
    for (int byte = 0; byte < 4; ++byte) {
      out[4 * i + byte] =
          static_cast<std::uint16_t>(pair[byte] * weights[i][0] + pair[4 + byte] * weights[i][4]);
    }
  }
}

// Two rows scaled across, blended down into `count` bytes of a window row. The weights are
// 16-bit so that the compiler can keep the products' high halves in 16-bit vector lanes.
__attribute__((noinline)) void blend_down(const std::uint16_t* __restrict upper,
                                          const std::uint16_t* __restrict lower,
                                          std::uint16_t lower_weight, Uint8* __restrict out,
                                          std::size_t count) {
  const auto upper_weight = static_cast<std::uint16_t>(kFullWeight - lower_weight);
  std::size_t k = 0;
  // Blocks of a fixed size, which the compiler turns into vector code.
  for (; k + 16 <= count; k += 16) {
    for (std::size_t lane = k; lane < k + 16; ++lane) {
      const std::uint32_t sum = ((std::uint32_t{upper[lane]} * upper_weight) >> 16) +
                                ((std::uint32_t{lower[lane]} * lower_weight) >> 16);
      out[lane] = static_cast<Uint8>((sum + kRounding) >> 8);
    }
  }
  for (; k < count; ++k) {
    const std::uint32_t sum = ((std::uint32_t{upper[k]} * upper_weight) >> 16) +
                              ((std::uint32_t{lower[k]} * lower_weight) >> 16);
    out[k] = static_cast<Uint8>((sum + kRounding) >> 8);
  }
}

// The window pixels `area` (of the target) take, scaled bilinearly from the frame.
void scale_area(SDL_Surface* frame, SDL_Surface* window_surface, const FramePlacement& placement,
                Rect area) {
  Scaler& scaler = scaler_for(placement);
  const Rect& t = placement.target;
  const SurfaceLock frame_lock(frame);
  const SurfaceLock window_lock(window_surface);
  if (!frame_lock || !window_lock) {
    return;
  }
  const auto* pixels = static_cast<const Uint8*>(frame->pixels);
  const auto source_row = [&](int row) {
    return pixels + static_cast<std::ptrdiff_t>(row) * frame->pitch;
  };
  const int from = area.x - t.x, to = area.right() - t.x;
  scaler.upper_row = scaler.lower_row = -1;  // the frame changed since the last call
  for (int y = area.y; y < area.bottom(); ++y) {
    const Tap row = scaler.rows[static_cast<std::size_t>(y - t.y)];
    if (scaler.upper_row != row.first) {
      if (scaler.lower_row == row.first) {  // moving down one source row
        std::swap(scaler.upper, scaler.lower);
        std::swap(scaler.upper_row, scaler.lower_row);
      } else {
        scale_across(scaler, source_row(row.first), from, to, scaler.upper.data());
        scaler.upper_row = row.first;
      }
    }
    if (scaler.lower_row != row.first + 1) {
      scale_across(scaler, source_row(row.first + 1), from, to, scaler.lower.data());
      scaler.lower_row = row.first + 1;
    }
    Uint8* out = static_cast<Uint8*>(window_surface->pixels) +
                 static_cast<std::ptrdiff_t>(y) * window_surface->pitch +
                 static_cast<std::ptrdiff_t>(area.x) * 4;
    const auto lanes = static_cast<std::size_t>(from) * 4;
    blend_down(scaler.upper.data() + lanes, scaler.lower.data() + lanes,
               static_cast<std::uint16_t>(row.weight), out,
               static_cast<std::size_t>(area.width) * 4);
  }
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
    const Uint32 pixel = SDL_MapRGB(window_surface->format, margin.r, margin.g, margin.b);
    const SDL_Rect bands[] = {{0, 0, window_surface->w, t.y},
                              {0, t.bottom(), window_surface->w, window_surface->h - t.bottom()},
                              {0, t.y, t.x, t.height},
                              {t.right(), t.y, window_surface->w - t.right(), t.height}};
    for (const SDL_Rect& band : bands) {
      if (band.w > 0 && band.h > 0) {
        SDL_FillRect(window_surface, &band, pixel);
      }
    }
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
