// The printable summary's figures and sentences, made from session files read by the records'
// own reader, on a table of record sets; and the page itself: every figure on it, nothing it
// would fetch or run, nothing printed below 11 pt.
#include "presentation/summary_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "presentation/summary_figures.h"
#include "session_log/session_records.h"
#include "support/csv_reader.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr std::string_view GAME = "quarlo_65_temporal_order";
constexpr std::string_view ANSWER_HEADER =
    "game,session,session_started_at,answered_at,level,question,kind,events,asked,chosen,right,"
    "correct,response_ms\r\n";

std::int64_t day_of(int year, int month, int day) {
  return local_day(local_date_time({year, month, day, 12, 0, 0}));
}

const std::int64_t TODAY = day_of(2027, 1, 4);

// "2026-12-08T10:00:00" for the day `days_back` before today.
std::string started(int days_back, int hour = 10) {
  const CivilTime date = civil_day(TODAY - days_back);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:00:00", date.year, date.month, date.day,
                hour);
  return text;
}

// A row `days_back` days before today with `correct` of `correct + wrong` right, lasting
// `minutes`.
std::string played(int days_back, int correct, int wrong, int minutes = 10, int hour = 10) {
  return session_row(started(days_back, hour), correct, wrong, "completed", std::string(GAME),
                     minutes * 60);
}

// One answer of the session started `days_back` days ago at `hour`, given five minutes later.
std::string answered(int days_back, int level, std::string_view kind, bool correct, int hour = 10) {
  std::string at = started(days_back, hour);
  at.replace(14, 2, "05");
  return std::string(GAME) + ",s" + std::to_string(days_back) + "-" + std::to_string(hour) + "," +
         started(days_back, hour) + "," + at + "," + std::to_string(level) + ",1," +
         std::string(kind) + ",5," + (kind == "first" || kind == "last" ? "" : "3") + ",2," +
         (correct ? "2" : "3") + "," + (correct ? "1" : "0") + ",2400\r\n";
}

// The answers of `month_of_play`, four a session at one level, the level rising each week from
// 1 to 5: the first and last questions always right, the one before one day in four, the one
// after every other day; none of the nth kind.
std::string month_of_answers() {
  std::string rows;
  for (int back = 34; back >= 0; --back) {
    const int level = 1 + (34 - back) / 7;
    rows += answered(back, level, "first", true) + answered(back, level, "last", true) +
            answered(back, level, "before", back % 4 == 0) +
            answered(back, level, "after", back % 2 == 0);
  }
  return rows;
}

// A session row as `played` writes it, finishing `levels` levels.
std::string played_levels(int days_back, int correct, int wrong, int levels) {
  std::string row = played(days_back, correct, wrong);
  row.replace(row.find(",ko,1,"), 6, ",ko," + std::to_string(levels) + ",");
  return row;
}

SessionRecords read(const std::string& rows) {
  return summarize_session_text(session_header() + rows, GAME);
}

// 35 days of play, one session a day of 12 answers: right 6 to 10 by the week, older first.
std::string month_of_play() {
  std::string rows;
  for (int back = 34; back >= 0; --back) {
    rows += played(back, 10 - back / 7, 2 + back / 7, 15);
  }
  return rows;
}

struct RecordSet {
  const char* name;
  std::string rows;
  std::vector<SummaryKind> kinds;
  std::vector<std::string> said;
  std::vector<std::string> weeks;   // per week "sessions/seconds/days/percent", or "-" unplayed
  std::string answers;              // the answers file's rows; none: no answers file
  std::vector<std::string> levels;  // the page's lines on how far the sessions got
};

void PrintTo(const RecordSet& set, std::ostream* out) {
  *out << set.name;
}

class SummaryFiguresTest : public ::testing::TestWithParam<RecordSet> {};

std::string week_text(const SummaryWeek& week) {
  const SummaryTally& t = week.tally;
  if (t.sessions == 0) {
    return "-";
  }
  return std::to_string(t.sessions) + "/" + std::to_string(t.seconds) + "/" +
         std::to_string(t.days_played) + "/" + std::to_string(t.percent());
}

// The texts of the page's paragraphs of `css_class`, in order.
std::vector<std::string> paragraphs(const std::string& page, const std::string& css_class) {
  const std::regex paragraph("<p class=\"" + css_class + "\">([^<]*)</p>");
  std::vector<std::string> texts;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), paragraph);
       it != std::sregex_iterator(); ++it) {
    texts.push_back((*it)[1]);
  }
  return texts;
}

