// Opening a folder in the system's file manager: its file URL and SDL_OpenURL.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ramondi {

// How a system writes an absolute path: "/home/…", or "C:\Users\…" and "\\server\share\…".
enum class PathStyle { posix, windows };
// The style of the system the program was built for.
PathStyle native_path_style();

// The file URL of an absolute path given in UTF-8: "file:///home/a%20b", "file:///C:/Users/x",
// "file://server/share/x". Every byte but the unreserved ASCII letters, digits and "-._~", the
// separators and a drive's colon is percent-encoded (each byte of a Hangul syllable too), so the
// file manager receives the path whole.
std::string file_url(std::string_view utf8_path, PathStyle style);
// The URL of a file or a folder as this system writes its path.
std::string path_url(const std::filesystem::path& path);

// Hands `url` to the system (SDL_OpenURL), whose file manager opens a file URL's folder; false
// when the system refused it.
bool sdl_open_url(const std::string& url);
// Hands a URL to the system; false when it refused it. Tests give one that opens nothing.
using OpenUrl = std::function<bool(const std::string& url)>;

}  // namespace ramondi
