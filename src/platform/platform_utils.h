// The differences between Windows, macOS, Linux and the browser build: platform name, process
// set-up, resource paths, the UI font with its fallbacks, and pointer positions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "platform/types.h"
#include "platform/web_host.h"

namespace ramondi {

// Declared only where the build defines RAMONDI_WEB: in the sources listed as
// RAMONDI_FLAG_SOURCES in CMakeLists.txt, which are built once per value, and in what links
// them. Anywhere else a use of it does not compile, so no file built once depends on it.
#ifdef RAMONDI_WEB
inline constexpr bool IS_WEB_PLATFORM = RAMONDI_WEB != 0;
#endif

// ---- Platform and set-up -----------------------------------------------------------------

// A lower-case word naming the system: "win…", "darwin", "linux…", "emscripten", or another.
std::string platform_identifier();
// "Windows", "macOS", "Linux", or the identifier itself.
std::string get_platform(std::string_view identifier = platform_identifier());
bool is_windows();
bool is_macos();
bool is_linux();

// Marks the process DPI-aware on Windows; on the Linux desktop sets SDL_AUDIODRIVER to
// "pulseaudio" when the variable is not present at all.
void setup_display_environment();
// Lets a hang-up (the terminal that started the game closed) end the game as SIGTERM does,
// which SDL turns into a quit event. A hang-up that the starter ignores (nohup) stays ignored.
void treat_hangup_as_terminate();
// Lets a write to a closed pipe (`ramondi | head`, a terminal gone) fail as an error instead of
// ending the program with SIGPIPE, so that a broken standard output never stops the game.
void ignore_broken_pipe();

// Whether the SDL video driver of that name keeps a framebuffer of its own for window surfaces
// (x11, windows, offscreen, dummy); Wayland, Cocoa and KMSDRM have none.
bool has_own_framebuffer(std::string_view video_driver);
// Called after SDL_Init, before the first window surface: asks for the video driver's own
// framebuffer where it has one, which costs far less than SDL's texture-backed surface without a
// GPU; elsewhere SDL's default stays. A user's SDL_FRAMEBUFFER_ACCELERATION still wins.
void choose_window_framebuffer();

// ---- Resource paths ----------------------------------------------------------------------

// Where an installed program's files lie, relative to its directory: bin/ramondi (`cmake
// --install`) or games/ramondi (the Debian package) beside share/ramondi.
inline constexpr std::string_view INSTALLED_RESOURCE_DIR = "../share/ramondi";
// The resource base of a program in `program_dir`: that directory when it holds assets/ (a build
// directory, an unpacked Windows folder), else `program_dir`/INSTALLED_RESOURCE_DIR when that
// does, else `program_dir` itself.
std::filesystem::path resource_base_of(const std::filesystem::path& program_dir);
// The directory that holds the program's own files (resource_base_of the executable's
// directory), absolute.
std::filesystem::path resource_base();
// Replaces the resource base, for tests; an empty path restores the program's own.
void set_resource_base(const std::filesystem::path& base);
// The resource base joined with the relative path, neither tested nor normalised.
std::string get_resource_path(std::string_view relative_path);

inline constexpr std::string_view FONT_RELATIVE_PATH = "assets/fonts/malgun.ttf";
// The first font file candidate that exists under the resource base.
std::optional<std::string> get_font_path();
// The system font family for this platform, lower case without blanks.
std::string get_font_name();
// Whether a family name matches an installed family, compared lower case and without blanks.
// A substitute that the system offers for another family does not count.
std::optional<std::pair<std::string, int>> find_system_font(std::string_view family);

// The UI font at `size` pixels: the first existing candidate file, else the system font, else
// the default font compiled into the program. Throws only when the default font fails.
Font load_ui_font(int size);
// The compiled-in default font at `size` pixels.
Font load_default_font(int size);

// ---- Display -----------------------------------------------------------------------------

// The desktop's current display mode as (width, height), initialising SDL's video subsystem
// when SDL is not up; nothing when a query fails.
std::optional<std::pair<int, int>> sdl_desktop_size();
// Where the window's drawing area may lie on its display: the display's usable bounds (without
// task bars and docks) less the window's borders, in desktop coordinates; nothing when SDL cannot
// tell. Borders that the window manager has not reported yet count as none.
std::optional<Rect> sdl_window_room(SDL_Window* window);

// ---- Copies running at once --------------------------------------------------------------

// Which of the copies of a program named `name` that one user runs at once this one is: 0 for
// the first, 1 while another runs, and so on, the lowest number free, held while the object
// lives and freed by the system when the process ends, however it ends. Where the system cannot
// tell (or after a default construction), 0. On Linux an abstract socket per display, on Windows
// a named mutex; no file is made.
class CopyNumber {
 public:
  CopyNumber() = default;
  explicit CopyNumber(std::string_view name);
  ~CopyNumber();
  CopyNumber(CopyNumber&& other) noexcept;
  CopyNumber& operator=(CopyNumber&& other) noexcept;
  int number() const { return number_; }

 private:
  int number_ = 0;
  std::intptr_t handle_ = -1;  // the socket's descriptor or the mutex's handle; -1: none held
};

// ---- Pointer positions -------------------------------------------------------------------

struct PointerPos {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(PointerPos, PointerPos) = default;
};

double _clamp(double value, double minimum, double maximum);
std::optional<CanvasMetrics> _get_web_canvas_metrics();
std::optional<PointerPos> _map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                                    double client_y);
// A press in window-surface pixels: a mouse button event's own position, a finger's normalised
// position scaled by the surface's current size (in the browser build mapped through the canvas
// metrics), or nothing for any other event.
std::optional<PointerPos> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen);

}  // namespace ramondi