// Both files as the game keeps them, read by the one reader both builds print from.
SummaryFigures figures_of(const RecordSet& set, const LanguageManager& lang) {
  const TempDir dir;
  const std::filesystem::path sessions = dir.path() / (std::string(GAME) + "_sessions.csv");
  write_file(sessions, session_header() + set.rows);
  if (!set.answers.empty()) {
    write_file(dir.path() / (std::string(GAME) + "_answers.csv"),
               std::string(ANSWER_HEADER) + set.answers);
  }
  SummaryFigures figures = read_summary_figures({sessions}, GAME, TODAY, lang);
  if (!set.kinds.empty()) {
    figures.kinds = set.kinds;
  }
  return figures;
}

TEST_P(SummaryFiguresTest, SaysWhatTheRecordsSupportAndNoMore) {
  const RecordSet& set = GetParam();
  const LanguageManager lang;
  const SummaryFigures figures = figures_of(set, lang);
  EXPECT_EQ(summary_sentences(figures, lang), set.said);
  EXPECT_EQ(paragraphs(summary_html(figures, lang), "levels"), set.levels);
  std::vector<std::string> weeks;
  for (const SummaryWeek& week : figures.weeks) {
    weeks.push_back(week_text(week));
  }
  EXPECT_EQ(weeks, set.weeks);
  EXPECT_EQ(figures.last_day, TODAY);
}

const std::vector<SummaryKind> KINDS = {
    {"가장 먼저 한 일", 40, 10}, {"가장 나중에 한 일", 30, 20}, {"바로 앞에 한 일", 25, 25}};

// Every row `played` writes finished one level, and has no answers.
const std::string OLD_ONE = "예전 기록에서 한 번에 가장 많이 마치신 단계: 1개";

