#include "platform/folder_url.h"

#include <SDL.h>

#include <array>

namespace ramondi {

namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

void append_encoded(std::string& url, std::string_view path, bool windows) {
  constexpr std::array<char, 16> HEX{'0', '1', '2', '3', '4', '5', '6', '7',
                                     '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    const bool drive_colon = windows && i == 1 && c == ':';
    if (c == '/' || (windows && c == '\\')) {
      url += '/';
    } else if (is_unreserved(c) || drive_colon) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += HEX[c >> 4];
      url += HEX[c & 0xF];
    }
  }
}

}  // namespace

PathStyle native_path_style() {
#if defined(_WIN32)
  return PathStyle::windows;
#else
  return PathStyle::posix;
#endif
}

std::string file_url(std::string_view utf8_path, PathStyle style) {
  const bool windows = style == PathStyle::windows;
  const bool share = windows && utf8_path.size() > 2 &&
                     (utf8_path[0] == '\\' || utf8_path[0] == '/') &&
                     (utf8_path[1] == '\\' || utf8_path[1] == '/');
  // A drive path gets the empty host's third slash; a share's server is the URL's host.
  std::string url = share || !windows ? "file:" : "file:///";
  if (share) {
    url += "//";
    utf8_path.remove_prefix(2);
  } else if (!windows) {
    url += "//";
  }
  append_encoded(url, utf8_path, windows);
  return url;
}

std::string path_url(const std::filesystem::path& path) {
  const std::u8string bytes = path.u8string();
  return file_url(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  native_path_style());
}

bool sdl_open_url(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace ramondi
