// The answers file: one CSV row per answer, beside the session file and under the same rules
// (its directory and fallback, the header of a new or empty file, CR LF, quoting, each row on
// the disk before it counts written, a file that is not the game's left alone). A row is
// appended the moment its answer is given, before the journal takes the answer, so that the
// rows of a session whose program is killed agree with the row its journal becomes.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session_log/shared_session_logger.h"

namespace ramondi {

inline constexpr std::string_view ANSWER_FILE_SUFFIX = "_answers.csv";
inline constexpr std::string_view ANSWER_COLUMNS[] = {
    "game",        "session", "session_started_at",
    "answered_at", "level",   "question",
    "kind",        "events",  "asked",
    "chosen",      "right",   "correct",
    "response_ms"};

// One answer as the engine knows it; positions count from 1.
struct GivenAnswer {
  int level = 1;
  int question = 1;
  std::string_view kind;  // "first", "last", "nth", "before" or "after"
  int events = 0;         // of the level's day
  int asked = 0;          // the position the question names; 0: none
  int chosen = 1;
  int right = 1;
};

class AnswerLog {
 public:
  // Writes beside `sessions`' file, into its directory or fallback; takes the times of its rows
  // from the clocks given. Touches no file.
  AnswerLog(SessionLogger& sessions, LocalClock clock, SteadyClock steady_clock);

  // Rows that no place would take yet, oldest first, each a CSV line.
  std::vector<std::string> unwritten_rows;
  // The answers file in the session directory while it is not the game's (a symbolic link, a
  // file of other lines), so that the last row went to the fallback directory.
  std::optional<std::filesystem::path> foreign_file;
  // The answers file in the session directory while it takes no rows (read-only, a directory, a
  // FIFO), so that the last row went to the fallback directory.
  std::optional<std::filesystem::path> refused_file;

  // The question is on the screen from now on: its answer's time is taken from here.
  void question_shown();
  // Appends the answer's row to the open session's rows, after the rows still unwritten; a row
  // no place takes waits in `unwritten_rows`. Nothing while no session is open. Never throws.
  void record(const GivenAnswer& answer);
  // Tries the unwritten rows again; false when some are still left.
  bool retry_unwritten();
  // Tries the unwritten rows again; throws the first place's failure when some are still left.
  void write_unwritten();

  std::string file_name() const;

 private:
  SessionLogger* sessions_;
  LocalClock clock_;
  SteadyClock steady_clock_;
  std::int64_t shown_steady_ = 0;
  std::exception_ptr failure_;
};

}  // namespace ramondi