INSTANTIATE_TEST_SUITE_P(
    RecordSets, SummaryFiguresTest,
    ::testing::Values(
        RecordSet{"no sessions",
                  "",
                  {},
                  {"아직 기록이 없습니다. 게임을 하시면 이 요약에 나옵니다."},
                  {"-", "-", "-", "-"},
                  {},
                  {}},
        RecordSet{"sessions without answers only",
                  played(0, 0, 0) + played(3, 0, 0),
                  {},
                  {"아직 기록이 없습니다. 게임을 하시면 이 요약에 나옵니다."},
                  {"-", "-", "-", "-"},
                  {},
                  {}},
        RecordSet{"one day",
                  played(0, 3, 1, 10, 9) + played(0, 2, 2, 12, 15) + played(0, 0, 0, 3, 16),
                  {},
                  {"처음 하신 2027년 1월 4일부터 1일에 걸쳐 2번, 모두 22분 하셨습니다.",
                   "맞힌 비율은 63%였습니다. 두 주 넘게 하시면 주마다 어떻게 달라지는지 볼 수 "
                   "있습니다."},
                  {"2/1320/1/63"},
                  {},
                  {OLD_ONE}},
        RecordSet{"four weeks with a gap week",
                  played(27, 6, 4) + played(25, 7, 3) + played(19, 8, 2) + played(4, 9, 1) +
                      played(4, 9, 1, 10, 18) + played(0, 3, 1),
                  {},
                  {"지난 4주 동안 5일에 걸쳐 6번, 모두 1시간 하셨습니다.",
                   "맞힌 비율은 첫 주 65%, 마지막 주 88%였습니다.",
                   "12월 22일~12월 28일에는 하지 않으셨습니다."},
                  {"2/1200/2/65", "1/600/1/80", "-", "3/1800/2/88"},
                  {},
                  {OLD_ONE}},
        RecordSet{"since the first session, its last week unplayed",
                  played(19, 5, 5) + played(10, 8, 2),
                  {},
                  {"처음 하신 2026년 12월 16일부터 2일에 걸쳐 2번, 모두 20분 하셨습니다.",
                   "맞힌 비율은 첫 주 50%, 12월 22일~12월 28일 80%였습니다.",
                   "12월 29일~1월 4일에는 하지 않으셨습니다."},
                  {"1/600/1/50", "1/600/1/80", "-"},
                  {},
                  {OLD_ONE}},
        RecordSet{"four weeks, the first and the last unplayed",
                  played(30, 1, 9) + played(19, 5, 5) + played(10, 8, 2),
                  {},
                  {"지난 4주 동안 2일에 걸쳐 2번, 모두 20분 하셨습니다.",
                   "맞힌 비율은 12월 15일~12월 21일 50%, 12월 22일~12월 28일 80%였습니다.",
                   "12월 8일~12월 14일, 12월 29일~1월 4일에는 하지 않으셨습니다."},
                  {"-", "1/600/1/50", "1/600/1/80", "-"},
                  {},
                  {OLD_ONE}},
        RecordSet{"a month, the older days left out",
                  month_of_play(),
                  {},
                  {"지난 4주 동안 28일에 걸쳐 28번, 모두 7시간 하셨습니다.",
                   "맞힌 비율은 첫 주 58%, 마지막 주 83%였습니다."},
                  {"7/6300/7/58", "7/6300/7/67", "7/6300/7/75", "7/6300/7/83"},
                  {},
                  {OLD_ONE}},
        RecordSet{"a month with answers per kind",
                  month_of_play(),
                  KINDS,
                  {"지난 4주 동안 28일에 걸쳐 28번, 모두 7시간 하셨습니다.",
                   "맞힌 비율은 첫 주 58%, 마지막 주 83%였습니다.",
                   "가장 잘 맞히신 문제는 ‘가장 먼저 한 일’(80%), 가장 어려워하신 문제는 ‘바로 "
                   "앞에 한 일’(50%)였습니다."},
                  {"7/6300/7/58", "7/6300/7/67", "7/6300/7/75", "7/6300/7/83"},
                  {},
                  {OLD_ONE}},
        RecordSet{"a month with answers",
                  month_of_play(),
                  {},
                  {"지난 4주 동안 28일에 걸쳐 28번, 모두 7시간 하셨습니다.",
                   "맞힌 비율은 첫 주 58%, 마지막 주 83%였습니다.",
                   "가장 잘 맞히신 문제는 ‘처음’(100%), 가장 어려워하신 문제는 ‘바로 "
                   "앞’(25%)였습니다."},
                  {"7/6300/7/58", "7/6300/7/67", "7/6300/7/75", "7/6300/7/83"},
                  month_of_answers(),
                  {"가장 높이 가신 단계: 5단계 · 하신 단계: 2~5단계"}},
        // Levels 7~9 continued, 1~2 and 3~4 one run; a session of before the period and an
        // older row without answers give no level, the older row only the levels it finished.
        RecordSet{"answers beside rows kept before them",
                  played_levels(40, 5, 5, 6) + played_levels(20, 8, 2, 3) + played(10, 3, 0) +
                      played(3, 2, 6) + played(2, 4, 4) + played(1, 1, 0),
                  {},
                  {"지난 4주 동안 5일에 걸쳐 5번, 모두 50분 하셨습니다.",
                   "맞힌 비율은 12월 15일~12월 21일 80%, 마지막 주 41%였습니다.",
                   "12월 8일~12월 14일에는 하지 않으셨습니다."},
                  {"-", "1/600/1/80", "1/600/1/100", "3/1800/3/41"},
                  answered(40, 15, "first", true) + answered(10, 7, "first", true) +
                      answered(10, 8, "first", true) + answered(10, 9, "first", true) +
                      answered(3, 1, "first", true) + answered(3, 2, "first", false) +
                      answered(2, 3, "first", false) + answered(2, 4, "first", true) +
                      answered(1, 4, "first", true),
                  {"가장 높이 가신 단계: 9단계 · 하신 단계: 1~4단계, 7~9단계",
                   "예전 기록에서 한 번에 가장 많이 마치신 단계: 3개"}},
        RecordSet{"play long ago only",
                  played(60, 5, 5) + played(40, 6, 4),
                  {},
                  {"지난 4주 동안은 하신 기록이 없습니다."},
                  {"-", "-", "-", "-"},
                  {},
                  {}},
        RecordSet{"a clock set forward and back",
                  played(-3, 9, 1) +
                      session_row(started(2), 4, 4, "stopped", std::string(GAME), -50) +
                      played(1, 6, 2),
                  {},
                  {"처음 하신 2027년 1월 2일부터 2일에 걸쳐 2번, 모두 10분 하셨습니다.",
                   "맞힌 비율은 63%였습니다. 두 주 넘게 하시면 주마다 어떻게 달라지는지 볼 수 "
                   "있습니다."},
                  {"2/600/2/63"},
                  {},
                  {OLD_ONE}}),
    [](const ::testing::TestParamInfo<RecordSet>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// Whose the page is shows only where players exist, each page its player's own.
TEST(SummaryPage, NamesItsPlayerWherePlayersExist) {
  const LanguageManager lang;
  const SessionRecords records = read(month_of_play());
  const std::string nobody = summary_html(make_summary_figures(records, TODAY), lang);
  EXPECT_EQ(nobody.find("님의 기록"), std::string::npos);
  const std::string first = summary_html(make_summary_figures(records, TODAY, "김순자"), lang);
  const std::string second =
      summary_html(make_summary_figures(records, TODAY, "박<영>수 & \"정\""), lang);
  EXPECT_NE(first.find("김순자 님의 기록"), std::string::npos);
  EXPECT_EQ(first.find("박"), std::string::npos);
  EXPECT_NE(second.find("박&lt;영&gt;수 &amp; &quot;정&quot; 님의 기록"), std::string::npos);
}

// Every figure of the weeks, the total and the sentences stands on the page; the chart writes
// each week's share over its bar.
TEST(SummaryPage, ShowsEveryFigure) {
  const LanguageManager lang;
  const SummaryFigures figures = make_summary_figures(
      read(played(27, 6, 4) + played(19, 8, 2) + played(4, 9, 1)), TODAY, std::nullopt, KINDS);
  const std::string page = summary_html(figures, lang);
  for (const std::string& sentence : summary_sentences(figures, lang)) {
    EXPECT_NE(page.find(html_escape(sentence)), std::string::npos) << sentence;
  }
  for (const char* text :
       {"기간: 2026년 12월 8일 ~ 2027년 1월 4일", "12월 8일~12월 14일",
        "이 주에는 하지 않으셨습니다.", ">60%<", ">80%<", ">90%<",
        "전체 맞힌 비율: 77% (30문제 중 23문제)", ">3번<", ">30분<", "가장 먼저 한 일",
        "만든 날: 2027년 1월 4일", "이 요약은 진단이 아닙니다.", "시험이 아닙니다", "흔합니다",
        "의사와 상의해 보세요"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  const std::regex bar_value("<text[^>]*font-weight=\"bold\"[^>]*>([0-9]+%)</text>");
  std::vector<std::string> values;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), bar_value);
       it != std::sregex_iterator(); ++it) {
    values.push_back((*it)[1]);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"60%", "80%", "90%"}));
  EXPECT_NE(page.find(">안 함<"), std::string::npos) << "the unplayed week says so on the chart";
}

