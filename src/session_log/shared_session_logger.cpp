#include "session_log/shared_session_logger.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <system_error>
#include <utility>

#include "session_log/side_file.h"

namespace ramondi {

namespace {

constexpr std::string_view COUNTER_KEYS[] = {"levels_cleared", "correct_actions", "wrong_actions",
                                             "hints_used",     "restarts",        "score"};

std::filesystem::filesystem_error file_error(const char* what, const std::filesystem::path& path,
                                             std::error_code error) {
  return {what, path, error};
}

// ---- The few calls whose names differ between POSIX and Windows ----------------------------

int process_id() {
#if defined(_WIN32)
  return ::_getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

bool to_local_time(std::time_t when, std::tm& local) {
#if defined(_WIN32)
  return ::localtime_s(&local, &when) == 0;
#else
  return ::localtime_r(&when, &local) != nullptr;
#endif
}

// A name in `dir` that no other call, thread or process of this program uses at the same time.
// The stem stays a path: as a narrow string it would pass through the ANSI code page on Windows.
std::filesystem::path unique_name(const std::filesystem::path& dir,
                                  const std::filesystem::path& stem) {
  static std::atomic<unsigned> serial{0};
  std::filesystem::path name = ".";
  name += stem;
  name += "." + std::to_string(process_id()) + "." + std::to_string(serial.fetch_add(1)) + "." +
          std::to_string(std::random_device{}()) + ".tmp";
  return dir / name;
}

// Creates the directory with its parents and proves that a file can be made in it, since a
// directory that exists may still refuse new files (a read-only installation).
void ensure_writable_dir(SessionFileEnv& env, const std::filesystem::path& dir) {
  if (const std::error_code error = env.create_directories(dir)) {
    throw file_error("cannot create the session directory", dir, error);
  }
  const std::filesystem::path probe = unique_name(dir, "write_probe");
  std::error_code error;
  std::unique_ptr<SessionFile> file = env.create_new(probe, error);
  if (!file) {
    throw file_error("cannot create a file in the session directory", dir, error);
  }
  file->close();
  env.remove(probe);
}

// Shrinks the file back to `begin` when it still ends at `end`, that is when nothing was
// appended after the bytes in between.
void take_back(SessionFile& file, std::optional<std::uint64_t> begin, std::uint64_t end) {
  std::uint64_t size = 0;
  if (begin && end >= *begin && !file.size(size) && size == end) {
    file.truncate(*begin);
  }
}

// Writes the bytes at the file's end, in one write unless the system splits it (a signal, a
// short write), puts them on the disk and closes the file. On a failure the bytes written so
// far are taken back when nothing followed them, so that a retry leaves no torn line or second
// copy; then it throws. A failure to close throws too.
void write_and_close(SessionFile& file, const std::filesystem::path& path, std::string_view bytes) {
  std::optional<std::uint64_t> begin;
  std::uint64_t end = 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t written = 0;
    std::error_code error = file.write(bytes.substr(done), written);
    if (!error && written == 0) {
      error = std::make_error_code(std::errc::io_error);
    }
    if (error) {
      take_back(file, begin, end);
      file.close();
      throw file_error("cannot write the session file", path, error);
    }
    if (!file.offset(end) && done == 0) {
      begin = end - written;
    }
    done += written;
  }
  if (const std::error_code error = file.flush()) {
    take_back(file, begin, end);
    file.close();
    throw file_error("cannot put the session file on the disk", path, error);
  }
  if (const std::error_code error = file.close()) {
    throw file_error("cannot close the session file", path, error);
  }
}

// Makes the session file holding `bytes`, written under a private name and then linked into
// place, so that no other game ever finds the file without its header. Gives false when the
// file appeared in the meantime.
bool publish_new_file(SessionFileEnv& env, const std::filesystem::path& path,
                      std::string_view bytes) {
  const std::filesystem::path draft = unique_name(path.parent_path(), path.filename());
  std::error_code error;
  std::unique_ptr<SessionFile> file = env.create_new(draft, error);
  if (!file) {
    throw std::filesystem::filesystem_error("cannot create the session file", path, draft, error);
  }
  try {
    write_and_close(*file, path, bytes);
  } catch (...) {
    env.remove(draft);
    throw;
  }
  error = env.link_new(draft, path);
  env.remove(draft);
  if (!error) {
    // The new name is on the disk only once its directory is.
    if (const std::error_code flushed = env.flush_directory(path.parent_path())) {
      throw file_error("cannot put the session directory on the disk", path.parent_path(), flushed);
    }
    return true;
  }
  if (error == std::errc::file_exists) {
    return false;
  }
  throw file_error("cannot create the session file", path, error);
}

// A session file that is not the game's: a symbolic link at its path, or a file none of whose
// lines is the header or a row of the game. Rows go elsewhere, and the player is told why.
class ForeignFileError : public std::filesystem::filesystem_error {
 public:
  explicit ForeignFileError(const std::filesystem::path& path)
      : filesystem_error("the session file is not the game's", path,
                         std::make_error_code(std::errc::operation_not_permitted)) {}
};

// A session file that is there but takes no rows: read-only, a directory or a FIFO. Rows go
// elsewhere, and the player is told so.
class RefusedFileError : public std::filesystem::filesystem_error {
 public:
  RefusedFileError(const std::filesystem::path& path, std::error_code error)
      : filesystem_error("the session file takes no rows", path, error) {}
};

// Whether the failure to open an existing session file says that it is no file for rows.
bool refuses_rows(std::error_code error) {
  return error == std::errc::permission_denied || error == std::errc::is_a_directory ||
         error == std::errc::invalid_argument || error == std::errc::read_only_file_system;
}

// How much of the file's start and of its end is looked at for the game's lines: its header
// leads it, and its latest rows end it.
constexpr std::size_t OWN_LINES_BYTES = 64 * 1024;

// Whether one of the lines in `bytes` is the header or starts as the game's rows start. The
// first line is whole only when `from_start`.
bool has_own_line(std::string_view bytes, bool from_start, std::string_view header,
                  std::string_view row_start) {
  constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
  if (from_start && bytes.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
    bytes.remove_prefix(UTF8_BOM.size());
  }
  std::size_t at = 0;
  if (!from_start) {
    at = bytes.find('\n');
    at = at == std::string_view::npos ? bytes.size() : at + 1;
  }
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    end = end == std::string_view::npos ? bytes.size() : end;
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line == header.substr(0, header.size() - 2) ||
        line.substr(0, row_start.size()) == row_start) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

// Whether the non-empty file of `size` bytes holds the game's lines, in its first or last
// OWN_LINES_BYTES. A file that cannot be read (opened for writing only) is taken to be ours,
// as it always was.
bool holds_own_lines(SessionFile& file, std::uint64_t size, std::string_view header,
                     std::string_view row_start) {
  std::string head;
  if (file.read_at(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, OWN_LINES_BYTES)),
                   head)) {
    return true;
  }
  if (has_own_line(head, true, header, row_start)) {
    return true;
  }
  if (size <= OWN_LINES_BYTES) {
    return false;
  }
  std::string tail;
  const std::uint64_t from = std::max<std::uint64_t>(OWN_LINES_BYTES, size - OWN_LINES_BYTES);
  if (file.read_at(from, static_cast<std::size_t>(size - from), tail)) {
    return true;
  }
  return has_own_line(tail, false, header, row_start);
}

