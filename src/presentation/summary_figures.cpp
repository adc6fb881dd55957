#include "presentation/summary_figures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ramondi {

int SummaryTally::percent() const {
  return static_cast<int>(
      std::lround(100.0 * static_cast<double>(correct) / static_cast<double>(correct + wrong)));
}

namespace {

void add_session(SummaryTally& tally, const RecordedSession& session) {
  ++tally.sessions;
  tally.seconds += std::max<std::int64_t>(0, session.duration_seconds);
  tally.correct += session.correct;
  tally.wrong += session.wrong;
}

bool counts(const SummaryFigures& figures, const RecordedSession& session) {
  const std::int64_t day = local_day(session.started_at);
  return session.correct + session.wrong > 0 && day >= figures.first_day && day <= figures.today;
}

// The first day with answers among the records, if any.
std::optional<std::int64_t> first_played_day(const SessionRecords& records) {
  std::optional<std::int64_t> first;
  for (const RecordedSession& session : records.latest) {
    if (session.correct + session.wrong > 0) {
      const std::int64_t day = local_day(session.started_at);
      first = first ? std::min(*first, day) : day;
    }
  }
  return first;
}

}  // namespace

SummaryFigures make_summary_figures(const SessionRecords& records, std::int64_t today,
                                    std::optional<std::string> player,
                                    std::vector<SummaryKind> kinds) {
  SummaryFigures figures;
  figures.player = std::move(player);
  figures.kinds = std::move(kinds);
  figures.today = today;
  const std::int64_t four_weeks_back = today - SUMMARY_WEEKS * SUMMARY_WEEK_DAYS + 1;
  const std::optional<std::int64_t> first = first_played_day(records);
  figures.no_records = !first || *first > today;
  figures.since_first_session = !figures.no_records && *first > four_weeks_back;
  figures.first_day = figures.since_first_session ? *first : four_weeks_back;
  figures.last_day = today;
  // Weeks end on today, so that the last one is the week just past; the earliest is cut at the
  // period's start.
  for (int w = SUMMARY_WEEKS - 1; w >= 0; --w) {
    const std::int64_t last = today - std::int64_t{w} * SUMMARY_WEEK_DAYS;
    const std::int64_t first_of_week = last - SUMMARY_WEEK_DAYS + 1;
    if (last < figures.first_day) {
      continue;
    }
    figures.weeks.push_back({std::max(first_of_week, figures.first_day), last, {}});
  }
  std::vector<std::set<std::int64_t>> days(figures.weeks.size());
  for (const RecordedSession& session : records.latest) {
    if (!counts(figures, session)) {
      continue;
    }
    const std::int64_t day = local_day(session.started_at);
    for (std::size_t w = 0; w < figures.weeks.size(); ++w) {
      if (day >= figures.weeks[w].first_day && day <= figures.weeks[w].last_day) {
        add_session(figures.weeks[w].tally, session);
        add_session(figures.total, session);
        days[w].insert(day);
      }
    }
  }
  for (std::size_t w = 0; w < figures.weeks.size(); ++w) {
    figures.weeks[w].tally.days_played = static_cast<std::int64_t>(days[w].size());
    figures.total.days_played += figures.weeks[w].tally.days_played;
  }
  return figures;
}

SummaryLevels summary_levels(const SummaryFigures& figures, const SessionRecords& records,
                             const AnswerRecords& answers) {
  SummaryLevels levels;
  std::vector<PlayedLevels> runs;
  for (const RecordedSession& session : records.latest) {
    if (!counts(figures, session)) {
      continue;
    }
    if (const std::optional<PlayedLevels> played = answers.levels_of(session.started_at)) {
      runs.push_back(*played);
      levels.highest = std::max(levels.highest, played->last);
    } else {
      levels.most_finished = std::max(levels.most_finished, session.levels_cleared);
    }
  }
  // Runs that overlap or follow one another are one: 1~5 and 6~9 are 1~9.
  std::sort(runs.begin(), runs.end(),
            [](const PlayedLevels& a, const PlayedLevels& b) { return a.first < b.first; });
  for (const PlayedLevels& run : runs) {
    if (!levels.played.empty() && run.first <= levels.played.back().last + 1) {
      levels.played.back().last = std::max(levels.played.back().last, run.last);
    } else {
      levels.played.push_back(run);
    }
  }
  return levels;
}

SummaryFigures read_summary_figures(const std::vector<std::filesystem::path>& session_files,
                                    std::string_view game_key, std::int64_t today,
                                    const LanguageManager& lang,
                                    std::optional<std::string> player) {
  const SessionRecords records = read_session_records(session_files, game_key);
  SummaryFigures figures = make_summary_figures(records, today, std::move(player));
  std::vector<std::filesystem::path> answer_files;
  for (const std::filesystem::path& file : session_files) {
    answer_files.push_back(file.parent_path() /
                           (std::string(game_key) + std::string(ANSWER_FILE_SUFFIX)));
  }
  // The kinds over the page's own period, however long it is.
  const AnswerRecords answers = read_answer_records(
      answer_files, game_key,
      {.today = today, .kind_days = static_cast<int>(today - figures.first_day + 1)});
  for (std::size_t k = 0; k < ANSWER_KINDS.size(); ++k) {
    const KindShare& share = answers.figures.kinds[k];
    figures.kinds.push_back({lang.get_text("records_kind_" + std::string(ANSWER_KINDS[k])),
                             share.correct, share.answers - share.correct});
  }
  figures.levels = summary_levels(figures, records, answers);
  return figures;
}

std::vector<const SummaryWeek*> weeks_with_answers(const SummaryFigures& figures) {
  std::vector<const SummaryWeek*> weeks;
  for (const SummaryWeek& week : figures.weeks) {
    if (week.tally.has_answers()) {
      weeks.push_back(&week);
    }
  }
  return weeks;
}

}  // namespace ramondi
