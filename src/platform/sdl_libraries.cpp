#include "platform/sdl_libraries.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/types.h"

namespace ramondi {

namespace {

// Video drivers that show nothing: SDL falls back on them when no display answers.
constexpr std::string_view WINDOWLESS_DRIVERS[] = {"offscreen", "dummy", "evdev"};

// Standard error held back in a file of its own while SDL tries its video drivers: a library
// that finds no display (libwayland without XDG_RUNTIME_DIR) says so there itself, before the
// game can say what it means for the player. What was held is given back, or dropped when the
// game's own line says it better.
class HeldStandardError {
 public:
  HeldStandardError() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    std::fflush(stderr);
    file_.reset(std::tmpfile());
    if (file_) {
      saved_ = ::dup(STDERR_FILENO);
      if (saved_ >= 0 && ::dup2(::fileno(file_.get()), STDERR_FILENO) < 0) {
        ::close(std::exchange(saved_, -1));
      }
    }
#endif
  }
  ~HeldStandardError() {
    release(false);
  }
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // Standard error back where it was, followed by what was written meanwhile unless `drop`.
  void release(bool drop) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    if (saved_ < 0) {
      return;
    }
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(std::exchange(saved_, -1));
    std::rewind(file_.get());
    char buffer[4096];
    for (std::size_t got; !drop && (got = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0;) {
      std::fwrite(buffer, 1, got, stderr);
    }
    std::fflush(stderr);
#else
    static_cast<void>(drop);
#endif
  }

 private:
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, CloseFile> file_;
  int saved_ = -1;
#endif
};

// Whether SDL fell back on a driver that shows nothing without being asked for one: there is no
// display at all (DISPLAY names a server that is not there).
bool windowless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver && (!asked || !*asked) &&
         std::find(std::begin(WINDOWLESS_DRIVERS), std::end(WINDOWLESS_DRIVERS), driver) !=
             std::end(WINDOWLESS_DRIVERS);
}

}  // namespace

bool start_sdl_video() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    return true;
  }
  HeldStandardError held;
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  held.release(started && windowless());
  return started;
}

void start_sdl_libraries() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0 || !start_sdl_video()) {
    throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
  }
  // The game would run on with no window.
  if (windowless()) {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    throw std::runtime_error(std::string("no display to open the window on (DISPLAY=") +
                             (display ? display : "") +
                             ", WAYLAND_DISPLAY=" + (wayland ? wayland : "") + ")");
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  }
}

void start_ttf() {
  if (TTF_WasInit() == 0) {
    TTF_Init();
  }
}

void stop_sdl_libraries() {
  while (TTF_WasInit() > 0) {
    TTF_Quit();
  }
  SDL_Quit();
}

}  // namespace ramondi
