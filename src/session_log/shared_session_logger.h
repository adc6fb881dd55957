// One play session at a time, appended as one CSV row per finished session to a file per game.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session_log/session_file_env.h"

namespace ramondi {

// What recover_journals found: journals turned into rows, and damaged ones removed.
struct JournalRecovery {
  int rows = 0;
  int damaged = 0;
};

// A local wall-clock reading without zone: microseconds since 1970-01-01T00:00:00 local time.
struct LocalDateTime {
  std::int64_t micros = 0;
  friend constexpr bool operator==(LocalDateTime, LocalDateTime) = default;
};

using LocalClock = std::function<LocalDateTime()>;
// Microseconds of a clock that only moves forward, whatever is done to the wall clock.
using SteadyClock = std::function<std::int64_t()>;

inline constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;

// A local date and time in its civil parts (proleptic Gregorian), to the second.
struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// The civil parts of a reading, its fraction of a second dropped.
CivilTime civil_time(LocalDateTime when);
// The reading at the start of the given civil second, which must be a real date and time.
LocalDateTime local_date_time(const CivilTime& time);
// The day of a reading, as a count of days since 1970-01-01 (before it: negative).
std::int64_t local_day(LocalDateTime when);
// The civil date of a count of days since 1970-01-01 (its time of day 00:00:00).
CivilTime civil_day(std::int64_t day);

// The current local date and time, to the microsecond.
LocalDateTime local_now();
// The system's steady clock, in microseconds from a moment of its own.
std::int64_t steady_now();
// YYYY-MM-DDTHH:MM:SS, the fraction dropped.
std::string format_local_date_time(LocalDateTime when);

// One CSV line of the given fields, ended by CR LF; a field is quoted only when it holds a
// comma, a double quote, a CR or an LF, with inner double quotes doubled.
std::string csv_line(const std::vector<std::string>& fields);
// The session file's line of one finished session: its twelve columns, with the counters of
// `metrics` (0 when missing).
std::string format_session_row(std::string_view game_key, std::string_view status,
                               LocalDateTime started_at, LocalDateTime ended_at,
                               std::int64_t duration_seconds, std::string_view language,
                               const std::map<std::string, std::int64_t>& metrics);

inline constexpr std::string_view SESSION_FILE_SUFFIX = "_sessions.csv";
inline constexpr std::string_view SESSION_COLUMNS[] = {
    "game",     "status",         "started_at",      "ended_at",      "duration_seconds",
    "language", "levels_cleared", "correct_actions", "wrong_actions", "hints_used",
    "restarts", "score"};

// The user's own directory for this game's session files: under $XDG_DATA_HOME, else under
// ~/.local/share, where the home is $HOME or, without it, the password database's. None when
// no home is known. Only names the directory; nothing is created.
std::optional<std::filesystem::path> user_session_dir(
    SessionFileEnv& env = system_session_file_env());

class SessionLogger {
 public:
  // Touches no file or directory. `fallback_dir` is used instead of `log_dir` when `log_dir`
  // cannot be created or written, so an installed read-only copy still keeps its rows.
  explicit SessionLogger(std::string game_key, std::filesystem::path log_dir,
                         std::optional<std::filesystem::path> fallback_dir = std::nullopt,
                         LocalClock clock = local_now,
                         SessionFileEnv& env = system_session_file_env(),
                         SteadyClock steady_clock = steady_now);

  std::string game_key;
  std::filesystem::path log_dir;
  bool active = false;
  std::optional<LocalDateTime> started_at;
  std::map<std::string, std::int64_t> metrics;
  std::map<std::string, std::string> metadata;
  // Rows of finished sessions that no place would take yet, oldest first, each a CSV line.
  std::vector<std::string> unwritten_rows;
  // The session file in `log_dir` when it is not the game's (a symbolic link, a file of other
  // lines), so that the last row went to the fallback directory instead; none once a row went
  // into `log_dir` again.
  std::optional<std::filesystem::path> foreign_file;
  // The session file in `log_dir` when it is there but takes no rows (read-only, a directory,
  // a FIFO), so that the last row went to the fallback directory; none once a row went into
  // `log_dir` again.
  std::optional<std::filesystem::path> refused_file;

