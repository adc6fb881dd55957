// The Windows form of the session file's system calls. Paths go to the system as UTF-16, so a
// folder in any script works whatever the ANSI code page, and bytes are written as they are:
// no text mode turns the row's CR LF into CR CR LF.
#if defined(_WIN32)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "session_log/session_file_env.h"
#include "session_log/session_file_system.h"

namespace ramondi {

namespace {

// The portable error for the Windows errors that the logger tells apart; the rest keep their
// system code.
std::error_code to_error(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::resource_unavailable_try_again);
    default:
      return {static_cast<int>(error), std::system_category()};
  }
}

std::error_code last_error() {
  return to_error(GetLastError());
}

// Other games may read, append to and rename the file while this one has it open.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsSessionFile final : public SessionFile {
 public:
  // `appending`: opened for appends only, which Windows places at the file's end in one piece
  // even when other handles append too; such a handle cannot shorten the file itself.
  WindowsSessionFile(HANDLE handle, std::filesystem::path path, bool appending)
      : handle_(handle), path_(std::move(path)), appending_(appending) {}
  ~WindowsSessionFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) {
      close();
    }
  }
  WindowsSessionFile(const WindowsSessionFile&) = delete;
  WindowsSessionFile& operator=(const WindowsSessionFile&) = delete;

  std::error_code write(std::string_view bytes, std::size_t& written) override {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD done = 0;
    if (!WriteFile(handle_, bytes.data(), chunk, &done, nullptr)) {
      return last_error();
    }
    written = done;
    return {};
  }
  std::error_code offset(std::uint64_t& offset) override {
    LARGE_INTEGER at{};
    if (!SetFilePointerEx(handle_, LARGE_INTEGER{}, &at, FILE_CURRENT)) {
      return last_error();
    }
    offset = static_cast<std::uint64_t>(at.QuadPart);
    return {};
  }
  std::error_code size(std::uint64_t& size) override {
    LARGE_INTEGER bytes{};
    if (!GetFileSizeEx(handle_, &bytes)) {
      return last_error();
    }
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return {};
  }
  std::error_code last_byte(std::optional<char>& byte) override {
    std::uint64_t bytes = 0;
    if (const std::error_code error = size(bytes); error || bytes == 0) {
      byte.reset();
      return error;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(bytes - 1);
    at.OffsetHigh = static_cast<DWORD>((bytes - 1) >> 32);
    char last = 0;
    DWORD read = 0;
    if (!ReadFile(handle_, &last, 1, &read, &at)) {
      return last_error();
    }
    if (read != 1) {
      return std::make_error_code(std::errc::io_error);
    }
    byte = last;
    return {};
  }
  std::error_code read_at(std::uint64_t offset, std::size_t count, std::string& bytes) override {
    bytes.assign(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + done);
      at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1U << 30));
      DWORD got = 0;
      if (!ReadFile(handle_, bytes.data() + done, chunk, &got, &at)) {
        if (GetLastError() == ERROR_HANDLE_EOF) {
          break;
        }
        return last_error();
      }
      if (got == 0) {
        break;
      }
      done += got;
    }
    bytes.resize(done);
    return {};
  }
  std::error_code truncate(std::uint64_t size) override {
    HANDLE target = handle_;
    if (appending_) {
      // The lock would keep this process's second handle off the file too.
      unlock();
      target = CreateFileW(path_.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      if (target == INVALID_HANDLE_VALUE) {
        return last_error();
      }
    }
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    std::error_code error;
    if (!SetFilePointerEx(target, end, nullptr, FILE_BEGIN) || !SetEndOfFile(target)) {
      error = last_error();
    }
    if (target != handle_) {
      CloseHandle(target);
    }
    return error;
  }
  std::error_code lock() override {
    constexpr int TRIES = 500;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
      OVERLAPPED whole{};
      if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                     MAXDWORD, &whole)) {
        locked_ = true;
        return {};
      }
      if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
        return last_error();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::make_error_code(std::errc::resource_unavailable_try_again);
  }
  std::error_code flush() override {
    return FlushFileBuffers(handle_) ? std::error_code() : last_error();
  }
  std::error_code close() override {
    unlock();
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? std::error_code() : last_error();
  }

 private:
  void unlock() {
    if (locked_) {
      OVERLAPPED whole{};
      UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &whole);
      locked_ = false;
    }
  }

  HANDLE handle_;
  std::filesystem::path path_;
  bool appending_;
  bool locked_ = false;
};

