/*
 * Builds SDL events field by field and puts them on SDL's queue. The builders all start from
 * bare_event, which zeroes the whole union before setting the type, so fields left unset read as
 * zero. The push helpers pass a built event to push_event.
 */
#include "support/events.h"

namespace ramondi::testing {

SDL_Event key_event(SDL_Keycode key, bool repeat, Uint16 modifiers) {
  SDL_Event event = bare_event(SDL_KEYDOWN);
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event click_event(int x, int y, Uint8 button) {
  SDL_Event event = bare_event(SDL_MOUSEBUTTONDOWN);
  event.button.button = button;
  event.button.state = SDL_PRESSED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event finger_event(float x, float y) {
  SDL_Event event = bare_event(SDL_FINGERDOWN);
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event wheel_event(int y) {
  SDL_Event event = bare_event(SDL_MOUSEWHEEL);
  event.wheel.y = y;
  return event;
}

SDL_Event window_event(Uint8 what) {
  SDL_Event event = bare_event(SDL_WINDOWEVENT);
  event.window.event = what;
  return event;
}

SDL_Event bare_event(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

void push_event(SDL_Event event) {
  // SDL copies the event into its queue, so a pointer to the local parameter is enough.
  SDL_PushEvent(&event);
}

void push_key(SDL_Keycode key, bool repeat, Uint16 modifiers) {
  push_event(key_event(key, repeat, modifiers));
}

void push_click(int x, int y, Uint8 button) {
  push_event(click_event(x, y, button));
}

void push_finger(float x, float y) {
  push_event(finger_event(x, y));
}

void push_wheel(int y) {
  push_event(wheel_event(y));
}

void push_quit() {
  push_event(bare_event(SDL_QUIT));
}

void drain_events() {
  // Pumping first moves input still pending in the system into the queue, where the flush can
  // remove it.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace ramondi::testing
