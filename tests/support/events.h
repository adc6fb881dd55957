// SDL events as a player's keys, clicks, touches and the window produce them, to hand to the
// program directly or through SDL's queue.
#pragma once

#include <SDL.h>

namespace ramondi::testing {

// A key pressed, or held down when `repeat`.
SDL_Event key_event(SDL_Keycode key, bool repeat = false, Uint16 modifiers = KMOD_NONE);
// A mouse button pressed at a window point.
SDL_Event click_event(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
// A finger put down at a point given in fractions of the window's width and height.
SDL_Event finger_event(float x, float y);
// The mouse wheel turned by `y` steps, away from the player when positive.
SDL_Event wheel_event(int y);
// The window told something happened to it, e.g. SDL_WINDOWEVENT_EXPOSED.
SDL_Event window_event(Uint8 what);
// An event of the type and nothing more.
SDL_Event bare_event(Uint32 type);

// The events above, put on SDL's queue for the next frame.
void push_event(SDL_Event event);
void push_key(SDL_Keycode key, bool repeat = false, Uint16 modifiers = KMOD_NONE);
void push_click(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void push_finger(float x, float y);
void push_wheel(int y);
void push_quit();
// Empties SDL's queue, so that no event reaches the next test.
void drain_events();

}  // namespace ramondi::testing