// Whether a failed hard link says that the file system has none (FAT, exFAT, a network share).
bool no_hard_links(DWORD error) {
  return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_TOO_MANY_LINKS;
}

}  // namespace

std::unique_ptr<SessionFile> SessionFileEnv::open_append(const std::filesystem::path& path,
                                                         std::error_code& error) {
  // Reading too where allowed, so that the file can be read. Opening never waits: a
  // directory or device at the path is refused below or by the system. A reparse point (a
  // symbolic link or junction) is opened as itself, never followed.
  constexpr DWORD APPEND = FILE_APPEND_DATA | SYNCHRONIZE | FILE_READ_ATTRIBUTES;
  constexpr DWORD FLAGS = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE handle = CreateFileW(path.c_str(), APPEND | FILE_READ_DATA, SHARE_ALL, nullptr,
                              OPEN_EXISTING, FLAGS, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    handle = CreateFileW(path.c_str(), APPEND, SHARE_ALL, nullptr, OPEN_EXISTING, FLAGS, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    error = last_error();
    return nullptr;
  }
  auto file = std::make_unique<WindowsSessionFile>(handle, path, true);
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return nullptr;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  error.clear();
  return file;
}

std::unique_ptr<SessionFile> SessionFileEnv::create_new(const std::filesystem::path& path,
                                                        std::error_code& error) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = last_error();
    return nullptr;
  }
  error.clear();
  return std::make_unique<WindowsSessionFile>(handle, path, false);
}

std::error_code SessionFileEnv::link_new(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
  if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) {
    return {};
  }
  if (!no_hard_links(GetLastError())) {
    return last_error();
  }
  // Without the replace flag the move fails when `to` exists, in one step.
  return MoveFileExW(from.c_str(), to.c_str(), 0) ? std::error_code() : last_error();
}

std::error_code SessionFileEnv::remove(const std::filesystem::path& path) {
  return DeleteFileW(path.c_str()) ? std::error_code() : last_error();
}

std::error_code SessionFileEnv::rename_over(const std::filesystem::path& from,
                                            const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? std::error_code()
             : last_error();
}

std::error_code SessionFileEnv::flush_directory(const std::filesystem::path&) {
  return {};
}

std::unique_ptr<SessionFile> open_regular_for_reading(const std::filesystem::path& path,
                                                      std::error_code& error) {
  // A reparse point (a symbolic link or junction) is opened as itself and refused below, and so
  // is a directory, which opens only with the backup flag.
  constexpr DWORD FLAGS =
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FLAGS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = last_error();
    return nullptr;
  }
  auto file = std::make_unique<WindowsSessionFile>(handle, path, false);
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  error.clear();
  return file;
}

std::optional<std::filesystem::path> SessionFileEnv::password_home() {
  return std::nullopt;
}

namespace {

// When the process began, in the system's 100-nanosecond ticks; none when it cannot be asked.
std::optional<std::uint64_t> process_creation(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    return std::nullopt;
  }
  return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

}  // namespace

std::string SessionFileEnv::process_identity() {
  const std::optional<std::uint64_t> created = process_creation(GetCurrentProcess());
  return std::to_string(GetCurrentProcessId()) + ":" +
         (created ? std::to_string(*created) : std::string());
}

bool SessionFileEnv::process_running(std::string_view identity) {
  const std::size_t colon = identity.find(':');
  const std::string id(identity.substr(0, colon));
  if (colon == std::string_view::npos || id.empty() || id.size() > 10 ||
      id.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(std::stoull(id)));
  if (!process) {
    // Refused: it runs, as another user; otherwise it is gone.
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  DWORD code = 0;
  const std::optional<std::uint64_t> created = process_creation(process);
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running && created && std::to_string(*created) == identity.substr(colon + 1);
}

SessionFileEnv& system_session_file_env() {
  static SessionFileEnv env;
  return env;
}

}  // namespace ramondi

#endif
