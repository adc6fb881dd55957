// The figures of the printable summary, taken from the session records alone: the period (the
// last four weeks, or since the first session when that is later), and per week of it how often
// and how well the player played. Only sessions with at least one answer count, as on the
// records screen. Nothing here writes a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session_log/session_records.h"

namespace ramondi {

inline constexpr int SUMMARY_WEEKS = 4;
inline constexpr int SUMMARY_WEEK_DAYS = 7;

// What a stretch of days adds up to. Days are counts of days since 1970-01-01.
struct SummaryTally {
  std::int64_t sessions = 0;
  std::int64_t seconds = 0;  // played, a session whose clock went back counting none
  std::int64_t days_played = 0;
  std::int64_t correct = 0;
  std::int64_t wrong = 0;
  bool has_answers() const { return correct + wrong > 0; }
  // correct ÷ answers, rounded to a whole percent; only when there are answers.
  int percent() const;
};

// Seven days ending on `last_day`; the first week of a period that begins later starts with it.
struct SummaryWeek {
  std::int64_t first_day = 0;
  std::int64_t last_day = 0;
  SummaryTally tally;
};

// The share of one kind of question, where the answers say which kind each was.
struct SummaryKind {
  std::string name;
  std::int64_t correct = 0;
  std::int64_t wrong = 0;
};

struct SummaryFigures {
  std::optional<std::string> player;  // the player's name, where players are kept
  std::int64_t today = 0;             // the day the page is made
  std::int64_t first_day = 0;         // the period, both ends included
  std::int64_t last_day = 0;
  bool since_first_session = false;  // the period is shorter than four weeks: it starts then
  std::vector<SummaryWeek> weeks;    // oldest first; at most SUMMARY_WEEKS
  SummaryTally total;
  std::vector<SummaryKind> kinds;  // empty where no answers per kind exist
  bool no_records = false;         // no session with answers at all, in the period or before
};

// The figures of the sessions started from the period's first day up to `today`; sessions after
// today (a clock set forward) are left out. `kinds` are the shares per kind of question over the
// same period, where the answers say so; the page lists those with answers.
SummaryFigures make_summary_figures(const SessionRecords& records, std::int64_t today,
                                    std::optional<std::string> player = std::nullopt,
                                    std::vector<SummaryKind> kinds = {});

// The weeks of `figures` with answers; a trend needs at least two.
std::vector<const SummaryWeek*> weeks_with_answers(const SummaryFigures& figures);

}  // namespace ramondi
