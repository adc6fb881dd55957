// Whole files read and written as bytes, with no line-end translation on any system.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "session_log/session_journal.h"

namespace ramondi::testing {

// The file's bytes; empty when it is missing or unreadable.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's contents by `bytes`, creating it when missing.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The journals of the game in `dir`, whichever copy's; none when there is no directory.
inline std::vector<std::filesystem::path> journals_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_journal_name("quarlo_65_temporal_order", entry->path().filename().string())) {
      found.push_back(entry->path());
    }
  }
  return found;
}

}  // namespace ramondi::testing
