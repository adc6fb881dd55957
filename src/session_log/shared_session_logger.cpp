#include "session_log/shared_session_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>
#include <utility>

namespace ramondi {

namespace {

constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;
constexpr std::int64_t MICROS_PER_DAY = 86'400 * MICROS_PER_SECOND;

constexpr std::string_view COUNTER_KEYS[] = {"levels_cleared", "correct_actions", "wrong_actions",
                                             "hints_used",     "restarts",        "score"};

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The proleptic Gregorian date of a day count since 1970-01-01.
constexpr CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

std::filesystem::filesystem_error file_error(const char* what, const std::filesystem::path& path,
                                             int error) {
  return {what, path, std::error_code(error, std::generic_category())};
}

// A name in `dir` that no other call, thread or process of this program uses at the same time.
std::filesystem::path unique_name(const std::filesystem::path& dir, std::string_view stem) {
  static std::atomic<unsigned> serial{0};
  return dir / ("." + std::string(stem) + "." + std::to_string(::getpid()) + "." +
                std::to_string(serial.fetch_add(1)) + "." + std::to_string(std::random_device{}()) +
                ".tmp");
}

// Creates the directory with its parents and proves that a file can be made in it, since a
// directory that exists may still refuse new files (a read-only installation).
void ensure_writable_dir(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path probe = unique_name(dir, "write_probe");
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw file_error("cannot create a file in the session directory", dir, errno);
  }
  ::close(fd);
  std::filesystem::remove(probe);
}

// Shrinks the file back to `begin` when it still ends at `end`, that is when nothing was
// appended after the bytes in between.
void take_back(int fd, off_t begin, off_t end) {
  struct stat info;
  if (begin >= 0 && end >= begin && ::fstat(fd, &info) == 0 && info.st_size == end) {
    static_cast<void>(::ftruncate(fd, begin));
  }
}

// Writes the bytes at the file's offset, in one write unless the system splits it (a signal, a
// short write), and closes the file. On a failure the bytes written so far are taken back when
// nothing followed them, so that a retry leaves no torn line; then it throws. A failure to
// close throws too.
void write_and_close(int fd, const std::filesystem::path& path, std::string_view bytes) {
  off_t begin = -1;
  off_t end = -1;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      take_back(fd, begin, end);
      ::close(fd);
      throw file_error("cannot write the session file", path, error);
    }
    end = ::lseek(fd, 0, SEEK_CUR);
    if (done == 0 && end >= 0) {
      begin = end - static_cast<off_t>(written);
    }
    done += static_cast<std::size_t>(written);
  }
  if (::close(fd) != 0) {
    throw file_error("cannot close the session file", path, errno);
  }
}

// Whether a failed link() says that the file system has no hard links at all.
bool no_hard_links(int error) {
  return error == EMLINK || error == EPERM || error == ENOSYS || error == EOPNOTSUPP ||
         error == ENOTSUP;
}

// Makes the session file holding `bytes`, written under a private name and then linked into
// place, so that no other game ever finds the file without its header. Gives false when the
// file appeared in the meantime.
bool publish_new_file(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path draft = unique_name(path.parent_path(), path.filename().string());
  const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw std::filesystem::filesystem_error("cannot create the session file", path, draft,
                                            std::error_code(errno, std::generic_category()));
  }
  try {
    write_and_close(fd, path, bytes);
  } catch (...) {
    ::unlink(draft.c_str());
    throw;
  }
  int linked = ::link(draft.c_str(), path.c_str());
  int error = errno;
  if (linked != 0 && no_hard_links(error)) {
    // The browser's file system and FAT have no hard links: the draft is renamed into place
    // instead, unless the file appeared in the meantime.
    if (::access(path.c_str(), F_OK) == 0) {
      linked = -1;
      error = EEXIST;
    } else {
      linked = ::rename(draft.c_str(), path.c_str());
      error = errno;
    }
  }
  ::unlink(draft.c_str());
  if (linked == 0) {
    return true;
  }
  if (error == EEXIST) {
    return false;
  }
  throw file_error("cannot create the session file", path, error);
}

