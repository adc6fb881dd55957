// The session file read back for the records screen: every row of one game, the rows that
// cannot be read skipped and counted, and what the screen shows of them (the share of right
// answers per day, the latest sessions, the totals). Reading never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include "session_log/shared_session_logger.h"

namespace ramondi {

struct RecordedSession {
  LocalDateTime started_at;
  std::int64_t duration_seconds = 0;  // below 0 when the clock went back during the session
  std::int64_t correct = 0;
  std::int64_t wrong = 0;
  bool completed = false;           // "completed"; otherwise "stopped"
  std::int64_t levels_cleared = 0;  // levels whose last question was answered
};

// The answers of one day's sessions, that day being a count of days since 1970-01-01.
struct DayShare {
  std::int64_t day = 0;
  std::int64_t correct = 0;
  std::int64_t wrong = 0;
  // correct ÷ (correct + wrong); a day is only listed when it has answers.
  friend bool operator==(const DayShare&, const DayShare&) = default;
  double share() const {
    return static_cast<double>(correct) / static_cast<double>(correct + wrong);
  }
};

// What the sessions with at least one answer add up to; those without are only counted.
struct RecordTotals {
  std::int64_t sessions = 0;
  std::int64_t days = 0;            // days with at least one such session
  std::int64_t answers = 0;         // right and wrong
  std::int64_t empty_sessions = 0;  // sessions left before their first answer
  std::int64_t correct = 0;         // of `answers`
};

struct SessionRecords {
  std::vector<DayShare> days;  // the latest days with answers, oldest first
  // The latest weeks with answers, oldest first, each under its Monday; for a chart whose days
  // would span more than `chart_days`.
  std::vector<DayShare> weeks;
  // From the first day with answers read to the last, both counted; 0 without any.
  std::int64_t days_spanned = 0;
  std::vector<RecordedSession> latest;  // newest first, with or without answers
  RecordTotals totals;
  std::int64_t skipped_rows = 0;  // damaged, torn, under another header or of another game
  bool unreadable = false;        // a session file exists but could not be read
  bool partial = false;           // a file was too large and only its end was read
};

struct RecordsLimits {
  int chart_days = 31;
  int chart_weeks = 26;
  int latest_sessions = std::numeric_limits<int>::max();
  // A larger file is read from its end: this many bytes of it, from the first whole row on.
  std::size_t max_bytes = std::size_t{64} << 20;
};

// The Monday of the week of `day` (both counts of days since 1970-01-01).
std::int64_t week_of(std::int64_t day);

// Every row of `text`, a whole session file, that belongs to `game_key`. Rows come in any order.
SessionRecords summarize_session_text(std::string_view text, std::string_view game_key,
                                      const RecordsLimits& limits = {});

// The rows of the given session files together, each file read once; a missing file has none.
SessionRecords read_session_records(const std::vector<std::filesystem::path>& files,
                                    std::string_view game_key, const RecordsLimits& limits = {});

}  // namespace ramondi
