#include "platform/platform_utils.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/default_font.h"
#include "platform/sdl_libraries.h"
#include "platform/utf8.h"

#if defined(_WIN32)
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <csignal>
#endif
#if defined(__linux__)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#endif

namespace ramondi {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

#if !defined(__EMSCRIPTEN__)
// Lower case without blanks: the form in which family names are compared.
std::string normalise_family(std::string_view family) {
  std::string result;
  for (char c : family) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isspace(byte)) {
      result += static_cast<char>(std::tolower(byte));
    }
  }
  return result;
}

#endif

#if defined(_WIN32)
// The system families that Windows itself ships, by the file they live in: there is no
// fontconfig to ask, and the Fonts folder is the one place all versions keep them.
struct WindowsFont {
  std::string_view family;
  std::string_view file;
};
constexpr WindowsFont WINDOWS_FONTS[] = {{"malgungothic", "malgun.ttf"}};

std::filesystem::path windows_fonts_dir() {
  const wchar_t* windir = _wgetenv(L"WINDIR");
  return std::filesystem::path(windir && *windir ? windir : L"C:\\Windows") / L"Fonts";
}
#elif !defined(__EMSCRIPTEN__)
// Fontconfig's objects, each released by its own function.
template <typename T, void (*Destroy)(T*)>
struct FontConfigDeleter {
  void operator()(T* object) const { Destroy(object); }
};
template <typename T, void (*Destroy)(T*)>
using FontConfigPtr = std::unique_ptr<T, FontConfigDeleter<T, Destroy>>;

// Loaded at the first lookup; a configuration of our own, unlike the one FcInit makes, is
// released at exit.
FcConfig* font_config() {
  static const FontConfigPtr<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
  return config.get();
}
#endif

std::filesystem::path& resource_base_override() {
  static std::filesystem::path base;
  return base;
}

std::filesystem::path executable_directory() {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path dir = path_from_utf8(base);
    SDL_free(base);
    // SDL ends the directory with a separator; the base is kept without one.
    if (!dir.has_filename()) {
      dir = dir.parent_path();
    }
    return std::filesystem::absolute(dir);
  }
  std::error_code error;
#if defined(__linux__)
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    return exe.parent_path();
  }
#endif
  return std::filesystem::current_path(error);
}

// A file cut short or damaged past its tables still opens, and then draws nothing or fails on
// its first line; such a face counts as one that does not open.
bool draws_sample(TTF_Font* font) {
  SurfacePtr sample(TTF_RenderUTF8_Blended(font, "가나다 한글 ABC abc 123", {0, 0, 0, 255}));
  if (!sample) {
    return false;
  }
  const SurfaceLock lock(sample.get());
  if (!lock) {
    return false;
  }
  bool ink = false;
  for (int y = 0; y < sample->h && !ink; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(sample->pixels) + static_cast<std::ptrdiff_t>(y) * sample->pitch);
    for (int x = 0; x < sample->w && !ink; ++x) {
      ink = (row[x] & sample->format->Amask) != 0;
    }
  }
  return ink;
}

struct SurfaceSize {
  int width = 0;
  int height = 0;
};

SurfaceSize surface_size(const SDL_Surface* screen) {
  return screen ? SurfaceSize{screen->w, screen->h} : SurfaceSize{};
}

std::optional<std::pair<double, double>> normalised_position(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return std::pair<double, double>{event.tfinger.x, event.tfinger.y};
    default:
      return std::nullopt;
  }
}

bool usable(const std::optional<double>& value) {
  return value.has_value() && *value != 0.0;
}

}  // namespace

// ---- Platform and set-up -----------------------------------------------------------------

std::string platform_identifier() {
#if defined(__EMSCRIPTEN__)
  return "emscripten";
#elif defined(_WIN32)
  return "win32";
#elif defined(__APPLE__)
  return "darwin";
#elif defined(__linux__)
  return "linux";
#else
  return normalise_family(SDL_GetPlatform());
#endif
}

