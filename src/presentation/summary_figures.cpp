/*
 * Adds up session records over the 28 days ending today, week by week and in total.
 * make_summary_figures first settles the period, then cuts it into weeks, then puts each session
 * into the week of its local day; the later steps rely on the earlier ones. A session is added to
 * its week and to the total together, so the two agree.
 */
#include "presentation/summary_figures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ramondi {

// Divides by the number of answers, so check has_answers first. 2 of 3 gives 67; a half is rounded
// up, so 1 of 8, or 12.5, gives 13.
int SummaryTally::percent() const {
  return static_cast<int>(
      std::lround(100.0 * static_cast<double>(correct) / static_cast<double>(correct + wrong)));
}

namespace {

void add_session(SummaryTally& tally, const RecordedSession& session) {
  ++tally.sessions;
  // A negative duration would take time off the other sessions' sum.
  tally.seconds += std::max<std::int64_t>(0, session.duration_seconds);
  tally.correct += session.correct;
  tally.wrong += session.wrong;
}

// The first day with answers among the records, if any.
std::optional<std::int64_t> first_played_day(const SessionRecords& records) {
  std::optional<std::int64_t> first;
  for (const RecordedSession& session : records.latest) {
    if (session.correct + session.wrong > 0) {
      const std::int64_t day = local_day(session.started_at);
      // Takes the smallest day, so the records may come in any order.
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
  // Today is itself one of the 28 days, hence the 1: with today as day 100 the period starts on
  // day 73.
  const std::int64_t four_weeks_back = today - SUMMARY_WEEKS * SUMMARY_WEEK_DAYS + 1;
  const std::optional<std::int64_t> first = first_played_day(records);
  // A first day after today counts as no records; `first` is read only once it is known to be
  // there.
  figures.no_records = !first || *first > today;
  figures.since_first_session = !figures.no_records && *first > four_weeks_back;
  figures.first_day = figures.since_first_session ? *first : four_weeks_back;
  figures.last_day = today;
  // Weeks end on today, so that the last one is the week just past; the earliest is cut at the
  // period's start.
  for (int w = SUMMARY_WEEKS - 1; w >= 0; --w) {
    // With today as day 100 the weeks end on 79, 86, 93 and 100. If the first session was on day
    // 85, the week ending on 79 is skipped and the one from 80 to 86 starts on 85.
    const std::int64_t last = today - std::int64_t{w} * SUMMARY_WEEK_DAYS;
    const std::int64_t first_of_week = last - SUMMARY_WEEK_DAYS + 1;
    if (last < figures.first_day) {
      continue;
    }
    figures.weeks.push_back({std::max(first_of_week, figures.first_day), last, {}});
  }
  // Sets, so that two sessions on one day count as one day played.
  std::vector<std::set<std::int64_t>> days(figures.weeks.size());
  for (const RecordedSession& session : records.latest) {
    const std::int64_t day = local_day(session.started_at);
    if (session.correct + session.wrong == 0 || day < figures.first_day || day > today) {
      continue;
    }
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
    // The weeks don't overlap, so no day is counted twice in the sum.
    figures.total.days_played += figures.weeks[w].tally.days_played;
  }
  return figures;
}

// The pointers lead into `figures`, which must outlive them and keep its weeks unchanged; don't
// pass a temporary.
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