// Appends the row to the session file, or makes the file with the header and the row when it
// does not exist; an empty file gets the header first too. Anything but a regular file at the
// path refuses the row, and a symbolic link or a file of other lines is foreign.
void append_session_row(SessionFileEnv& env, const std::filesystem::path& path,
                        std::string_view header, std::string_view row_start, std::string_view row) {
  // A file that comes and goes between the steps sends us round again.
  constexpr int ATTEMPTS = 3;
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    std::error_code error;
    if (std::unique_ptr<SessionFile> file = env.open_append(path, error)) {
      // Without the lock the file's bytes may be those of another game's row in the middle of
      // its write, so they are read only under it.
      std::uint64_t size = 0;
      const bool locked = !file->lock() && !file->size(size);
      if (locked && size > 0 && !holds_own_lines(*file, size, header, row_start)) {
        file->close();
        throw ForeignFileError(path);
      }
      // A last line without its line break (an editor saved it so, or it ends in junk) would
      // swallow the row; a byte that cannot be read counts as a line break.
      std::optional<char> last;
      const bool glued = locked && !file->last_byte(last) && last && *last != '\n';
      const std::string lead = locked && size == 0 ? std::string(header) : glued ? "\r\n" : "";
      write_and_close(*file, path, lead + std::string(row));
      return;
    }
    if (error == std::errc::too_many_symbolic_link_levels) {
      throw ForeignFileError(path);
    }
    if (refuses_rows(error)) {
      throw RefusedFileError(path, error);
    }
    if (error != std::errc::no_such_file_or_directory) {
      throw file_error("cannot open the session file", path, error);
    }
    if (publish_new_file(env, path, std::string(header) + std::string(row))) {
      return;
    }
  }
  throw file_error("cannot open the session file", path,
                   std::make_error_code(std::errc::no_such_file_or_directory));
}