// An empty record's page still says what the game and the page are, and shows no figure.
TEST(SummaryPage, AnEmptyRecordShowsNoFigures) {
  const LanguageManager lang;
  const std::string page = summary_html(make_summary_figures(SessionRecords{}, TODAY), lang);
  EXPECT_NE(page.find("아직 기록이 없습니다."), std::string::npos);
  EXPECT_NE(page.find("이 요약은 진단이 아닙니다."), std::string::npos);
  EXPECT_EQ(page.find("<svg"), std::string::npos);
  EXPECT_EQ(page.find("<table"), std::string::npos);
  EXPECT_EQ(page.find("%<"), std::string::npos) << "no share";
}

// The page stands alone and prints as it is: nothing fetched, no script, no style attribute
// (which the browser's policy would refuse), the system's fonts, no size under 11 pt.
TEST(SummaryPage, IsSelfContainedAndNothingIsBelowElevenPoints) {
  const LanguageManager lang;
  const std::string page =
      summary_html(make_summary_figures(read(month_of_play()), TODAY, "김순자", KINDS), lang);
  for (const char* banned : {"<script", "http:", "https:", "url(", "@import", " style=", "<link",
                             "<img", "@font-face", "src="}) {
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
  }
  EXPECT_NE(page.find("@page { size: A4 portrait; }"), std::string::npos);
  const std::regex points("font-size: *([0-9.]+)(pt|px|em|rem|%)?");
  int sizes = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), points);
       it != std::sregex_iterator(); ++it, ++sizes) {
    EXPECT_EQ((*it)[2], "pt") << it->str();
    EXPECT_GE(std::stod((*it)[1]), 11.0) << it->str();
  }
  EXPECT_GT(sizes, 3);
  // The chart's units are points (its viewBox is its size in pt): its texts are 11 pt or more.
  EXPECT_NE(page.find("width=\"480pt\" height=\"126pt\" viewBox=\"0 0 480 126\""),
            std::string::npos);
  const std::regex svg_size("font-size=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), svg_size);
       it != std::sregex_iterator(); ++it) {
    EXPECT_GE(std::stod((*it)[1]), 11.0) << it->str();
  }
}

TEST(SummaryPage, IsNamedWithItsDay) {
  EXPECT_EQ(summary_file_name(GAME, TODAY), "quarlo_65_temporal_order_summary_2027-01-04.html");
  EXPECT_EQ(summary_file_name(GAME, day_of(2026, 3, 9)),
            "quarlo_65_temporal_order_summary_2026-03-09.html");
}

}  // namespace
}  // namespace ramondi::testing
