// Input dispatch: what each key, press, wheel turn and quit event does in each state.
//
// clang-format off
// | State              | I          | Escape         | arrows     | Space, Enter       | press              | wheel  |
// |--------------------|------------|----------------|------------|--------------------|--------------------|--------|
// | MENU               | to LICENSE | -              | -          | new game           | new game           | -      |
// | LICENSE            | -          | to MENU        | -          | -                  | to MENU            | scroll |
// | PLAYING, study     | -          | leave the game | -          | next study screen  | next study screen  | -      |
// | PLAYING, panel     | -          | leave the game | -          | hide the panel     | hide the panel     | -      |
// | PLAYING, answering | -          | leave the game | move focus | choose the focused | choose the one hit | -      |
// | FEEDBACK           | -          | leave the game | -          | -                  | -                  | -      |
// | LEVEL_COMPLETE     | -          | -              | -          | next level         | next level         | -      |
// | GAME_COMPLETE      | -          | -              | -          | to MENU            | to MENU            | -      |
// clang-format on
//
// A quit event closes the session as "stopped" in every state and drops the frame's later events.
// Window events change no state; they only have the next frame drawn again.
#include <algorithm>
#include <vector>

#include "engine/choice_engine.h"
#include "presentation/keyboard_nav.h"

namespace ramondi {

namespace {

bool is_arrow(SDL_Keycode key) {
  return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

}  // namespace

bool ChoiceGame::handle_events() {
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    events.push_back(event);
  }
  // Presses are scaled by the window surface's current size, which a resize has replaced.
  _refresh_screen();

  for (const SDL_Event& e : events) {
    switch (e.type) {
      case SDL_QUIT:
        _finish_session("stopped");
        return false;
      case SDL_KEYDOWN:
        if (e.key.repeat == 0) {
          _handle_key(e.key.keysym.sym);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL repeats every touch as a mouse press; the finger event alone counts, or one tap
        // on the study screen would also answer the question it brings up.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) {
          break;
        }
        [[fallthrough]];
      case SDL_FINGERDOWN:
        if (const std::optional<PointerPos> pos = get_touch_pos(e, screen)) {
          _pointer_pressed(*pos);
        }
        break;
      case SDL_MOUSEWHEEL:
        if (state == GameState::LICENSE) {
          license_scroll_offset = std::max(0, license_scroll_offset - e.wheel.y);
        }
        break;
      case SDL_WINDOWEVENT:
        // Shown, exposed, resized: the window may no longer hold the last frame.
        redraw_needed = true;
        break;
      default:
        break;
    }
  }
  return true;
}

void ChoiceGame::_handle_key(SDL_Keycode key) {
  const bool playing = state == GameState::PLAYING;
  if (key == SDLK_i) {
    if (state == GameState::MENU) {
      state = GameState::LICENSE;
    }
  } else if (key == SDLK_ESCAPE) {
    if (state == GameState::LICENSE) {
      state = GameState::MENU;
    } else if (playing || state == GameState::FEEDBACK) {
      _leave_game();
    }
  } else if (is_arrow(key)) {
    if (playing && !study_phase && !level_study_active()) {
      keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, key);
    }
  } else if (key == SDLK_SPACE || key == SDLK_RETURN) {
    _press(std::nullopt);
  }
}

void ChoiceGame::_pointer_pressed(PointerPos pointer_pos) {
  _press(pointer_pos);
}

void ChoiceGame::_press(std::optional<PointerPos> pointer) {
  const bool playing = state == GameState::PLAYING;
  if (state == GameState::MENU) {
    _start_new_game();
  } else if (state == GameState::LICENSE) {
    if (pointer) {
      state = GameState::MENU;
    }
  } else if (playing && level_study_active()) {
    _advance_study();
  } else if (playing && study_phase) {
    study_phase = false;
  } else if (playing && !pointer) {
    _handle_choice(keyboard_focus_index);
  } else if (playing) {
    for (std::size_t i = 0; i < option_rects.size(); ++i) {
      if (option_rects[i].contains(pointer->x, pointer->y)) {
        _handle_choice(static_cast<int>(i));
        break;
      }
    }
  } else if (state == GameState::LEVEL_COMPLETE) {
    _go_next_level();
  } else if (state == GameState::GAME_COMPLETE) {
    state = GameState::MENU;
  }
}

}  // namespace ramondi
