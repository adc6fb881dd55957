// SDL and SDL_ttf for the whole process: the one place that starts and stops them.
#pragma once

namespace ramondi {

// Starts SDL's video (start_sdl_video), timer and event subsystems, then SDL_ttf. Calls after the
// first add to SDL's own counts and leave SDL_ttf as it is. Throws std::runtime_error with SDL's
// message, or naming the display when SDL, asked for no driver, found none that shows a window.
void start_sdl_libraries();
// Starts SDL's video, once; false when it cannot. What the display libraries say on standard
// error meanwhile is held back and dropped when no display answers, so that the game's own line
// about it is the only one.
bool start_sdl_video();
// SDL_ttf alone, for fonts opened without a game (font look-ups, tools, tests); quietly does
// nothing when it fails, as opening the font then fails with the reason.
void start_ttf();
// Stops SDL_ttf, however often it was started, then SDL. Fonts, surfaces and windows made with
// them must be gone.
void stop_sdl_libraries();

}  // namespace ramondi