// Replaces the file at `path` with `bytes` in one step that a power cut cannot tear: a private
// draft in the same directory, put on the disk, renamed over the file, the directory flushed.
// Throws the failure, with the draft removed.
void replace_file(SessionFileEnv& env, const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path draft = unique_name(path.parent_path(), path.filename());
  std::error_code error;
  std::unique_ptr<SessionFile> file = env.create_new(draft, error);
  if (!file) {
    throw std::filesystem::filesystem_error("cannot create the file", path, draft, error);
  }
  try {
    write_and_close(*file, draft, bytes);
  } catch (...) {
    env.remove(draft);
    throw;
  }
  if ((error = env.rename_over(draft, path))) {
    env.remove(draft);
    throw file_error("cannot replace the file", path, error);
  }
  if ((error = env.flush_directory(path.parent_path()))) {
    throw file_error("cannot put the directory on the disk", path.parent_path(), error);
  }
}

}  // namespace

LocalDateTime local_now() {
  using namespace std::chrono;
  const auto now = time_point_cast<microseconds>(system_clock::now());
  const auto whole = floor<seconds>(now);
  const std::time_t seconds_since_epoch = system_clock::to_time_t(whole);
  std::tm local{};
  if (!to_local_time(seconds_since_epoch, local)) {
    throw std::system_error(errno, std::generic_category(), "cannot read the local time");
  }
  // A leap second (tm_sec 60) counts as the next second's start.
  const LocalDateTime start = local_date_time(
      {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, 0});
  return {start.micros + local.tm_sec * MICROS_PER_SECOND + (now - whole).count()};
}

// The readings count as points of std::chrono's calendar in UTC, which has no time zone to
// apply and so gives the wall clock's parts back as they were.
CivilTime civil_time(LocalDateTime when) {
  using namespace std::chrono;
  const sys_time<microseconds> point{microseconds{when.micros}};
  const sys_days day = floor<days>(point);
  const year_month_day date{day};
  const std::int64_t second_of_day = floor<seconds>(point - day).count();
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(second_of_day / 3600),
          static_cast<int>(second_of_day / 60 % 60),
          static_cast<int>(second_of_day % 60)};
}

LocalDateTime local_date_time(const CivilTime& time) {
  using namespace std::chrono;
  const sys_days day{year{time.year} / month{static_cast<unsigned>(time.month)} /
                     std::chrono::day{static_cast<unsigned>(time.day)}};
  const sys_time<microseconds> point =
      day + hours{time.hour} + minutes{time.minute} + seconds{time.second};
  return {point.time_since_epoch().count()};
}

std::int64_t local_day(LocalDateTime when) {
  using namespace std::chrono;
  return floor<days>(sys_time<microseconds>{microseconds{when.micros}}).time_since_epoch().count();
}

CivilTime civil_day(std::int64_t day) {
  using namespace std::chrono;
  return civil_time({duration_cast<microseconds>(days{day}).count()});
}

