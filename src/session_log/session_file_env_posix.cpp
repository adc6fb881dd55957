// The POSIX form of the session file's system calls (Linux, macOS and the browser's file
// system).
#if !defined(_WIN32)

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "session_log/session_file_env.h"
#include "session_log/session_file_system.h"

namespace ramondi {

namespace {

// Carries out the session file's calls straight on POSIX descriptors and paths, and tells whether
// a process named earlier still runs. The openers wrap a descriptor in a PosixSessionFile, whose
// methods work on it until close() or the destructor gives it back. A failed system call is mostly
// reported through last_error(), which has to read errno before another call changes it; in the
// generic category such a value compares equal to its std::errc. A process is named by its id and
// its start time from /proc, and process_running() later holds both against what runs now.
std::error_code last_error() {
  return {errno, std::generic_category()};
}

// Sole owner of one open descriptor, hence not copyable: a copy would close the same number twice,
// and by then it could belong to another file.
class PosixSessionFile final : public SessionFile {
 public:
  explicit PosixSessionFile(int fd) : fd_(fd) {}
  ~PosixSessionFile() override {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  PosixSessionFile(const PosixSessionFile&) = delete;
  PosixSessionFile& operator=(const PosixSessionFile&) = delete;

  // One successful write() may take fewer bytes than given, so the caller goes on from `written`.
  // Only an interrupted call is repeated here; on an error `written` keeps its old value.
  std::error_code write(std::string_view bytes, std::size_t& written) override {
    ssize_t done;
    do {
      done = ::write(fd_, bytes.data(), bytes.size());
    } while (done < 0 && errno == EINTR);
    if (done < 0) {
      return last_error();
    }
    written = static_cast<std::size_t>(done);
    return {};
  }
  // Asks for the descriptor's own position, which is 0 after opening, even for appending, and
  // moves to the end of the data with each write. read_at() and last_byte() use pread, which
  // leaves it alone.
  std::error_code offset(std::uint64_t& offset) override {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) {
      return last_error();
    }
    offset = static_cast<std::uint64_t>(at);
    return {};
  }
  std::error_code size(std::uint64_t& size) override {
    struct stat info;
    if (::fstat(fd_, &info) != 0) {
      return last_error();
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return {};
  }
  std::error_code last_byte(std::optional<char>& byte) override {
    std::uint64_t bytes = 0;
    // An empty file leaves here with no byte and no error; going on would make bytes - 1 wrap
    // around. With 5 bytes the read below is at offset 4.
    if (const std::error_code error = size(bytes); error || bytes == 0) {
      byte.reset();
      return error;
    }
    char last = 0;
    if (::pread(fd_, &last, 1, static_cast<off_t>(bytes - 1)) != 1) {
      return last_error();
    }
    byte = last;
    return {};
  }
  std::error_code read_at(std::uint64_t offset, std::size_t count, std::string& bytes) override {
    bytes.assign(count, '\0');
    std::size_t done = 0;
    // pread may return less than asked before the file's end, so only a result of 0 ends the loop.
    // With count 10 and 4 bytes left, the first pass gets 4, the second 0, and the string is cut
    // to 4.
    while (done < count) {
      const ssize_t got =
          ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        return last_error();
      }
      if (got == 0) {
        break;
      }
      done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return {};
  }
  // Changes the size but not the descriptor's position, so offset() does not follow the cut until
  // an append has moved it.
  std::error_code truncate(std::uint64_t size) override {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? std::error_code() : last_error();
  }
  // Tries without blocking, up to 500 times with 2 ms between, so about a second in all before
  // giving up. The lock is advisory: it holds off only programs that also call flock on the file.
  std::error_code lock() override {
    constexpr int TRIES = 500;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        return {};
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        return last_error();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::make_error_code(std::errc::resource_unavailable_try_again);
  }
  // fdatasync covers the data and the size needed to read it back, but not the file's name in its
  // directory; that takes flush_directory().
  std::error_code flush() override {
    return ::fdatasync(fd_) == 0 ? std::error_code() : last_error();
  }
  std::error_code close() override {
    const int fd = fd_;
    // Given up before the call, so that the destructor does not close the number again even when
    // close() reports an error.
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code() : last_error();
  }

 private:
  int fd_;
};

#if !defined(__EMSCRIPTEN__)
// The fields of /proc/<pid>/stat from the third (the state) on; empty where there is none.
std::vector<std::string> process_stat(pid_t pid) {
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "r"));
  std::string stat;
  char buffer[512];
  for (std::size_t got; file && (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    stat.append(buffer, got);  // /proc gives no size to read to
  }
  // The second field, the program's name in parentheses, may hold blanks and parentheses.
  const std::size_t name_end = stat.rfind(')');
  std::vector<std::string> fields;
  if (name_end == std::string::npos) {
    return fields;
  }
  constexpr std::string_view BLANKS = " \t\n\v\f\r";
  for (std::size_t at = stat.find_first_not_of(BLANKS, name_end + 1); at != std::string::npos;) {
    const std::size_t end = stat.find_first_of(BLANKS, at);
    fields.push_back(stat.substr(at, end - at));
    // After the last field `end` is npos; the search from there finds nothing and ends the loop.
    at = stat.find_first_not_of(BLANKS, end);
  }
  return fields;
}

// The process's start, in clock ticks after the machine's boot; empty where /proc has none.
std::string process_start(const std::vector<std::string>& stat) {
  // Index 19, since process_stat() leaves out the first two fields and the vector counts from 0.
  constexpr std::size_t START_TIME = 22 - 3;  // the 22nd field, counted from the third
  return stat.size() > START_TIME ? stat[START_TIME] : std::string();
}
#endif

// Whether a failed link() says that the file system has no hard links at all.
bool no_hard_links(int error) {
  return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP ||
         error == ENOTSUP;
}

}  // namespace

std::unique_ptr<SessionFile> SessionFileEnv::open_append(const std::filesystem::path& path,
                                                         std::error_code& error) {
  // Read-write where allowed, so that the file can be read. Without O_NONBLOCK a FIFO would
  // hold the game until someone reads it; O_NOFOLLOW fails a symbolic link with ELOOP.
  constexpr int FLAGS = O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDWR | FLAGS);
  if (fd < 0 && errno == EACCES) {
    // A file that may be written but not read still opens for appending; last_byte() and read_at()
    // then fail on it.
    fd = ::open(path.c_str(), O_WRONLY | FLAGS);
  }
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  // Owned before the checks, so that each early return below closes the descriptor. The checks ask
  // the open descriptor, not the path, and so judge the very file that was opened.
  auto file = std::make_unique<PosixSessionFile>(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    error = last_error();
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  error.clear();
  return file;
}

std::unique_ptr<SessionFile> SessionFileEnv::create_new(const std::filesystem::path& path,
                                                        std::error_code& error) {
  // O_EXCL makes looking for the name and creating it one step, so of two processes using the same
  // name only one succeeds. The mode 0644 is further narrowed by the umask.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  error.clear();
  return std::make_unique<PosixSessionFile>(fd);
}

std::error_code SessionFileEnv::link_new(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    return {};
  }
  // Any other failure, such as a taken name (EEXIST), goes to the caller as it is. After a link
  // both names stand; after the move below `from` is gone.
  if (!no_hard_links(errno)) {
    return last_error();
  }
  // rename() would silently replace an existing `to`, so the name is looked for first.
  if (::access(to.c_str(), F_OK) == 0) {
    return std::make_error_code(std::errc::file_exists);
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : last_error();
}

std::error_code SessionFileEnv::remove(const std::filesystem::path& path) {
  return ::unlink(path.c_str()) == 0 ? std::error_code() : last_error();
}

std::error_code SessionFileEnv::rename_over(const std::filesystem::path& from,
                                            const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : last_error();
}

std::error_code SessionFileEnv::flush_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return last_error();
  }
  // The error is taken before close(), which may set errno anew.
  const std::error_code error = ::fsync(fd) == 0 ? std::error_code() : last_error();
  ::close(fd);
  return error;
}

