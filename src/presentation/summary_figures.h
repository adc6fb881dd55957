// The figures of the printable summary, taken from the session records and the answers beside
// them: the period (the last four weeks, or since the first session when that is later), per
// week of it how often and how well the player played, and where the answers say so, how each
// kind of question went and which levels were played. Only sessions with at least one answer
// count, as on the records screen. Nothing here writes a sentence; the kinds carry their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/language.h"
#include "session_log/answer_records.h"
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

// How far the period's sessions got. From the answers: the levels they answered in, as runs of
// levels one after another, and the highest of them. A session kept before the answers file only
// says how many levels it finished, not which: those give the most finished in one sitting.
struct SummaryLevels {
  std::vector<PlayedLevels> played;  // lowest first, none touching the next
  int highest = 0;                   // 0: no session of the period has answers
  std::int64_t most_finished = 0;    // of the sessions without answers; 0 where none finished
  bool any() const { return highest > 0 || most_finished > 0; }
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
  SummaryLevels levels;
  bool no_records = false;  // no session with answers at all, in the period or before
};

// The figures of the sessions started from the period's first day up to `today`; sessions after
// today (a clock set forward) are left out. `kinds` are the shares per kind of question over the
// same period, where the answers say so; the page lists those with answers.
SummaryFigures make_summary_figures(const SessionRecords& records, std::int64_t today,
                                    std::optional<std::string> player = std::nullopt,
                                    std::vector<SummaryKind> kinds = {});

// The period's levels from `answers`, for the sessions of `records` the figures count.
SummaryLevels summary_levels(const SummaryFigures& figures, const SessionRecords& records,
                             const AnswerRecords& answers);

// The figures of the session files and the answers files beside them, the kinds named in
// `lang`'s words: what both builds print.
SummaryFigures read_summary_figures(const std::vector<std::filesystem::path>& session_files,
                                    std::string_view game_key, std::int64_t today,
                                    const LanguageManager& lang,
                                    std::optional<std::string> player = std::nullopt);

// The weeks of `figures` with answers; a trend needs at least two.
std::vector<const SummaryWeek*> weeks_with_answers(const SummaryFigures& figures);

}  // namespace ramondi