  // Opens a session with every counter at 0, in `log_dir` or, when that cannot take files, in
  // the fallback directory, which is then `log_dir`, and writes its journal. When neither can,
  // the session still opens, and its row waits in memory when it ends.
  void start(std::string_view language = "ko");
  void increment(const std::string& key, std::int64_t amount = 1);
  void set_metric(const std::string& key, std::int64_t value);
  void set_metadata(const std::string& key, const std::string& value);
  // Closes the session and appends its row, after the rows still unwritten, each in one write
  // (after the header when the file is new or empty), to the session file in `log_dir`, else in
  // the fallback directory, then removes its journal. The duration is taken from the steady
  // clock, so a wall clock set back or forward during the session does not enter it. A row
  // neither takes stays in `unwritten_rows`. Does nothing while idle.
  void finish(std::string_view status);
  // Tries the unwritten rows again as finish does; throws the failure of the session file in
  // `log_dir` when some are still unwritten.
  void write_unwritten();

  // Rewrites the open session's journal (session_journal.h) with its counters now and this
  // moment as that of its last answer, so that a program killed mid-session still leaves its
  // row. Once per answer, never per frame. A journal that no place takes is left out.
  void write_journal();
  // Turns each journal that a program which no longer runs left behind into its "stopped"
  // row, appended as finish appends, and removes it; a damaged journal is removed without a
  // row. The journals of copies that still run are left to them. A journal is claimed before
  // anything is appended, so that of several programs starting at once only one writes its row.
  // Never throws.
  JournalRecovery recover_journals();

  // Replaces the small file `name` beside the session file (progress, settings, the open
  // session's journal) with `bytes`, in one step that neither a second program nor a power cut
  // can tear: where read_side_file last found it, else in `log_dir` or, when that refuses it
  // (a directory at its path), in the fallback directory. Throws the first place's failure
  // when none takes it. Gives the path of the file written.
  std::filesystem::path write_side_file(std::string_view name, std::string_view bytes);
  // The bytes of the small file `name`: the first regular file of that name in `log_dir`, then
  // in the fallback directory; what is not a regular file (a directory, a FIFO, a symbolic link)
  // is passed over. None when there is none, or the first is larger than `max_bytes` or cannot
  // be read.
  std::optional<std::string> read_side_file(std::string_view name, std::size_t max_bytes) const;

  // Appends `row` to the CSV file `file_name` beside the session file as the session file takes
  // its rows: the header `header` first when the file is new or empty, the fallback directory
  // when `log_dir` refuses it, a file that is not the game's left as it is. False when no
  // place took it, with `failure` saying why; `foreign` names the file in `log_dir` while it
  // is not the game's, `refused` while it takes no rows (read-only, a directory, a FIFO).
  bool append_beside(std::string_view file_name, std::string_view header, std::string_view row,
                     std::optional<std::filesystem::path>& foreign,
                     std::optional<std::filesystem::path>& refused, std::exception_ptr& failure);
  // The open session's own name, as its journal has it; empty before the first session.
  const std::string& session_id() const { return journal_id_; }

  // The full path of the session file.
  std::filesystem::path file_path() const;
  // Where the rows go when `log_dir` cannot take them, if anywhere.
  const std::optional<std::filesystem::path>& fallback_dir() const { return fallback_dir_; }

 private:
  // Appends the unwritten rows while a place takes them; false when one is left.
  bool append_unwritten();
  // Appends one finished session's row after the unwritten ones.
  void append_finished(std::string row);
  // Writes the open session's journal as it stands.
  void keep_journal();
  // Removes the open session's own journal, not that of another program's session.
  void remove_journal();
  // Turns one journal into its row as recover_journals does, counting it in `found`.
  void recover_journal(const std::filesystem::path& path, JournalRecovery& found);
  // Appends one row to the session file in `log_dir` or in the fallback directory.
  bool append_row(const std::string& row);
  // `log_dir`, then the fallback directory when there is another.
  std::vector<std::filesystem::path> places() const;

  std::optional<std::filesystem::path> fallback_dir_;
  LocalClock clock_;
  SessionFileEnv* env_;
  SteadyClock steady_clock_;
  std::int64_t started_steady_ = 0;  // the steady clock at the session's start
  std::string journal_id_;           // names the open session in its journal
  std::optional<LocalDateTime> last_answer_at_;
  std::int64_t last_answer_steady_ = 0;
  std::exception_ptr failure_;  // why the last row that stayed unwritten was refused
  // The place where each side file was last found or written, by name.
  mutable std::map<std::string, std::filesystem::path> side_files_found_;
};

}  // namespace ramondi
