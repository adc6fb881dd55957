// The records as the player reads them: every text of the records screen in Korean, made from
// the session records once, for the desktop screen and the browser's dialog alike.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "content/language.h"
#include "session_log/answer_records.h"
#include "session_log/session_records.h"

namespace ramondi {

struct RecordsChartDay {
  double share = 0;         // right ÷ answers, 0 to 1
  std::string percent;      // "75%"
  std::string number;       // "75", where the scale says that it is a share
  std::string date;         // "2026년 12월 18일"
  std::string day_label;    // "18일"
  std::string month_label;  // "12월"
  std::string year_label;   // "2026년" at the first point and where the year changes, else empty
  std::int64_t correct = 0;
  std::int64_t wrong = 0;
};

struct RecordsRow {
  std::string when;     // "2026년 12월 18일 오후 3시 5분"
  std::string minutes;  // "12분"
  std::string right;    // "맞힘 10"
  std::string wrong;    // "틀림 2"
  std::string
      levels;  // "3~5단계", "7~20단계", "2단계 마침" (a row older than the answers); or empty
  std::string result;  // "마침" or "멈춤"
  bool completed = false;
  bool no_answers = false;  // `right` then says so and `wrong` is empty
};

// One column of the answers' small tables: its name ("처음", "12월 1일 주") and value ("75%").
struct RecordsCell {
  std::string name;
  std::string value;
};

struct RecordsView {
  std::string title;
  std::string chart_title;
  bool by_week = false;  // the chart's points are weeks (under their Mondays), not days
  std::string totals;
  std::string latest_title;
  std::string notice;  // the empty state's line, or the one about unreadable rows or files
  std::vector<RecordsChartDay> days;  // oldest first
  std::vector<RecordsRow> rows;       // newest first, the page's
  // The share right per kind of question over the last 30 days, and the median time of an
  // answer per week over the last 12; both empty where no answer was kept then.
  std::string kinds_title;
  std::vector<RecordsCell> kinds;
  std::string weeks_title;
  std::vector<RecordsCell> weeks;
  std::string kinds_empty;        // what stands instead of both tables when they are empty
  std::size_t first_row = 0;      // the page's first session among all, newest first
  std::size_t session_count = 0;  // sessions in the list, with or without answers
  std::string page;               // "5~8번째 / 모두 37번"; empty while one page holds all
  std::string previous_page;      // the buttons' texts
  std::string next_page;
  bool empty = true;     // no session to show
  bool partial = false;  // only the end of a large file was read
  // On the desktop: the line naming the records folder, "기록 폴더: {}" (or that it could not be
  // opened), with its path for the mark, and the button that opens it; empty where the screen
  // has no folder line.
  std::string folder;
  std::string folder_path;
  std::string open_folder;
  // Whose records they are, while several share the copy: the bottom line says so instead of
  // the way back's hint; empty otherwise.
  std::string whose;
};

// The view with the sessions from `first_row` on, at most `row_count` of them (the page); the
// page line counts pages of `row_count`.
// `answers` gives the levels per session and the two tables; without them there are none.
RecordsView make_records_view(const SessionRecords& records, const LanguageManager& lang,
                              std::size_t first_row = 0,
                              std::size_t row_count = std::numeric_limits<std::size_t>::max(),
                              const AnswerRecords* answers = nullptr);

// The number with its thousands set apart by commas: "612,562".
std::string group_digits(std::int64_t number);

// `pattern` with each "{}" replaced by the next value, in order; spare marks stay as they are.
std::string fill_text(std::string_view pattern, std::initializer_list<std::string> values);
// "2026년 12월 18일".
std::string korean_date(const CivilTime& time, const LanguageManager& lang);
// "오후 3시 5분", "오전 12시" for midnight: the hour on a 12-hour clock, no minutes when 0.
std::string korean_time(const CivilTime& time, const LanguageManager& lang);
// "1분 미만", "12분", "1시간 15분": the minutes rounded to the nearest.
std::string played_time(std::int64_t seconds, const LanguageManager& lang);

}  // namespace ramondi