std::string format_local_date_time(LocalDateTime when) {
  const CivilTime time = civil_time(when);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::int64_t steady_now() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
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

std::string format_session_row(std::string_view game_key, std::string_view status,
                               LocalDateTime started_at, LocalDateTime ended_at,
                               std::int64_t duration_seconds, std::string_view language,
                               const std::map<std::string, std::int64_t>& metrics) {
  std::vector<std::string> row{
      std::string(game_key),
      std::string(status),
      format_local_date_time(started_at),
      format_local_date_time(ended_at),
      std::to_string(duration_seconds),
      std::string(language),
  };
  for (const std::string_view key : COUNTER_KEYS) {
    const auto counter = metrics.find(std::string(key));
    row.push_back(std::to_string(counter == metrics.end() ? 0 : counter->second));
  }
  return csv_line(row);
}

std::optional<std::filesystem::path> user_session_dir(SessionFileEnv& env) {
#if defined(_WIN32)
  // SDL's and every Windows program's per-user data: %APPDATA%\ramondi\ramondi.
  static_cast<void>(env);
  const wchar_t* app_data = ::_wgetenv(L"APPDATA");
  if (!app_data || !std::filesystem::path(app_data).is_absolute()) {
    return std::nullopt;
  }
  return std::filesystem::path(app_data) / "ramondi" / "ramondi" / "session_logs";
#else
  std::filesystem::path data_home;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    data_home = xdg;
  } else if (home && home[0] == '/') {
    data_home = std::filesystem::path(home) / ".local" / "share";
  } else if (const std::optional<std::filesystem::path> own = env.password_home()) {
    data_home = *own / ".local" / "share";
  } else {
    return std::nullopt;
  }
  return data_home / "ramondi" / "ramondi" / "session_logs";
#endif
}

SessionLogger::SessionLogger(std::string game_key, std::filesystem::path log_dir,
                             std::optional<std::filesystem::path> fallback_dir, LocalClock clock,
                             SessionFileEnv& env, SteadyClock steady_clock)
    : game_key(std::move(game_key)),
      log_dir(std::move(log_dir)),
      fallback_dir_(std::move(fallback_dir)),
      clock_(std::move(clock)),
      env_(&env),
      steady_clock_(std::move(steady_clock)) {}

void SessionLogger::start(std::string_view language) {
  std::filesystem::path dir = log_dir;
  try {
    ensure_writable_dir(*env_, dir);
  } catch (const std::system_error&) {
    try {
      if (fallback_dir_) {
        ensure_writable_dir(*env_, *fallback_dir_);
        dir = *fallback_dir_;
      }
    } catch (const std::system_error&) {
      // Neither takes files now; one may when the session ends.
    }
  }
  const LocalDateTime now = clock_();

  log_dir = std::move(dir);
  active = true;
  started_at = now;
  started_steady_ = steady_clock_();
  last_answer_at_.reset();
  last_answer_steady_ = started_steady_;
  journal_id_ = std::to_string(std::random_device{}()) + std::to_string(std::random_device{}());
  metrics.clear();
  for (const std::string_view key : COUNTER_KEYS) {
    metrics.emplace(key, 0);
  }
  metadata = {{"language", std::string(language)}};
  keep_journal();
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
  // Whole seconds of the steady clock, which never runs back.
  const std::int64_t duration =
      std::max<std::int64_t>(0, steady_clock_() - started_steady_) / MICROS_PER_SECOND;
  const auto language = metadata.find("language");
  std::string row =
      format_session_row(game_key, status, *started_at, ended_at, duration,
                         language == metadata.end() ? "ko" : language->second, metrics);

  append_finished(std::move(row));
  remove_journal();
  active = false;
  started_at.reset();
  metrics.clear();
  metadata.clear();
}

void SessionLogger::append_finished(std::string row) {
  unwritten_rows.push_back(std::move(row));
  append_unwritten();
}

void SessionLogger::write_unwritten() {
  if (!append_unwritten()) {
    std::rethrow_exception(failure_);
  }
}

