// The entry points: the start-up banner, the desktop program and its clean-up.
#pragma once

#include <string>

namespace ramondi {

// Five lines: a rule of 60 "=", the title, the subtitle, the rule, and the platform line.
std::string banner_text();
// The banner on standard output, flushed.
void print_banner();
// The desktop program: banner, the game until it is closed, clean-up. Gives the exit status:
// 0 after a normal quit; 1 after a failure or with session rows that no place took, named in
// one line on standard error.
int run_desktop();
// Shuts SDL_ttf and SDL down, however often they were initialised.
void shutdown_sdl();

}  // namespace ramondi
