/*
 * Remembers the last screen change and when it came, and calls a press too soon while that same
 * screen shows and its window is open.
 */
#include "engine/press_guard.h"

namespace ramondi {

bool PressGuard::too_soon(std::uint64_t now) const {
  return change_ && change_->screen == shown_() && now - change_->at < DOUBLE_PRESS_MS;
}

void PressGuard::took_press(std::uint64_t now, const Screen& before) {
  if (Screen shown = shown_(); shown != before) {
    change_ = Change{now, std::move(shown)};
  }
}

void PressGuard::note_screen_change(std::uint64_t now) {
  change_ = Change{now, shown_()};
}

}  // namespace ramondi
