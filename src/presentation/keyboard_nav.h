// Arrow-key focus between option rectangles, chosen from their geometry alone, and the ring.
#pragma once

#include <optional>
#include <vector>

#include "platform/types.h"

namespace ramondi {

// The index to focus next for an arrow key; stops at the edges, never wraps.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);
// The ring: `rect` grown by `padding` on every side, outlined `width` thick.
void draw_rect_focus(SDL_Surface* screen, Rect rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);

}  // namespace ramondi
