// One play session at a time, appended as one CSV row per finished session to a file per game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ramondi {

// A local wall-clock reading without zone: microseconds since 1970-01-01T00:00:00 local time.
struct LocalDateTime {
  std::int64_t micros = 0;
  friend constexpr bool operator==(LocalDateTime, LocalDateTime) = default;
};

using LocalClock = std::function<LocalDateTime()>;

// The current local date and time, to the microsecond.
LocalDateTime local_now();
// YYYY-MM-DDTHH:MM:SS, the fraction dropped.
std::string format_local_date_time(LocalDateTime when);

// One CSV line of the given fields, ended by CR LF; a field is quoted only when it holds a
// comma, a double quote, a CR or an LF, with inner double quotes doubled.
std::string csv_line(const std::vector<std::string>& fields);

inline constexpr std::string_view SESSION_FILE_SUFFIX = "_sessions.csv";
inline constexpr std::string_view SESSION_COLUMNS[] = {
    "game",     "status",         "started_at",      "ended_at",      "duration_seconds",
    "language", "levels_cleared", "correct_actions", "wrong_actions", "hints_used",
    "restarts", "score"};

class SessionLogger {
 public:
  // Touches no file or directory. `fallback_dir` is used instead of `log_dir` when `log_dir`
  // cannot be created or written, so an installed read-only copy still keeps its rows.
  explicit SessionLogger(std::string game_key, std::filesystem::path log_dir,
                         std::optional<std::filesystem::path> fallback_dir = std::nullopt,
                         LocalClock clock = local_now);

  std::string game_key;
  std::filesystem::path log_dir;
  bool active = false;
  std::optional<LocalDateTime> started_at;
  std::map<std::string, std::int64_t> metrics;
  std::map<std::string, std::string> metadata;

  // Opens a session with every counter at 0. Throws std::filesystem::filesystem_error when no
  // session directory can be made; the logger is then unchanged.
  void start(std::string_view language = "ko");
  void increment(const std::string& key, std::int64_t amount = 1);
  void set_metric(const std::string& key, std::int64_t value);
  void set_metadata(const std::string& key, const std::string& value);
  // Appends the session's row (after the header when the file is new) in one write and closes
  // the session. Does nothing while idle. On a failure it throws and the session stays open.
  void finish(std::string_view status);

  // The full path of the session file.
  std::filesystem::path file_path() const;
  // Where the rows go when `log_dir` cannot take them, if anywhere.
  const std::optional<std::filesystem::path>& fallback_dir() const { return fallback_dir_; }

 private:
  std::optional<std::filesystem::path> fallback_dir_;
  LocalClock clock_;
};

}  // namespace ramondi