std::string get_platform(std::string_view identifier) {
  if (starts_with(identifier, "win")) {
    return "Windows";
  }
  if (starts_with(identifier, "darwin")) {
    return "macOS";
  }
  if (starts_with(identifier, "linux")) {
    return "Linux";
  }
  return std::string(identifier);
}

bool is_windows() {
  return starts_with(platform_identifier(), "win");
}
bool is_macos() {
  return starts_with(platform_identifier(), "darwin");
}
bool is_linux() {
  return starts_with(platform_identifier(), "linux");
}

void setup_display_environment() {
#if defined(_WIN32)
  if (HMODULE user32 = LoadLibraryA("user32.dll")) {
    using SetProcessDpiAwareFn = BOOL(WINAPI*)();
    if (FARPROC proc = GetProcAddress(user32, "SetProcessDPIAware")) {
      reinterpret_cast<SetProcessDpiAwareFn>(reinterpret_cast<void*>(proc))();
    }
  }
#elif !defined(__EMSCRIPTEN__)
  if (!IS_WEB_PLATFORM && is_linux() && std::getenv("SDL_AUDIODRIVER") == nullptr) {
    setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
  }
#endif
}

bool has_own_framebuffer(std::string_view video_driver) {
  constexpr std::string_view drivers[] = {"x11", "windows", "offscreen", "dummy"};
  return std::find(std::begin(drivers), std::end(drivers), video_driver) != std::end(drivers);
}

void choose_window_framebuffer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && has_own_framebuffer(driver)) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_NORMAL);
  }
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
namespace {
void raise_terminate(int /*signal*/) {
  std::raise(SIGTERM);
}
}  // namespace
#endif

void treat_hangup_as_terminate() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  struct sigaction current {};
  if (::sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
    return;
  }
  struct sigaction hangup {};
  hangup.sa_handler = raise_terminate;
  hangup.sa_flags = SA_RESTART;
  sigemptyset(&hangup.sa_mask);
  ::sigaction(SIGHUP, &hangup, nullptr);
#endif
}

void ignore_broken_pipe() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

// ---- Resource paths ----------------------------------------------------------------------

std::filesystem::path resource_base_of(const std::filesystem::path& program_dir) {
  std::error_code error;
  if (std::filesystem::is_directory(program_dir / "assets", error)) {
    return program_dir;
  }
  const std::filesystem::path installed =
      (program_dir / path_from_utf8(INSTALLED_RESOURCE_DIR)).lexically_normal();
  if (std::filesystem::is_directory(installed / "assets", error)) {
    return installed;
  }
  return program_dir;
}

std::filesystem::path resource_base() {
  if (!resource_base_override().empty()) {
    return resource_base_override();
  }
  static const std::filesystem::path own = resource_base_of(executable_directory());
  return own;
}

void set_resource_base(const std::filesystem::path& base) {
  resource_base_override() = base;
}

std::string get_resource_path(std::string_view relative_path) {
  return path_to_utf8(resource_base() / path_from_utf8(relative_path));
}

std::optional<std::string> get_font_path() {
  constexpr std::string_view candidates[] = {FONT_RELATIVE_PATH, "malgun.ttf", "NotoSansKR-VF.ttf"};
  for (std::string_view candidate : candidates) {
    std::string path = get_resource_path(candidate);
    std::error_code error;
    if (std::filesystem::exists(path_from_utf8(path), error)) {
      return path;
    }
  }
  return std::nullopt;
}

std::string get_font_name() {
  if (is_windows()) {
    return "malgungothic";
  }
  if (is_macos()) {
    return "applegothic";
  }
  return "notosanscjkkr";
}

