#include "platform/url_opener.h"

#include <SDL.h>

#include <cstdio>

namespace ramondi {

bool UrlOpener::open_file(const std::filesystem::path& file) {
  return SDL_OpenURL(file_url(file).c_str()) == 0;
}

UrlOpener& system_url_opener() {
  static UrlOpener opener;
  return opener;
}

std::string file_url(const std::filesystem::path& file) {
  const std::u8string utf8 = std::filesystem::absolute(file).generic_u8string();
  std::string url = "file://";
  if (utf8.empty() || utf8.front() != u8'/') {
    url += '/';  // a drive letter: file:///C:/…
  }
  for (const char8_t c8 : utf8) {
    const auto c = static_cast<unsigned char>(c8);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

}  // namespace ramondi
