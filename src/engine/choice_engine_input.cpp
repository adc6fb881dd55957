// Input dispatch: what each key, press, wheel turn and quit event does in each state.
//
// clang-format off
// | State              | I          | R          | C, N        | S           | Escape         | arrows            | 1-4    | PageUp, PageDown | Space, Enter       | press              | wheel       |
// |--------------------|------------|------------|-------------|-------------|----------------|-------------------|--------|------------------|--------------------|--------------------|-------------|
// | MENU               | to LICENSE | to RECORDS | (*)         | to SETTINGS | -              | -                 | -      | -                | new game (*)       | new game (*, **)   | -           |
// | LICENSE            | -          | -          | -           | -           | to MENU        | scroll (+)        | -      | scroll (+)       | -                  | to MENU            | scroll (+)  |
// | RECORDS (#)        | -          | -          | -           | -           | to MENU        | Up, Down: one row | -      | a page           | -                  | to MENU (***)      | one row     |
// | SETTINGS           | -          | -          | -           | -           | to MENU        | move focus        | toggle | -                | toggle the focused | toggle the one hit | -           |
// | CHOOSE_PLAYER (++) | -          | -          | -           | -           | to MENU        | move focus        | choose | a page           | choose the focused | choose the one hit | -           |
// | PLAYING, study     | -          | -          | -           | -           | leave the game | -                 | -      | -                | next study screen  | next study screen  | -           |
// | PLAYING, panel     | -          | -          | -           | -           | leave the game | -                 | -      | -                | hide the panel     | hide the panel     | -           |
// | PLAYING, answering | -          | -          | -           | -           | leave the game | move focus        | -      | -                | choose the focused | choose the one hit | -           |
// | FEEDBACK           | -          | -          | -           | -           | leave the game | -                 | -      | -                | next (++)          | next (++)          | -           |
// | LEVEL_COMPLETE     | -          | -          | -           | -           | leave the game | -                 | -      | -                | next level         | next level         | -           |
// | GAME_COMPLETE      | -          | -          | -           | -           | to MENU        | -                 | -      | -                | to MENU            | to MENU            | -           |
// clang-format on
//
// (*) With a level kept to continue from, level 2 or later: C, Space, Enter and a press continue
// from it, N starts a new game from level 1. Without one, N does nothing and a new game starts
// from level 1.
// (++) Only where the feedback waits for a press (a wrong answer with 정답 보여 주기 on), and while
// read-aloud still speaks only once FEEDBACK_PRESS_AFTER_FRAMES have passed (FeedbackPace).
// A, in every state, reads the screen again while 읽어 주기 is on.
// (**) A press on one of the menu's buttons (MENU_BUTTONS) does what the key it names does
// instead: "C: 이어서 하기" continues, "N: 1단계부터 새로 하기" starts from level 1, "I: 게임 안내"
// opens LICENSE, "R: 기록 보기" RECORDS, "S: 설정" SETTINGS. The browser build has no such buttons,
// nor the R and S keys here: its host page has buttons of its own and opens the records and the
// settings in dialogs.
// (***) A press on a page button shows the page of newer or older sessions instead, one on the
// "O: 기록 폴더 열기" button opens the records folder in the system's file manager, as O does on
// RECORDS (the desktop build alone: the browser keeps its records in the page's storage); one on
// the "Y: 인쇄용 요약" button does what Y does there: it makes the printable summary and opens it;
// one on the chart's Tab button what Tab does.
// (#) Tab, and O and Y (***), on the records alone. Tab turns the chart's panel between the shares
// per day and the answers' tables. While several people share the copy, Left and Right (and the
// buttons beside the name) show the records of the player before or after.
// (++) While several people share the copy, the game opens on the chooser, and P on the menu or
// its "P: 다른 분으로 바꾸기" button opens it; keys 1-8 choose the player of that number on the
// page; a press on a page button turns the page. Whoever is chosen plays from the menu on.
// (+) Down and Up scroll the guide a line, PageDown and PageUp a page, Home and End to either end;
// the wheel a line a notch. Scrolling stops where the last line stands at the bottom of the
// guide's area.
// On SETTINGS a press on a toggle also moves the focus ring there, and one on the way back's
// button goes to MENU; a press elsewhere does nothing. A press on an option moves the focus ring
// there before it is chosen.
// A quit event closes the session as "stopped" in every state and drops the frame's later events.
// Window events change no state; they only have the next frame drawn again. On the desktop, F11
// and Alt+Enter toggle full screen and do nothing else.
//
// A press or touch within DOUBLE_PRESS_MS of the press (or host-page action) that brought up the
// screen shown is dropped before the table is consulted: a double click on a study screen would
// otherwise answer a question never seen. Keys are never dropped.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/choice_engine.h"
#include "presentation/keyboard_nav.h"
#include "presentation/layout.h"
#include "presentation/settings_screen.h"