std::optional<std::pair<std::string, int>> find_system_font(std::string_view family) {
#if defined(__EMSCRIPTEN__)
  static_cast<void>(family);
  return std::nullopt;
#elif defined(_WIN32)
  const std::string wanted = normalise_family(family);
  for (const WindowsFont& font : WINDOWS_FONTS) {
    std::error_code error;
    const std::filesystem::path file = windows_fonts_dir() / path_from_utf8(font.file);
    if (font.family == wanted && std::filesystem::is_regular_file(file, error)) {
      return std::pair{path_to_utf8(file), 0};
    }
  }
  return std::nullopt;
#else
  FcConfig* config = font_config();
  if (!config) {
    return std::nullopt;
  }
  const std::string wanted = normalise_family(family);
  const FontConfigPtr<FcPattern, FcPatternDestroy> pattern(FcPatternCreate());
  const FontConfigPtr<FcObjectSet, FcObjectSetDestroy> objects(
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, nullptr));
  const FontConfigPtr<FcFontSet, FcFontSetDestroy> fonts(
      FcFontList(config, pattern.get(), objects.get()));
  if (!fonts) {
    return std::nullopt;
  }

  std::optional<std::pair<std::string, int>> found;
  bool found_regular = false;
  for (int i = 0; i < fonts->nfont && !found_regular; ++i) {
    FcPattern* font = fonts->fonts[i];
    bool matches = false;
    FcChar8* name = nullptr;
    for (int n = 0; !matches && FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch;
         ++n) {
      matches = normalise_family(reinterpret_cast<const char*>(name)) == wanted;
    }
    FcChar8* file = nullptr;
    if (!matches || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    bool regular = false;
    FcChar8* style = nullptr;
    for (int n = 0; !regular && FcPatternGetString(font, FC_STYLE, n, &style) == FcResultMatch;
         ++n) {
      regular = normalise_family(reinterpret_cast<const char*>(style)) == "regular";
    }
    if (!found || regular) {
      found.emplace(reinterpret_cast<const char*>(file), index);
      found_regular = regular;
    }
  }
  return found;
#endif
}

Font load_ui_font(int size) {
  start_ttf();
  // Only a regular file is opened: a FIFO or a device would hold the start for ever.
  std::error_code error;
  if (const auto path = get_font_path();
      path && std::filesystem::is_regular_file(path_from_utf8(*path), error)) {
    FontPtr font(TTF_OpenFont(path->c_str(), size));
    if (font && draws_sample(font.get())) {
      return Font(std::move(font));
    }
  }
  if (const auto system_font = find_system_font(get_font_name())) {
    if (TTF_Font* font = TTF_OpenFontIndex(system_font->first.c_str(), size, system_font->second)) {
      return Font(FontPtr(font));
    }
  }
  return load_default_font(size);
}

Font load_default_font(int size) {
  start_ttf();
  const std::span<const unsigned char> data = default_font_data();
  SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
  if (!font) {
    throw std::runtime_error(std::string("cannot open the default font: ") + TTF_GetError());
  }
  return Font(FontPtr(font));
}

// ---- Display -----------------------------------------------------------------------------

std::optional<std::pair<int, int>> sdl_desktop_size() {
  if (!start_sdl_video()) {
    return std::nullopt;
  }
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    return std::nullopt;
  }
  return std::pair{mode.w, mode.h};
}

std::optional<Rect> sdl_window_room(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    return std::nullopt;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  return Rect{usable.x + left, usable.y + top, std::max(1, usable.w - left - right),
              std::max(1, usable.h - top - bottom)};
}

// ---- Copies running at once --------------------------------------------------------------

namespace {

// More copies than this at once share the last number.
constexpr int MAX_COPY_NUMBER = 16;

// Takes number `n` for `name`; the handle held, or -1 when another copy holds it or the system
// cannot tell (then `taken` stays false).
std::intptr_t claim_copy_number([[maybe_unused]] std::string_view name, [[maybe_unused]] int n,
                                bool& taken) {
  taken = false;
#if defined(__linux__)
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return -1;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The abstract namespace: a leading zero byte, no file, gone with the process. Copies on two
  // displays (a second X server, a Wayland session beside X) cover none of each other's windows.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  const std::string display = wayland ? wayland : x11 ? x11 : "";
  const std::string key = "ramondi/" + std::string(name) + "/" + std::to_string(getuid()) + "/" +
                          display + "/" + std::to_string(n);
  const std::size_t length = std::min(key.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, key.data(), length);
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
    taken = true;
    return fd;
  }
  const bool in_use = errno == EADDRINUSE;
  close(fd);
  taken = !in_use;  // any other failure: the system cannot tell, so this is the first
  return -1;
#elif defined(_WIN32)
  const std::wstring key =
      L"Local\\ramondi_" + path_from_utf8(std::string(name)).wstring() + L"_" + std::to_wstring(n);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, key.c_str());
  if (!mutex) {
    taken = true;
    return -1;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return -1;
  }
  taken = true;
  return reinterpret_cast<std::intptr_t>(mutex);
