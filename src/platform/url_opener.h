// Hands a page to the system's own browser, where the player reads and prints it. A test gives
// the engine an opener of its own, which records the pages and can refuse them.
#pragma once

#include <filesystem>
#include <string>

namespace ramondi {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Asks the system to show the file (SDL_OpenURL); false when it says it could not. Whether a
  // browser then comes up is the system's affair.
  virtual bool open_file(const std::filesystem::path& file);
};

// The system's opener, for the life of the program.
UrlOpener& system_url_opener();

// "file:///…" for an absolute path, every byte outside the unreserved set and "/" written as
// %XX; on Windows "file:///C:/…" with forward slashes.
std::string file_url(const std::filesystem::path& file);

}  // namespace ramondi