namespace ramondi {

namespace {

bool is_arrow(SDL_Keycode key) {
  return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

bool guide_scroll_key(SDL_Keycode key) {
  return key == SDLK_DOWN || key == SDLK_UP || key == SDLK_PAGEDOWN || key == SDLK_PAGEUP ||
         key == SDLK_HOME || key == SDLK_END;
}

bool is_full_screen_key(const SDL_Keysym& key) {
  return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

// The menu's letter keys and what each does there; on every other screen they do nothing, and
// no later row of the table sees them.
struct MenuKey {
  SDL_Keycode key;
  bool desktop_only;  // the browser's host page opens these in dialogs of its own
  void (*act)(ChoiceGame& game);
};
constexpr std::array<MenuKey, 5> MENU_KEYS{{
    {SDLK_i, false, [](ChoiceGame& game) { game.state = GameState::LICENSE; }},
    {SDLK_r, true, [](ChoiceGame& game) { game._open_records(); }},
    {SDLK_c, false,
     [](ChoiceGame& game) {
       if (game.continuing.offered()) {
         game._continue_game();
       }
     }},
    {SDLK_n, false,
     [](ChoiceGame& game) {
       if (game.continuing.offered()) {
         game._start_new_game();
       }
     }},
    {SDLK_s, true, [](ChoiceGame& game) { game.settings_panel.open(); }},
}};

// False for every key but the menu's letters.
bool menu_key(ChoiceGame& game, SDL_Keycode key) {
  const auto found = std::find_if(MENU_KEYS.begin(), MENU_KEYS.end(),
                                  [key](const MenuKey& entry) { return entry.key == key; });
  if (found == MENU_KEYS.end()) {
    return false;
  }
  if (game.state == GameState::MENU && !(IS_WEB_PLATFORM && found->desktop_only)) {
    found->act(game);
  }
  return true;
}

}  // namespace

bool ChoiceGame::handle_events() {
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    events.push_back(event);
  }
  player_screens.note_typing(state);
  // Presses are scaled by the window surface's current size, which a resize has replaced.
  _refresh_screen();
  const std::uint64_t now = clock.now();  // the time of every press of this frame
  for (const SDL_Event& e : events) {
    if (e.type == SDL_QUIT) {
      _finish_session("stopped");
      return false;
    }
    _handle_event(e, now);
  }
  return true;
}

void ChoiceGame::_handle_event(const SDL_Event& e, std::uint64_t now) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat != 0) {
        break;
      }
      // The text of the key that opened the name's screen is not part of the name.
      player_screens.note_typing(state);
      if (!IS_WEB_PLATFORM && is_full_screen_key(e.key.keysym)) {
        window_fit.toggle_full_screen(window.get());
        redraw_needed = true;
      } else {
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
      if (const std::optional<PointerPos> pos = get_touch_pos(e, window_surface)) {
        if (press_guard.too_soon(now)) {
          break;
        }
        const ScreenIdentity before = _screen_identity();
        _pointer_pressed(to_play_area(frame_placement, *pos));
        press_guard.took_press(now, before);
      }
      break;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      if constexpr (!IS_WEB_PLATFORM) {
        player_screens.text(e, state);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (state == GameState::LICENSE) {
        _scroll_guide(-static_cast<long long>(e.wheel.y));
      } else if (state == GameState::RECORDS) {
        records.scroll(-e.wheel.y);
      }
      break;
    case SDL_WINDOWEVENT:
      // SDL follows a close with the quit event; a signal sends that alone.
      window_closed = window_closed || e.window.event == SDL_WINDOWEVENT_CLOSE;
      // Shown, exposed, resized: the window may no longer hold the last frame.
      redraw_needed = true;
      if constexpr (!IS_WEB_PLATFORM) {
        window_fit.fit(window.get(), metrics.SCREEN_WIDTH, metrics.SCREEN_HEIGHT,
                       copy_number.number());
      }
      break;
    default:
      break;
  }
}

ChoiceGame::ScreenIdentity ChoiceGame::_screen_identity() const {
  return {state, study_index, study_phase, trial_generation_};
}

void ChoiceGame::_handle_key(SDL_Keycode key) {
  const bool playing = state == GameState::PLAYING;
  Speech* reader = settings_panel.is_on(Setting::read_aloud) ? speech.get() : nullptr;
  if (_players_screens_key(key) || menu_key(*this, key) ||
      (state == GameState::RECORDS && records.key(key, reader)) ||
      settings_panel.key(key, *ui_renderer)) {
    return;
  }
  if (key == SDLK_a) {
    if (settings_panel.is_on(Setting::read_aloud)) {
      read_aloud.say_again([this] { return screen_words(*this); }, *speech);
    }
  } else if (key == SDLK_ESCAPE) {
    if (state == GameState::LICENSE || state == GameState::RECORDS ||
        state == GameState::SETTINGS) {
      state = GameState::MENU;
    } else if (playing || state == GameState::FEEDBACK || state == GameState::LEVEL_COMPLETE ||
               state == GameState::GAME_COMPLETE) {
      _leave_game();
    }
  } else if (state == GameState::LICENSE && guide_scroll_key(key)) {
    const int page = guide_page_lines(metrics, ui_renderer->font_small);
    switch (key) {
      case SDLK_DOWN:
        _scroll_guide(1);
        break;
      case SDLK_UP:
        _scroll_guide(-1);
        break;
      case SDLK_PAGEDOWN:
        _scroll_guide(page);
        break;
      case SDLK_PAGEUP:
        _scroll_guide(-page);
        break;
      case SDLK_HOME:
        license_scroll_offset = 0;
        break;
      default:
        license_scroll_offset = _guide_last_offset();
        break;
    }
  } else if (is_arrow(key)) {
    if (playing && !study_phase && !level_study_active()) {
      keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, key);
    }
  } else if (key == SDLK_SPACE || key == SDLK_RETURN) {
    _press(std::nullopt);
  }
}

