// The system calls behind the session file, one small function each: the POSIX form here, and
// room for another system's form beside it. A test derives from the system's environment and
// makes any call fail on demand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ramondi {

// An open session file or draft. Closed by close() or, quietly, by the destructor.
class SessionFile {
 public:
  virtual ~SessionFile() = default;
  // Writes some of the bytes at the file's end; `written` is how many.
  virtual std::error_code write(std::string_view bytes, std::size_t& written) = 0;
  // The offset just past the last write.
  virtual std::error_code offset(std::uint64_t& offset) = 0;
  virtual std::error_code size(std::uint64_t& size) = 0;
  // The file's last byte; none when it is empty.
  virtual std::error_code last_byte(std::optional<char>& byte) = 0;
  // Up to `count` bytes from `offset` on, fewer at the file's end.
  virtual std::error_code read_at(std::uint64_t offset, std::size_t count, std::string& bytes) = 0;
  virtual std::error_code truncate(std::uint64_t size) = 0;
  // Keeps the other games' appends off until the file is closed, so that the last byte read
  // is not that of a row half written. Gives up after a moment: a lock that some other
  // program holds on must not hold the game.
  virtual std::error_code lock() = 0;
  // Puts what was written on the disk itself, so that a power cut keeps it.
  virtual std::error_code flush() = 0;
  virtual std::error_code close() = 0;
};

class SessionFileEnv {
 public:
  virtual ~SessionFileEnv() = default;
  // Opens an existing file for appending without ever waiting on it (a FIFO with no reader).
  // Fails with no_such_file_or_directory when nothing is there, with
  // too_many_symbolic_link_levels when the path is a symbolic link (a reparse point on
  // Windows), which is never followed, and with another error when what is there is not a
  // regular file.
  virtual std::unique_ptr<SessionFile> open_append(const std::filesystem::path& path,
                                                   std::error_code& error);
  // Creates a new file; fails with file_exists when the name is taken.
  virtual std::unique_ptr<SessionFile> create_new(const std::filesystem::path& path,
                                                  std::error_code& error);
  // Gives `to` the file at `from` as a second name; file_exists when `to` is taken. A file
  // system without hard links (the browser's, FAT) moves the file instead, unless `to` exists.
  virtual std::error_code link_new(const std::filesystem::path& from,
                                   const std::filesystem::path& to);
  virtual std::error_code remove(const std::filesystem::path& path);
  // Gives the file at `from` the name `to`, in one step, in place of any file of that name.
  virtual std::error_code rename_over(const std::filesystem::path& from,
                                      const std::filesystem::path& to);
  // Puts the directory's list of names on the disk, so that a file just made or renamed there
  // survives a power cut. Does nothing where the system keeps names safe itself (Windows).
  virtual std::error_code flush_directory(const std::filesystem::path& dir);
  // The whole of a regular file of at most `max_bytes`, never through a symbolic link and never
  // waiting on it; fails with file_too_large when it is larger and invalid_argument when what
  // is there is not a regular file.
  virtual std::error_code read_file(const std::filesystem::path& path, std::size_t max_bytes,
                                    std::string& bytes);
  virtual std::error_code create_directories(const std::filesystem::path& dir);
  // The names of what the directory holds, without its path; fails with
  // no_such_file_or_directory when there is no directory.
  virtual std::error_code list_directory(const std::filesystem::path& dir,
                                         std::vector<std::filesystem::path>& names);
  // The home directory of the process's user in the password database, when it has one.
  virtual std::optional<std::filesystem::path> password_home();
  // Names this process among the machine's, so that another process given its id later (after
  // a restart) is not taken for it.
  virtual std::string process_identity();
  // Whether the process that process_identity named still runs. False where that cannot be
  // told of another process (the browser, where each tab is a program of its own).
  virtual bool process_running(std::string_view identity);
};

// The system's own environment, for the life of the program and its exit handlers.
SessionFileEnv& system_session_file_env();

}  // namespace ramondi
