// The answers file read back: the levels per session, the share per kind over the last 30 days
// and the median time per week over the last 12, on a table of whole, damaged, foreign and
// missing files; and the records view that says them.
#include "session_log/answer_records.h"

#include <gtest/gtest.h>

#include "presentation/records_view.h"
#include "support/csv_reader.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

// The first tests build the text of an answers file row by row, have it summarised, and check the
// counts, the levels per session, the shares per kind and the weekly medians. The later ones skip
// the file: they fill the session and answer records by hand and check the Korean texts that
// make_records_view derives from them. The current day is a constant, so the 30-day and 12-week
// windows do not move with the day of the run. The texts are joined from namespace constants at
// start-up, so each constant must be defined before those that use it.
constexpr std::string_view GAME = "quarlo_65_temporal_order";
const std::string HEADER =
    "game,session,session_started_at,answered_at,level,question,kind,events,asked,chosen,right,"
    "correct,response_ms\r\n";

// Turns midnight of the date into the day number that the limits, the weeks and the chart's days
// are given in.
std::int64_t day_of(int year, int month, int day) {
  return local_day(local_date_time({year, month, day, 0, 0, 0}));
}

// One answer of the session started at `started`, given at `answered`.
std::string answer(const std::string& started, const std::string& answered, int level,
                   const std::string& kind, bool correct, int ms, const std::string& game = "") {
  // Chosen is always 2, and the right answer is 2 or 3 to agree with the correct column. The
  // session id is always 77, so only the start time tells two sessions apart.
  return (game.empty() ? std::string(GAME) : game) + ",77," + started + "," + answered + "," +
         std::to_string(level) + ",1," + kind + ",5," + (kind == "first" ? "" : "3") + ",2," +
         (correct ? "2" : "3") + "," + (correct ? "1" : "0") + "," + std::to_string(ms) + "\r\n";
}

// The session whose levels each file case looks up, by this start time.
const std::string S1 = "2026-12-17T09:30:00";
const std::string S2 = "2026-12-18T15:05:00";
const AnswerLimits TODAY{.today = day_of(2026, 12, 18)};

struct FileCase {
  const char* name;
  std::optional<std::string> text;  // none: no file
  std::int64_t answers;
  // The game's own header line is not counted here, but another file's header is.
  std::int64_t skipped;
  // The lowest and highest level answered in session S1; none when it has no good row.
  std::optional<PlayedLevels> first_session;
  // Right answers first, then all answers: {1, 2} is one right out of two.
  KindShare first_kind;  // the share of "first" questions
};

class AnswerFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(AnswerFiles, GoodRowsCountAndEveryOtherLineIsSkippedAndCounted) {
  const FileCase& c = GetParam();
  TempDir dir;
  const auto file = dir.path() / "quarlo_65_temporal_order_answers.csv";
  // The missing case writes nothing and must still give zero counts without being reported as
  // unreadable.
  if (c.text) {
    write_file(file, *c.text);
  }
  const AnswerRecords records = read_answer_records({file}, GAME, TODAY);
  EXPECT_EQ(records.figures.answers, c.answers);
  EXPECT_EQ(records.figures.skipped_rows, c.skipped);
  EXPECT_FALSE(records.figures.unreadable);
  EXPECT_EQ(records.levels_of(local_date_time({2026, 12, 17, 9, 30, 0})), c.first_session);
  EXPECT_EQ(records.figures.kinds[0], c.first_kind);
}

// S1 answers levels 3 and 5, one of them right, which gives {3, 5} and {1, 2}. The "nth" answer of
// S2 raises the total to 3 and changes neither.
const std::string GOOD = HEADER + answer(S1, "2026-12-17T09:31:00", 3, "first", true, 4000) +
                         answer(S1, "2026-12-17T09:32:00", 5, "first", false, 6000) +
                         answer(S2, "2026-12-18T15:06:00", 1, "nth", true, 2000);

