#include "presentation/records_view.h"

#include <algorithm>
#include <cmath>

namespace ramondi {

std::string fill_text(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string text;
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (value != values.end() && pattern.compare(i, 2, "{}") == 0) {
      text += *value++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string korean_date(const CivilTime& time, const LanguageManager& lang) {
  return fill_text(
      lang.get_text("records_date"),
      {std::to_string(time.year), std::to_string(time.month), std::to_string(time.day)});
}

std::string korean_time(const CivilTime& time, const LanguageManager& lang) {
  const std::string half = lang.get_text(time.hour < 12 ? "records_am" : "records_pm");
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  if (time.minute == 0) {
    return fill_text(lang.get_text("records_time_on_the_hour"), {half, std::to_string(hour)});
  }
  return fill_text(lang.get_text("records_time"),
                   {half, std::to_string(hour), std::to_string(time.minute)});
}

std::string played_time(std::int64_t seconds, const LanguageManager& lang) {
  if (seconds < 60) {
    return lang.get_text("records_under_a_minute");
  }
  const std::int64_t minutes = (seconds + 30) / 60;
  if (minutes < 60) {
    return fill_text(lang.get_text("records_minutes"), {std::to_string(minutes)});
  }
  if (minutes % 60 == 0) {
    return fill_text(lang.get_text("records_hours"), {std::to_string(minutes / 60)});
  }
  return fill_text(lang.get_text("records_hours_minutes"),
                   {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

std::string group_digits(std::int64_t number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string text = number < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      text += ',';
    }
    text += digits[i];
  }
  return text;
}

namespace {

std::string percent_text(double share, const LanguageManager& lang) {
  return fill_text(lang.get_text("records_percent"),
                   {std::to_string(static_cast<int>(std::lround(share * 100)))});
}

std::string totals_text(const SessionRecords& records, const LanguageManager& lang) {
  const RecordTotals& totals = records.totals;
  const std::int64_t every = totals.sessions + totals.empty_sessions;
  std::string text =
      fill_text(lang.get_text(records.partial ? "records_totals_recent" : "records_totals"),
                {group_digits(totals.sessions), group_digits(every), group_digits(totals.days),
                 group_digits(totals.answers)});
  if (totals.answers > 0) {
    const double share = static_cast<double>(totals.correct) / static_cast<double>(totals.answers);
    text += fill_text(lang.get_text("records_totals_share"),
                      {std::to_string(static_cast<int>(std::lround(share * 100)))});
  }
  return text;
}

// The points of the chart, with their labels: a year at the first point and where it changes.
std::vector<RecordsChartDay> chart_points(const std::vector<DayShare>& shares,
                                          const LanguageManager& lang) {
  std::vector<RecordsChartDay> points;
  int year = 0;
  for (const DayShare& day : shares) {
    const CivilTime date = civil_day(day.day);
    const double share = day.share();
    points.push_back(
        {share, percent_text(share, lang),
         std::to_string(static_cast<int>(std::lround(share * 100))), korean_date(date, lang),
         fill_text(lang.get_text("records_day"), {std::to_string(date.day)}),
         fill_text(lang.get_text("records_month"), {std::to_string(date.month)}),
         date.year == year ? std::string()
                           : fill_text(lang.get_text("records_year"), {std::to_string(date.year)}),
         day.correct, day.wrong});
    year = date.year;
  }
  return points;
}

std::string levels_text(const RecordedSession& session, const AnswerRecords* answers,
                        const LanguageManager& lang) {
  const std::optional<PlayedLevels> played =
      answers ? answers->levels_of(session.started_at) : std::nullopt;
  if (played && played->first == played->last) {
    return fill_text(lang.get_text("records_level"), {std::to_string(played->first)});
  }
  if (played) {
    return fill_text(lang.get_text("records_levels"),
                     {std::to_string(played->first), std::to_string(played->last)});
  }
  if (session.levels_cleared > 0) {
    return fill_text(lang.get_text("records_levels_finished"),
                     {std::to_string(session.levels_cleared)});
  }
  return {};
}

// A time in milliseconds as seconds with one decimal: "4.2초".
std::string seconds_text(std::int64_t ms, const LanguageManager& lang) {
  const std::int64_t tenths = (ms + 50) / 100;
  return fill_text(lang.get_text("records_seconds"),
                   {std::to_string(tenths / 10) + "." + std::to_string(tenths % 10)});
}

void add_answer_tables(RecordsView& view, const AnswerFigures& figures,
                       const LanguageManager& lang) {
  view.kinds_title = lang.get_text("records_kinds_title");
  view.weeks_title = lang.get_text("records_weeks_title");
  view.kinds_empty = lang.get_text("records_no_kinds");
  bool any = false;
  for (const KindShare& kind : figures.kinds) {
    any = any || kind.answers > 0;
  }
  if (any) {
    for (std::size_t i = 0; i < ANSWER_KINDS.size(); ++i) {
      const KindShare& kind = figures.kinds[i];
      view.kinds.push_back(
          {lang.get_text("records_kind_" + std::string(ANSWER_KINDS[i])),
           kind.answers == 0
               ? lang.get_text("records_kind_none")
               : percent_text(static_cast<double>(kind.correct) / kind.answers, lang)});
    }
  }
  for (const WeekTime& week : figures.weeks) {
    const CivilTime monday = civil_day(week.week);
    view.weeks.push_back({fill_text(lang.get_text("records_week_of"),
                                    {std::to_string(monday.month), std::to_string(monday.day)}),
                          seconds_text(week.median_ms, lang)});
  }
}

}  // namespace

RecordsView make_records_view(const SessionRecords& records, const LanguageManager& lang,
                              std::size_t first_row, std::size_t row_count,
                              const AnswerRecords* answers) {
  RecordsView view;
  view.title = lang.get_text("records_title");
  view.chart_title = lang.get_text("records_chart");
  view.latest_title = lang.get_text("records_latest");
  view.by_week = records.days_spanned > static_cast<std::int64_t>(RecordsLimits{}.chart_days);
  if (view.by_week) {
    view.chart_title = lang.get_text("records_chart_weeks");
  }
  view.totals = totals_text(records, lang);
  view.partial = records.partial;
  view.session_count = records.latest.size();
  view.first_row = std::min(first_row, view.session_count);
  view.previous_page = lang.get_text("records_previous_page");
  view.next_page = lang.get_text("records_next_page");
  const std::size_t shown = std::min(row_count, view.session_count - view.first_row);
  if (view.session_count > row_count) {
    view.page = fill_text(lang.get_text(records.partial ? "records_page_recent" : "records_page"),
                          {group_digits(static_cast<std::int64_t>(view.first_row + 1)),
                           group_digits(static_cast<std::int64_t>(view.first_row + shown)),
                           group_digits(static_cast<std::int64_t>(view.session_count))});
  }
  view.empty = view.session_count == 0 && records.totals.sessions == 0;
  if (view.empty) {
    view.notice = lang.get_text(records.unreadable ? "records_unreadable" : "records_empty");
  } else if (records.unreadable) {
    view.notice = lang.get_text("records_unreadable");
  } else if (records.skipped_rows > 0) {
    view.notice =
        fill_text(lang.get_text("records_skipped"), {std::to_string(records.skipped_rows)});
  }

  view.days = chart_points(view.by_week ? records.weeks : records.days, lang);
  if (answers) {
    add_answer_tables(view, answers->figures, lang);
  }
  for (std::size_t i = view.first_row; i < view.first_row + shown; ++i) {
    const RecordedSession& session = records.latest[i];
    const CivilTime started = civil_time(session.started_at);
    const bool no_answers = session.correct + session.wrong == 0;
    view.rows.push_back(
        {korean_date(started, lang) + " " + korean_time(started, lang),
         played_time(session.duration_seconds, lang),
         no_answers ? lang.get_text("records_no_answers")
                    : fill_text(lang.get_text("records_right"), {std::to_string(session.correct)}),
         no_answers ? std::string()
                    : fill_text(lang.get_text("records_wrong"), {std::to_string(session.wrong)}),
         levels_text(session, answers, lang),
         lang.get_text(session.completed ? "records_completed" : "records_stopped"),
         session.completed, no_answers});
  }
  return view;
}

}  // namespace ramondi