bool ChoiceGame::_players_screens_key(SDL_Keycode key) {
  if constexpr (IS_WEB_PLATFORM) {
    // The browser's chooser is the page's buttons over this chooser, which keeps its keys (A
    // reads it again, as every screen); the other players' screens are the page's dialogs.
    if (state != GameState::CHOOSE_PLAYER || key == SDLK_a) {
      return false;
    }
    _take_players_step(player_screens.chooser_key(key));
    return true;
  }
  const bool shared = player_screens.turns().shared();
  if (const std::optional<PlayersStep> step = player_screens.key(state, key)) {
    _take_players_step(*step);
  } else if (state == GameState::CHOOSE_PLAYER || state == GameState::PLAYERS) {
    return false;  // A: read again, as on every screen
  } else if (key == SDLK_5 && state == GameState::SETTINGS && !IS_WEB_PLATFORM) {
    settings_panel.focus_index = static_cast<int>(SETTING_COUNT);
    _take_players_step(player_screens.open_players());
  } else if (key == SDLK_p && state == GameState::MENU && !IS_WEB_PLATFORM && shared) {
    _take_players_step(player_screens.open_chooser());
  } else {
    return key == SDLK_p;
  }
  return true;
}

void ChoiceGame::_scroll_guide(long long lines) {
  const long long to = static_cast<long long>(license_scroll_offset) + lines;
  license_scroll_offset = static_cast<int>(std::clamp<long long>(to, 0, _guide_last_offset()));
}

int ChoiceGame::_guide_last_offset() const {
  const auto lines = split_guide_lines(language_manager.get_guide_text());
  return guide_last_offset(metrics, ui_renderer->font_small, static_cast<int>(lines.size()));
}

void ChoiceGame::_pointer_pressed(PointerPos pointer_pos) {
  _press(pointer_pos);
}

void ChoiceGame::_press(std::optional<PointerPos> pointer) {
  const bool playing = state == GameState::PLAYING;
  if (state == GameState::MENU) {
    if (const auto key = pointer ? menu_buttons.key_at(*pointer, *ui_renderer) : std::nullopt) {
      _handle_key(*key);
      return;
    }
    if (continuing.offered()) {
      _continue_game();
    } else {
      _start_new_game();
    }
  } else if (state == GameState::FEEDBACK) {
    _press_feedback();
  } else if (state == GameState::SETTINGS) {
    // The browser has none of the players' screens, nor their code in its download.
    if (settings_panel.press(pointer, *ui_renderer) && !IS_WEB_PLATFORM) {
      _take_players_step(player_screens.open_players());
    }
  } else if (state == GameState::CHOOSE_PLAYER) {
    if constexpr (!IS_WEB_PLATFORM) {
      _take_players_step(player_screens.press(state, pointer, ui_renderer->font_small));
    }
  } else if (state == GameState::PLAYERS || state == GameState::PLAYER_NAME) {
    if (IS_WEB_PLATFORM) {
      // The browser has none of the players' screens.
    } else if (pointer) {
      _take_players_step(player_screens.press(state, pointer, ui_renderer->font_small));
    } else {
      _handle_key(SDLK_RETURN);
    }
  } else if (state == GameState::LICENSE || state == GameState::RECORDS) {
    Speech* reader = settings_panel.is_on(Setting::read_aloud) ? speech.get() : nullptr;
    if (pointer && !(state == GameState::RECORDS &&
                     records.press(*pointer, ui_renderer->font_small, reader))) {
      state = GameState::MENU;
    }
  } else if (playing && level_study_active()) {
    _advance_study();
  } else if (playing && study_phase) {
    study_phase = false;
    answer_log.question_shown();
  } else if (playing && !pointer) {
    _handle_choice(keyboard_focus_index);
  } else if (playing) {
    for (std::size_t i = 0; i < option_rects.size(); ++i) {
      if (option_rects[i].contains(pointer->x, pointer->y)) {
        // The ring marks the pressed option during its feedback, as a key's choice would be.
        keyboard_focus_index = static_cast<int>(i);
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
