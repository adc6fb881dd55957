// The double-press guard: a press or touch within DOUBLE_PRESS_MS of the press (or host-page
// action) that brought up the screen shown is dropped, so that a double click on a study screen
// does not answer a question never seen. Keys are never dropped. The engine owns one, gives it
// the screen shown, and asks it before each press.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include "content/constants.h"

namespace ramondi {

class PressGuard {
 public:
  // What a press can move on from (the engine's screen identity): the state, the study screen,
  // whether the study phase shows and the trial, a new trial being a new screen.
  using Screen = std::tuple<GameState, int, bool, std::uint64_t>;
  // The screen shown now.
  using ShownScreen = std::function<Screen()>;

  explicit PressGuard(ShownScreen shown) : shown_(std::move(shown)) {}
  // Whether a press at `now` (milliseconds) is dropped: the screen shown was brought up less
  // than DOUBLE_PRESS_MS before by a press or the host page, and still shows.
  bool too_soon(std::uint64_t now) const;
  // A press at `now` was taken on `before`: when the screen shown now is another, the window
  // opens for it; one on the same screen leaves the guard as it was.
  void took_press(std::uint64_t now, const Screen& before);
  // The host page changed the screen at `now`: the window opens for the screen shown now.
  void note_screen_change(std::uint64_t now);

 private:
  struct Change {
    std::uint64_t at;
    Screen screen;  // the screen it brought up
  };
  ShownScreen shown_;
  // The last change; its window lasts while that screen shows: a key or the feedback's end that
  // brings up another screen closes it.
  std::optional<Change> change_;
};

}  // namespace ramondi
