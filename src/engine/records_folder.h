// The records screen's folder on the desktop: where its rows come from, named on the screen, and
// opened in the system's file manager by the "O: 기록 폴더 열기" button or the O key, so that a
// carer finds the session files of an installed copy (a hidden per-user folder) or of a zip copy
// (its own folder) alike.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/folder_url.h"

namespace ramondi {

class RecordsFolder {
 public:
  explicit RecordsFolder(OpenUrl open_url = sdl_open_url);

  // Takes the folder of the first of `files` (the session files in the order the records read
  // them) that exists, else the first folder of them that exists, else the first file's; and
  // forgets a failed open.
  void locate(const std::vector<std::filesystem::path>& files);
  const std::filesystem::path& folder() const { return folder_; }
  // The folder's path as the screen shows it, in UTF-8.
  std::string shown_path() const;
  // Opens the folder through its file URL; false, and failed() until the next locate, when the
  // system refused it.
  bool open();
  bool failed() const { return failed_; }

 private:
  OpenUrl open_url_;
  std::filesystem::path folder_;
  bool failed_ = false;
};

}  // namespace ramondi
