// What each system's form of the session-file environment gives the calls that both share
// (session_file_env.cpp): the one step that differs between them.
#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

#include "session_log/session_file_env.h"

namespace ramondi {

// Opens the regular file at `path` for reading, never through a symbolic link (a reparse point
// on Windows) and never waiting on it (a FIFO with no writer). Fails with invalid_argument when
// what is there is not a regular file: a directory, a FIFO, a device or a link.
std::unique_ptr<SessionFile> open_regular_for_reading(const std::filesystem::path& path,
                                                      std::error_code& error);

}  // namespace ramondi
