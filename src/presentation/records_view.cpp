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

RecordsView make_records_view(const SessionRecords& records, const LanguageManager& lang,
                              std::size_t first_row, std::size_t row_count) {
  RecordsView view;
  view.title = lang.get_text("records_title");
  view.chart_title = lang.get_text("records_chart");
  view.latest_title = lang.get_text("records_latest");
  view.totals =
      fill_text(lang.get_text(records.partial ? "records_totals_recent" : "records_totals"),
                {std::to_string(records.totals.sessions), std::to_string(records.totals.days),
                 std::to_string(records.totals.answers)});
  if (records.totals.empty_sessions > 0) {
    view.totals += fill_text(lang.get_text("records_totals_without_empty"),
                             {std::to_string(records.totals.empty_sessions)});
  }
  view.session_count = records.latest.size();
  view.first_row = std::min(first_row, view.session_count);
  view.previous_page = lang.get_text("records_previous_page");
  view.next_page = lang.get_text("records_next_page");
  const std::size_t shown = std::min(row_count, view.session_count - view.first_row);
  if (view.session_count > row_count) {
    view.page = fill_text(lang.get_text("records_page"), {std::to_string(view.first_row + 1),
                                                          std::to_string(view.first_row + shown),
                                                          std::to_string(view.session_count)});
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

  for (const DayShare& day : records.days) {
    const CivilTime date = civil_day(day.day);
    const double share = day.share();
    view.days.push_back({share,
                         fill_text(lang.get_text("records_percent"),
                                   {std::to_string(static_cast<int>(std::lround(share * 100)))}),
                         korean_date(date, lang),
                         fill_text(lang.get_text("records_day"), {std::to_string(date.day)}),
                         fill_text(lang.get_text("records_month"), {std::to_string(date.month)}),
                         day.correct, day.wrong});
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
         lang.get_text(session.completed ? "records_completed" : "records_stopped"),
         session.completed, no_answers});
  }
  return view;
}

}  // namespace ramondi