std::unique_ptr<SessionFile> open_regular_for_reading(const std::filesystem::path& path,
                                                      std::error_code& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A symbolic link is reported like anything else that is not a regular file, whereas
    // open_append() passes ELOOP on.
    error = errno == ELOOP ? std::make_error_code(std::errc::invalid_argument) : last_error();
    return nullptr;
  }
  auto file = std::make_unique<PosixSessionFile>(fd);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    error = last_error();
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return nullptr;
  }
  error.clear();
  return file;
}

std::optional<std::filesystem::path> SessionFileEnv::password_home() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; 16384 bytes then serve. The entry's strings
  // lie in this buffer, so the path is built from them before it goes.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with `found` null when the user has no entry. A home that is not an
  // absolute path counts as none.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir || found->pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::filesystem::path(found->pw_dir);
}

std::string SessionFileEnv::process_identity() {
#if defined(__EMSCRIPTEN__)
  // Every tab's program has the same process id: a random part tells them apart.
  static const std::string own =
      std::to_string(std::random_device{}()) + std::to_string(std::random_device{}());
  return "web:" + own;
#else
  const pid_t pid = ::getpid();
  // Without /proc the start is empty and the identity ends at the colon, as in "4711:".
  return std::to_string(pid) + ":" + process_start(process_stat(pid));
#endif
}

bool SessionFileEnv::process_running(std::string_view identity) {
#if defined(__EMSCRIPTEN__)
  return identity == process_identity();
#else
  const std::size_t colon = identity.find(':');
  const std::string pid_text(identity.substr(0, colon));
  // At most nine digits keep the number within stol and a 32-bit pid_t; a malformed identity
  // counts as not running.
  if (colon == std::string_view::npos || pid_text.empty() ||
      pid_text.find_first_not_of("0123456789") != std::string::npos || pid_text.size() > 9) {
    return false;
  }
  const auto pid = static_cast<pid_t>(std::stol(pid_text));
  const std::vector<std::string> stat = process_stat(pid);
  if (stat.empty()) {
    // Without /proc only the id can be asked after; EPERM: it runs, as another user.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
  }
  // A process that ended and waits for its parent (Z) runs no more.
  return stat[0] != "Z" && stat[0] != "X" && process_start(stat) == identity.substr(colon + 1);
#endif
}

SessionFileEnv& system_session_file_env() {
  // Never destroyed, so that an exit handler can still write rows after the statics are gone.
  static SessionFileEnv* const env = new SessionFileEnv;
  return *env;
}

}  // namespace ramondi

#endif
