// The session file's calls that are the same on every system, over the one step of each
// system's form that differs (session_file_system.h).
#include <string>
#include <utility>

#include "session_log/session_file_env.h"
#include "session_log/session_file_system.h"

namespace ramondi {

std::error_code SessionFileEnv::read_file(const std::filesystem::path& path, std::size_t max_bytes,
                                          std::string& bytes) {
  std::error_code error;
  const std::unique_ptr<SessionFile> file = open_regular_for_reading(path, error);
  if (!file) {
    return error;
  }
  std::uint64_t size = 0;
  if ((error = file->size(size))) {
    return error;
  }
  if (size > max_bytes) {
    return std::make_error_code(std::errc::file_too_large);
  }
  // One byte more than allowed shows a file that grew since it was measured.
  std::string read;
  if ((error = file->read_at(0, max_bytes + 1, read))) {
    return error;
  }
  if (read.size() > max_bytes) {
    return std::make_error_code(std::errc::file_too_large);
  }
  bytes = std::move(read);
  return {};
}

std::error_code SessionFileEnv::create_directories(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  return error;
}

std::error_code SessionFileEnv::list_directory(const std::filesystem::path& dir,
                                               std::vector<std::filesystem::path>& names) {
  names.clear();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename());
  }
  return error;
}

}  // namespace ramondi
