// The records' readers on arbitrary session files, and the same bytes as an answers file: they
// never fail, and what they give holds together. The input is the whole file after the header,
// so most inputs reach the rows; a leading byte chooses whether the header is there at all.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "session_log/answer_records.h"
#include "session_log/session_records.h"
#include "support/fuzz_check.h"

using ramondi::testing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ramondi;
  if (size == 0) {
    return 0;
  }
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text;
  if (data[0] % 4 != 0) {
    text = csv_line({std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)});
  }
  text += body;
  const RecordsLimits limits{.chart_days = 1 + data[0] % 7, .latest_sessions = data[0] % 5};
  const SessionRecords records = summarize_session_text(text, "quarlo_65_temporal_order", limits);

  check(records.totals.sessions >= 0 && records.totals.empty_sessions >= 0 &&
            records.skipped_rows >= 0,
        "counts are not negative");
  check(records.days.size() <= static_cast<std::size_t>(limits.chart_days), "too many days");
  check(records.latest.size() <= static_cast<std::size_t>(limits.latest_sessions),
        "too many sessions");
  // The list holds the sessions without answers too, which the totals leave out.
  const std::int64_t listed = records.totals.sessions + records.totals.empty_sessions;
  check(static_cast<std::int64_t>(records.latest.size()) <= listed,
        "more latest sessions than sessions");
  check(records.totals.days <= records.totals.sessions, "more days than sessions");
  check(static_cast<std::int64_t>(records.days.size()) <= records.totals.days,
        "more chart days than days");
  // Every row is a line of its own, or a quoted field's line break made two lines one.
  const std::int64_t lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
  check(listed + records.skipped_rows <= lines + 1, "more rows than lines");
  std::int64_t shown = 0;
  for (std::size_t i = 0; i < records.days.size(); ++i) {
    const DayShare& day = records.days[i];
    check(day.correct + day.wrong > 0, "a chart day without answers");
    check(day.share() >= 0.0 && day.share() <= 1.0, "a share outside 0 to 1");
    check(i == 0 || records.days[i - 1].day < day.day, "chart days out of order");
    shown += day.correct + day.wrong;
  }
  check(shown <= records.totals.answers, "the chart shows more answers than were given");
  for (std::size_t i = 1; i < records.latest.size(); ++i) {
    check(records.latest[i - 1].started_at.micros >= records.latest[i].started_at.micros,
          "latest sessions not newest first");
  }

  std::string answers_text;
  if (data[0] % 4 != 0) {
    answers_text = csv_line({std::begin(ANSWER_COLUMNS), std::end(ANSWER_COLUMNS)});
  }
  answers_text += body;
  const AnswerRecords answers =
      summarize_answer_text(answers_text, "quarlo_65_temporal_order", {.today = 20'800});
  const std::int64_t answer_lines =
      static_cast<std::int64_t>(std::count(answers_text.begin(), answers_text.end(), '\n'));
  check(answers.figures.answers + answers.figures.skipped_rows <= answer_lines + 1,
        "more answers than lines");
  for (const KindShare& kind : answers.figures.kinds) {
    check(kind.correct >= 0 && kind.correct <= kind.answers, "a kind's share outside 0 to 1");
  }
  std::int64_t timed = 0;
  for (std::size_t i = 0; i < answers.figures.weeks.size(); ++i) {
    const WeekTime& week = answers.figures.weeks[i];
    check(week.answers > 0 && week.median_ms >= 0, "an empty week or a negative time");
    check(i == 0 || answers.figures.weeks[i - 1].week < week.week, "weeks out of order");
    check(week_of(week.week) == week.week, "a week not under its Monday");
    timed += week.answers;
  }
  check(static_cast<std::int64_t>(answers.figures.weeks.size()) <= 12, "more than twelve weeks");
  check(timed <= answers.figures.answers, "more timed answers than answers");
  for (const auto& [started, levels] : answers.levels) {
    check(levels.first >= 1 && levels.first <= levels.last, "levels out of order");
  }
  return 0;
}