#else
  taken = true;
  return -1;
#endif
}

void release_copy_number(std::intptr_t handle) {
  if (handle == -1) {
    return;
  }
#if defined(__linux__)
  close(static_cast<int>(handle));
#elif defined(_WIN32)
  CloseHandle(reinterpret_cast<HANDLE>(handle));
#endif
}

}  // namespace

CopyNumber::CopyNumber(std::string_view name) {
  for (int n = 0; n < MAX_COPY_NUMBER; ++n) {
    bool taken = false;
    handle_ = claim_copy_number(name, n, taken);
    if (taken) {
      number_ = n;
      return;
    }
  }
  number_ = MAX_COPY_NUMBER;
}

CopyNumber::~CopyNumber() {
  release_copy_number(handle_);
}

CopyNumber::CopyNumber(CopyNumber&& other) noexcept
    : number_(other.number_), handle_(std::exchange(other.handle_, -1)) {}

CopyNumber& CopyNumber::operator=(CopyNumber&& other) noexcept {
  if (this != &other) {
    release_copy_number(handle_);
    number_ = other.number_;
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

// ---- Pointer positions -------------------------------------------------------------------

double _clamp(double value, double minimum, double maximum) {
  return std::max(minimum, std::min(maximum, value));
}

std::optional<CanvasMetrics> _get_web_canvas_metrics() {
  if constexpr (!IS_WEB_PLATFORM) {
    return std::nullopt;
  } else {
    WebHost* host = web_host();
    if (!host) {
      return std::nullopt;
    }
    try {
      return host->canvas_metrics();
    } catch (...) {
      return std::nullopt;
    }
  }
}

std::optional<PointerPos> _map_web_client_to_screen(const SDL_Surface* screen, double client_x,
                                                    double client_y) {
  const auto metrics = _get_web_canvas_metrics();
  if (!metrics || !usable(metrics->width) || !usable(metrics->height)) {
    return std::nullopt;
  }
  // A box without its corner is taken to start at the client origin.
  const double left = metrics->left.value_or(0.0);
  const double top = metrics->top.value_or(0.0);
  const SurfaceSize size = surface_size(screen);
  const double rel_x = _clamp((client_x - left) / *metrics->width, 0.0, 1.0);
  const double rel_y = _clamp((client_y - top) / *metrics->height, 0.0, 1.0);
  return PointerPos{static_cast<int>(rel_x * size.width), static_cast<int>(rel_y * size.height)};
}

std::optional<PointerPos> get_touch_pos(const SDL_Event& event, const SDL_Surface* screen) {
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    return PointerPos{event.button.x, event.button.y};
  }
  const auto finger = normalised_position(event);
  if (!finger) {
    return std::nullopt;
  }
  if constexpr (IS_WEB_PLATFORM) {
    if (const auto metrics = _get_web_canvas_metrics()) {
      if (metrics->clientX && metrics->clientY) {
        if (auto pos = _map_web_client_to_screen(screen, *metrics->clientX, *metrics->clientY)) {
          return pos;
        }
      }
      if (usable(metrics->viewportWidth) && usable(metrics->viewportHeight)) {
        if (auto pos = _map_web_client_to_screen(screen, finger->first * *metrics->viewportWidth,
                                                 finger->second * *metrics->viewportHeight)) {
          return pos;
        }
      }
    }
  }
  const SurfaceSize size = surface_size(screen);
  return PointerPos{static_cast<int>(_clamp(finger->first, 0.0, 1.0) * size.width),
                    static_cast<int>(_clamp(finger->second, 0.0, 1.0) * size.height)};
}

}  // namespace ramondi
