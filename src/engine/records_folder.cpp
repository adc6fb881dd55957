/*
 * Picks one folder out of the session files' paths and opens it by its file URL, remembering
 * whether the last try failed. locate() comes first, since open() and shown_path() work on the
 * folder it stored.
 */
#include "engine/records_folder.h"

#include <system_error>
#include <utility>

namespace ramondi {

RecordsFolder::RecordsFolder(OpenUrl open_url) : open_url_(std::move(open_url)) {}

void RecordsFolder::locate(const std::vector<std::filesystem::path>& files) {
  failed_ = false;
  folder_.clear();
  std::error_code error;
  // A file URL names an absolute path.
  const auto folder_of = [&error](const std::filesystem::path& file) {
    const std::filesystem::path whole = std::filesystem::absolute(file, error);
    // When the absolute path cannot be had, the path as given is used, so a folder is still named.
    return (error ? file : whole).parent_path();
  };
  for (const std::filesystem::path& file : files) {
    if (std::filesystem::is_regular_file(file, error)) {
      folder_ = folder_of(file);
      return;
    }
  }
  for (const std::filesystem::path& file : files) {
    if (std::filesystem::is_directory(file.parent_path(), error)) {
      folder_ = folder_of(file);
      return;
    }
  }
  if (!files.empty()) {
    folder_ = folder_of(files.front());
  }
}

std::string RecordsFolder::shown_path() const {
  const std::u8string bytes = folder_.u8string();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool RecordsFolder::open() {
  // Tested from left to right: with no folder or no opener nothing is called, and the try counts
  // as failed.
  failed_ = folder_.empty() || !open_url_ || !open_url_(path_url(folder_));
  return !failed_;
}

}  // namespace ramondi