// The damaged case skips five lines: the open quote, level 0, hour 25, the unknown kind and the
// row cut after 40 characters, inside its start time. The open quote must not swallow the lines
// after it, or the good 09:32 row would be lost. In the last case the answer is 31 days old, so it
// drops out of the shares by its answer time, although its session began only a day before the
// current day.
INSTANTIATE_TEST_SUITE_P(
    Table, AnswerFiles,
    ::testing::Values(
        FileCase{"missing", std::nullopt, 0, 0, std::nullopt, {}},
        FileCase{"header_only", HEADER, 0, 0, std::nullopt, {}},
        FileCase{"whole", GOOD, 3, 0, PlayedLevels{3, 5}, {1, 2}},
        FileCase{"damaged_rows_between_good_ones",
                 HEADER + answer(S1, "2026-12-17T09:31:00", 3, "first", true, 4000) +
                     "quarlo_65_temporal_order,77,\"broken\r\n" +
                     answer(S1, "2026-12-17T09:31:30", 0, "first", true, 10) +     // level 0
                     answer(S1, "2026-12-17T25:31:30", 4, "first", true, 10) +     // hour 25
                     answer(S1, "2026-12-17T09:31:40", 4, "sideways", true, 10) +  // no kind
                     answer(S1, "2026-12-17T09:32:00", 5, "first", false, 6000) +
                     answer(S2, "2026-12-18T15:06:00", 1, "nth", true, 2000).substr(0, 40),
                 2,
                 5,
                 PlayedLevels{3, 5},
                 {1, 2}},
        FileCase{"another_games_rows_and_a_foreign_header",
                 "name,age\r\nKim,81\r\n" +
                     answer(S1, "2026-12-17T09:31:00", 2, "first", true, 900, "quarlo_12_other") +
                     answer(S1, "2026-12-17T09:31:00", 2, "first", true, 900),
                 1,
                 3,
                 PlayedLevels{2, 2},
                 {1, 1}},
        FileCase{"answers_older_than_30_days_count_for_the_levels_only",
                 HEADER + answer(S1, "2026-11-17T09:31:00", 3, "first", true, 4000),
                 1,
                 0,
                 PlayedLevels{3, 3},
                 {}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST(AnswerFiles, TheMedianOfEachOfTheLastTwelveWeeksUnderItsMonday) {
  std::string text = HEADER;
  // 2026-12-14 is a Monday: three answers in its week, two in the week before, one 13 weeks back.
  for (const auto& [when, ms] :
       std::vector<std::pair<std::string, int>>{{"2026-12-14T10:00:00", 5000},
                                                {"2026-12-16T10:00:00", 1000},
                                                {"2026-12-18T10:00:00", 3000},
                                                {"2026-12-07T10:00:00", 8000},
                                                {"2026-12-13T23:59:59", 2000},
                                                {"2026-09-14T10:00:00", 9000}}) {
    // Every row names session S1, even those answered before it began, because the week comes from
    // the answer's own time.
    text += answer(S1, when, 1, "last", true, ms);
  }
  const AnswerRecords records = summarize_answer_text(text, GAME, TODAY);
  // Oldest week first, and weeks without answers get no entry. The sorted times 1000, 3000, 5000
  // give 3000; 2000 and 8000 give 2000. The answer of Sunday the 13th, one second before midnight,
  // still belongs to the week of the 7th.
  EXPECT_EQ(records.figures.weeks, (std::vector<WeekTime>{{day_of(2026, 12, 7), 2000, 2},
                                                          {day_of(2026, 12, 14), 3000, 3}}))
      << "of two middle values the lower; the week 13 back is left out";
  EXPECT_EQ(week_of(day_of(2026, 12, 20)), day_of(2026, 12, 14)) << "a Sunday ends its week";
  // Before 1970, where a count from the epoch is negative, a day must still go back to its Monday:
  // 31 December 1969 is a Wednesday.
  EXPECT_EQ(week_of(day_of(1969, 12, 31)), day_of(1969, 12, 29));
}

// What the records say of the answers, on a table of sessions.
TEST(RecordsViewOfAnswers, EachSessionSaysWhichLevelsItPlayedAndTheTablesSayTheShares) {
  SessionRecords sessions;
  const auto at = [](int day, int hour) { return local_date_time({2026, 12, day, hour, 0, 0}); };
  // After the start and the duration come the right and the wrong answers, whether the game was
  // finished, and the last level completed.
  sessions.latest = {{at(18, 15), 600, 9, 3, true, 14},
                     {at(18, 9), 300, 4, 0, false, 1},
                     {at(17, 9), 300, 2, 2, false, 1},
                     {at(16, 9), 300, 8, 0, false, 2},
                     {at(15, 9), 300, 0, 0, false, 0}};
  // These agree with the rows above: 23 right and 5 wrong make 28 questions, shown as 82%, and the
  // 4 answered sessions plus 1 unanswered make the 5 in all.
  sessions.totals = {4, 4, 28, 1, 23};
  AnswerRecords answers;
  // Keyed by the session's start in microseconds. The sessions of the 16th and 15th get no entry,
  // so their rows depend on the last completed level: "2단계 마침" for 2 and an empty text for 0.
  answers.levels[at(18, 15).micros] = {7, 20};
  answers.levels[at(18, 9).micros] = {3, 3};
  answers.levels[at(17, 9).micros] = {3, 5};
  // In the order first, last, nth, before, after. A kind with no answers must read "없음" instead of
  // dividing by zero, and 1 of 3 is shown as 33%.
  answers.figures.kinds = {KindShare{3, 4}, KindShare{0, 0}, KindShare{1, 3}, KindShare{2, 2},
                           KindShare{612'562, 612'562 * 2}};
  // Shown in seconds with one decimal: 4150 ms lies halfway and goes up to 4.2, while 12'049 ms
  // goes down to 12.0.
  answers.figures.weeks = {{day_of(2026, 12, 7), 4150, 9}, {day_of(2026, 12, 14), 12'049, 4}};
  const LanguageManager lang;
  const RecordsView view = make_records_view(sessions, lang, 0, 10, &answers);

  const std::vector<std::pair<std::string, std::string>> rows = {
      {"7~20단계", "마침"},
      {"3단계", "멈춤"},
      {"3~5단계", "멈춤"},
      {"2단계 마침", "멈춤"},  // kept before the answers were: only what it finished
      {"", "멈춤"}};
  ASSERT_EQ(view.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(view.rows[i].levels, rows[i].first) << i;
    EXPECT_EQ(view.rows[i].result, rows[i].second) << i;
  }
  EXPECT_EQ(view.rows[4].right, "답하지 않음");

  ASSERT_EQ(view.kinds.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> kinds = {{"처음", "75%"},
                                                                  {"마지막", "없음"},
                                                                  {"몇 번째", "33%"},
                                                                  {"바로 앞", "100%"},
                                                                  {"바로 뒤", "50%"}};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(view.kinds[i].name, kinds[i].first);
    EXPECT_EQ(view.kinds[i].value, kinds[i].second);
  }
  ASSERT_EQ(view.weeks.size(), 2u);
  EXPECT_EQ(view.weeks[0].name, "12월 7일 주");
  EXPECT_EQ(view.weeks[0].value, "4.2초");
  EXPECT_EQ(view.weeks[1].value, "12.0초");
  EXPECT_EQ(view.totals, "답하신 4번 · 모두 5번 · 하신 날 4일 · 문제 28개 · 맞힌 비율 82%");

  // Without answers kept in the last 30 days the tables give way to one line.
  const RecordsView none = make_records_view(sessions, lang, 0, 10, nullptr);
  EXPECT_TRUE(none.kinds.empty());
  EXPECT_TRUE(none.weeks.empty());
  // Without the answers the range 7~20 is unknown, so the row falls back to the last completed
  // level, 14.
  EXPECT_EQ(none.rows[0].levels, "14단계 마침");
  AnswerRecords old = answers;
  // Clears the shares and weeks but keeps the levels, as when every answer is older than 30 days.
  old.figures = {};
  EXPECT_EQ(make_records_view(sessions, lang, 0, 10, &old).kinds_empty,
            "최근 30일에 답하신 문제가 없습니다.");
}

TEST(RecordsViewOfAnswers, TheChartNamesTheYearWhereItTurnsAndGoesByWeekBeyondAMonth) {
  SessionRecords records;
  // Each day holds its right and wrong answers, so 1 and 1 give the bar the number 50.
  records.days = {
      {day_of(2026, 12, 30), 1, 1}, {day_of(2026, 12, 31), 2, 0}, {day_of(2027, 1, 1), 0, 2}};
  records.days_spanned = 3;
  records.totals = {3, 3, 6, 0, 3};
  const LanguageManager lang;
  const RecordsView days = make_records_view(records, lang);
  ASSERT_EQ(days.days.size(), 3u);
  EXPECT_FALSE(days.by_week);
  EXPECT_EQ(days.chart_title, "날마다 맞힌 비율");
  // The first bar names its year, and after it only a bar whose year differs from the one before.
  EXPECT_EQ(days.days[0].year_label, "2026년");
  EXPECT_EQ(days.days[1].year_label, "");
  EXPECT_EQ(days.days[2].year_label, "2027년");
  EXPECT_EQ(days.days[0].number, "50");

  // The span alone switches the chart to weeks; the three days are still in the record but are no
  // longer drawn.
  records.days_spanned = 32;
  records.weeks = {{day_of(2026, 12, 28), 3, 3}};
  const RecordsView weeks = make_records_view(records, lang);
  EXPECT_TRUE(weeks.by_week);
  EXPECT_EQ(weeks.chart_title, "주마다 맞힌 비율");
  ASSERT_EQ(weeks.days.size(), 1u);
  EXPECT_EQ(weeks.days[0].date, "2026년 12월 28일");

  records.partial = true;
  // Skipping 4 sessions and showing 4 gives the 5th to the 8th of the 12 held.
  records.latest.assign(12, RecordedSession{});
  EXPECT_EQ(make_records_view(records, lang, 4, 4).page, "5~8번째 / 최근 12번")
      << "only the end was read";
  EXPECT_EQ(group_digits(715'121), "715,121");
  EXPECT_EQ(group_digits(999), "999");
  EXPECT_EQ(group_digits(1'000'000), "1,000,000");
}

}  // namespace
}  // namespace ramondi::testing
