// The answers file read back for the records: per session the levels its answers reached, per
// question kind the share of right answers over the latest days, and the median time an answer
// took per week. Rows that cannot be read are skipped and counted; reading never throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "session_log/answer_log.h"
#include "session_log/session_records.h"

namespace ramondi {

// The kinds of question in the answers file's words, in the order the records list them.
inline constexpr std::array<std::string_view, 5> ANSWER_KINDS{"first", "last", "nth", "before",
                                                              "after"};

// The first and last level one session answered in.
struct PlayedLevels {
  int first = 0;
  int last = 0;
  friend bool operator==(const PlayedLevels&, const PlayedLevels&) = default;
};

struct KindShare {
  std::int64_t correct = 0;
  std::int64_t answers = 0;
  friend bool operator==(const KindShare&, const KindShare&) = default;
};

// One week's answers: its Monday as a count of days since 1970-01-01, and the median of their
// times (of two middle ones, the lower).
struct WeekTime {
  std::int64_t week = 0;
  std::int64_t median_ms = 0;
  std::int64_t answers = 0;
  friend bool operator==(const WeekTime&, const WeekTime&) = default;
};

// What the records show of the answers, as plain figures (also for a printed summary).
struct AnswerFigures {
  std::array<KindShare, ANSWER_KINDS.size()> kinds;  // answered in the last `kind_days` days
  std::vector<WeekTime> weeks;  // oldest first: the weeks of the last `weeks` with answers
  std::int64_t answers = 0;     // every row read
  std::int64_t skipped_rows = 0;
  bool unreadable = false;  // an answers file exists but could not be read
  bool partial = false;     // a file was too large and only its end was read
};

struct AnswerRecords {
  AnswerFigures figures;
  // By the session's started_at (LocalDateTime::micros), which joins it to its session row.
  std::unordered_map<std::int64_t, PlayedLevels> levels;
  std::optional<PlayedLevels> levels_of(LocalDateTime session_started_at) const;
};

struct AnswerLimits {
  std::int64_t today = 0;  // the day the latest days and weeks end with, since 1970-01-01
  int kind_days = 30;
  int weeks = 12;
  // A larger file is read from its end: this many bytes of it, from the first whole row on.
  // Some 140,000 answers: years of daily play, and far more than the twelve weeks the tables
  // look at, while the records still open at once.
  std::size_t max_bytes = std::size_t{16} << 20;
};

// Every row of `text`, a whole answers file, that belongs to `game_key`, in any order.
AnswerRecords summarize_answer_text(std::string_view text, std::string_view game_key,
                                    const AnswerLimits& limits);
// The rows of the given answers files together, each read once; a missing file has none.
AnswerRecords read_answer_records(const std::vector<std::filesystem::path>& files,
                                  std::string_view game_key, const AnswerLimits& limits);

}  // namespace ramondi