// Appends the row to the session file, or makes the file with the header and the row when it
// does not exist.
void append_session_row(const std::filesystem::path& path, std::string_view header,
                        std::string_view row) {
  // A file that comes and goes between the steps sends us round again; a dangling link at the
  // path would do so forever.
  constexpr int ATTEMPTS = 3;
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
      write_and_close(fd, path, row);
      return;
    }
    if (errno != ENOENT) {
      throw file_error("cannot open the session file", path, errno);
    }
    if (publish_new_file(path, std::string(header) + std::string(row))) {
      return;
    }
  }
  throw file_error("cannot open the session file", path, ENOENT);
}

}  // namespace

LocalDateTime local_now() {
  using namespace std::chrono;
  const auto now = time_point_cast<microseconds>(system_clock::now());
  const auto whole = floor<seconds>(now);
  const std::time_t seconds_since_epoch = system_clock::to_time_t(whole);
  std::tm local{};
  if (::localtime_r(&seconds_since_epoch, &local) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot read the local time");
  }
  const std::int64_t days =
      days_from_civil(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday);
  const std::int64_t second_of_day = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return {(days * 86'400 + second_of_day) * MICROS_PER_SECOND + (now - whole).count()};
}

std::string format_local_date_time(LocalDateTime when) {
  const std::int64_t days = floor_div(when.micros, MICROS_PER_DAY);
  const std::int64_t second_of_day = (when.micros - days * MICROS_PER_DAY) / MICROS_PER_SECOND;
  const CivilDate date = civil_from_days(days);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d",
                static_cast<long long>(date.year), date.month, date.day,
                static_cast<int>(second_of_day / 3600), static_cast<int>(second_of_day / 60 % 60),
                static_cast<int>(second_of_day % 60));
  return text;
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      line += ',';
    }
    const std::string& field = fields[i];
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (const char c : field) {
      line += c;
      if (c == '"') {
        line += '"';
      }
    }
    line += '"';
  }
  line += "\r\n";
  return line;
}

SessionLogger::SessionLogger(std::string game_key, std::filesystem::path log_dir,
                             std::optional<std::filesystem::path> fallback_dir, LocalClock clock)
    : game_key(std::move(game_key)),
      log_dir(std::move(log_dir)),
      fallback_dir_(std::move(fallback_dir)),
      clock_(std::move(clock)) {}

void SessionLogger::start(std::string_view language) {
  std::filesystem::path dir = log_dir;
  try {
    ensure_writable_dir(dir);
  } catch (const std::system_error&) {
    if (!fallback_dir_) {
      throw;
    }
    ensure_writable_dir(*fallback_dir_);
    dir = *fallback_dir_;
  }
  const LocalDateTime now = clock_();

  log_dir = std::move(dir);
  active = true;
  started_at = now;
  metrics.clear();
  for (const std::string_view key : COUNTER_KEYS) {
    metrics.emplace(key, 0);
  }
  metadata = {{"language", std::string(language)}};
}

void SessionLogger::increment(const std::string& key, std::int64_t amount) {
  if (active) {
    metrics[key] += amount;
  }
}

void SessionLogger::set_metric(const std::string& key, std::int64_t value) {
  if (active) {
    metrics[key] = value;
  }
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
  if (active) {
    metadata[key] = value;
  }
}

void SessionLogger::finish(std::string_view status) {
  if (!active || !started_at) {
    return;
  }
  const LocalDateTime ended_at = clock_();
  // Integer division truncates toward zero, as the duration column wants.
  const std::int64_t duration = (ended_at.micros - started_at->micros) / MICROS_PER_SECOND;
  const auto language = metadata.find("language");
  std::vector<std::string> row{
      game_key,
      std::string(status),
      format_local_date_time(*started_at),
      format_local_date_time(ended_at),
      std::to_string(duration),
      language == metadata.end() ? std::string("ko") : language->second,
  };
  for (const std::string_view key : COUNTER_KEYS) {
    const auto counter = metrics.find(std::string(key));
    row.push_back(std::to_string(counter == metrics.end() ? 0 : counter->second));
  }

  // The directory may have been removed while the game ran.
  std::filesystem::create_directories(log_dir);
  const std::vector<std::string> header(std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS));
  append_session_row(file_path(), csv_line(header), csv_line(row));

  active = false;
  started_at.reset();
  metrics.clear();
  metadata.clear();
}

std::filesystem::path SessionLogger::file_path() const {
  return log_dir / (game_key + std::string(SESSION_FILE_SUFFIX));
}

}  // namespace ramondi