bool SessionLogger::append_unwritten() {
  std::size_t written = 0;
  while (written < unwritten_rows.size() && append_row(unwritten_rows[written])) {
    ++written;
  }
  unwritten_rows.erase(unwritten_rows.begin(),
                       unwritten_rows.begin() + static_cast<std::ptrdiff_t>(written));
  return unwritten_rows.empty();
}

bool SessionLogger::append_row(const std::string& row) {
  // Made afresh, not kept in a static: an exit handler may write after statics are gone.
  const std::string header =
      csv_line(std::vector<std::string>(std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)));
  return append_beside(side_file_name(game_key, SESSION_FILE_SUFFIX), header, row, foreign_file,
                       refused_file, failure_);
}

bool SessionLogger::append_beside(std::string_view file_name, std::string_view header,
                                  std::string_view row,
                                  std::optional<std::filesystem::path>& foreign_out,
                                  std::optional<std::filesystem::path>& refused_out,
                                  std::exception_ptr& failure) {
  std::string row_start = csv_line({game_key});
  row_start.replace(row_start.size() - 2, 2, ",");
  std::exception_ptr first_failure;
  std::optional<std::filesystem::path> foreign, refused;
  for (const std::filesystem::path& dir : places()) {
    try {
      // The directory may have been removed while the game ran. The failure names the file,
      // which is what the player or a carer looks for.
      if (const std::error_code error = env_->create_directories(dir)) {
        throw file_error("cannot create the session file's directory", dir / file_name, error);
      }
      append_session_row(*env_, dir / std::filesystem::path(file_name), header, row_start, row);
      foreign_out = foreign;
      refused_out = refused;
      return true;
    } catch (const ForeignFileError& error) {
      if (dir == log_dir) {
        foreign = error.path1();
      }
      if (!first_failure) {
        first_failure = std::current_exception();
      }
    } catch (const RefusedFileError& error) {
      if (dir == log_dir) {
        refused = error.path1();
      }
      if (!first_failure) {
        first_failure = std::current_exception();
      }
    } catch (const std::system_error&) {
      if (!first_failure) {
        first_failure = std::current_exception();
      }
    }
  }
  failure = first_failure;
  return false;
}

std::filesystem::path SessionLogger::write_side_file(std::string_view name,
                                                     std::string_view bytes) {
  std::vector<std::filesystem::path> dirs = places();
  // Where the last read found the file comes first, so that the next start reads what this
  // wrote rather than an older copy further on.
  if (const auto found = side_files_found_.find(std::string(name));
      found != side_files_found_.end()) {
    std::stable_partition(dirs.begin(), dirs.end(), [&found](const std::filesystem::path& dir) {
      return dir == found->second;
    });
  }
  std::exception_ptr first_failure;
  for (const std::filesystem::path& dir : dirs) {
    try {
      if (const std::error_code error = env_->create_directories(dir)) {
        throw file_error("cannot create the session directory", dir, error);
      }
      const std::filesystem::path file = dir / std::filesystem::path(name);
      replace_file(*env_, file, bytes);
      side_files_found_[std::string(name)] = dir;
      return file;
    } catch (const std::system_error&) {
      if (!first_failure) {
        first_failure = std::current_exception();
      }
    }
  }
  std::rethrow_exception(first_failure);
}

std::optional<std::string> SessionLogger::read_side_file(std::string_view name,
                                                         std::size_t max_bytes) const {
  for (const std::filesystem::path& dir : places()) {
    std::string bytes;
    const std::error_code error =
        env_->read_file(dir / std::filesystem::path(name), max_bytes, bytes);
    // Not a regular file (a directory, a FIFO, a link): the search goes on, as the write that
    // such a thing refused went on to the next place.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::invalid_argument) {
      continue;
    }
    side_files_found_[std::string(name)] = dir;
    if (!error) {
      return bytes;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> SessionLogger::places() const {
  std::vector<std::filesystem::path> dirs{log_dir};
  if (fallback_dir_ && *fallback_dir_ != log_dir) {
    dirs.push_back(*fallback_dir_);
  }
  return dirs;
}

std::filesystem::path SessionLogger::file_path() const {
  return log_dir / side_file_name(game_key, SESSION_FILE_SUFFIX);
}

}  // namespace ramondi
