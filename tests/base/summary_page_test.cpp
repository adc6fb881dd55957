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

namespace ramondi::testing {
namespace {

constexpr std::string_view GAME = "quarlo_65_temporal_order";

// Day number of a date, taken at noon, twelve hours from either end of the day.
std::int64_t day_of(int year, int month, int day) {
  return local_day(local_date_time({year, month, day, 12, 0, 0}));
}

// Fixed so that the expected dates hold on whatever day the tests run. The four weeks ending on it
// start on 8 December 2026, so the window crosses a new year.
const std::int64_t TODAY = day_of(2027, 1, 4);

// "2026-12-08T10:00:00" for the day `days_back` before today.
std::string started(int days_back, int hour = 10) {
  // Subtracting day numbers and converting back handles month and year ends: 4 days back is
  // 2026-12-31. A negative count gives a day after today, which the clock case uses: -3 is
  // 2027-01-07.
  const CivilTime date = civil_day(TODAY - days_back);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:00:00", date.year, date.month, date.day,
                hour);
  return text;
}

// A row `days_back` days before today with `correct` of `correct + wrong` right, lasting
// `minutes`.
std::string played(int days_back, int correct, int wrong, int minutes = 10, int hour = 10) {
  // The row holds its duration in seconds, hence the factor of 60.
  return session_row(started(days_back, hour), correct, wrong, "completed", std::string(GAME),
                     minutes * 60);
}

// Puts the header before the rows, so an empty string stands for a file with a header and no
// sessions.
SessionRecords read(const std::string& rows) {
  return summarize_session_text(session_header() + rows, GAME);
}

// 35 days of play, one session a day of 12 answers: right 6 to 10 by the week, older first.
std::string month_of_play() {
  std::string rows;
  for (int back = 34; back >= 0; --back) {
    // Integer division makes the figures change every seven days: days 27 to 21 back have 7 right
    // and 5 wrong (58%), the last seven days 10 and 2 (83%). The sum stays 12. Days 34 to 28 back
    // lie before the four weeks and must not show in the totals.
    rows += played(back, 10 - back / 7, 2 + back / 7, 15);
  }
  return rows;
}

// One row of the table: the session rows and kinds that go in, and the sentences and weeks that
// must come out, both compared whole and in order.
struct RecordSet {
  const char* name;
  std::string rows;
  // Answers per kind are handed to make_summary_figures directly; the session rows do not supply
  // them.
  std::vector<SummaryKind> kinds;
  std::vector<std::string> said;
  std::vector<std::string> weeks;  // per week "sessions/seconds/days/percent", or "-" unplayed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordSet. It makes a failure show the set's name instead of a dump of the parameter.
void PrintTo(const RecordSet& set, std::ostream* out) {
  *out << set.name;
}

class SummaryFiguresTest : public ::testing::TestWithParam<RecordSet> {};

// Packs a week into one string so that a mismatch can be read at a glance. The first week of the
// gap case has 13 of 20 right in two sessions of 10 minutes on two days, which gives
// "2/1200/2/65". Halves round up: 21 of 24 is 87.5% and reads 88.
std::string week_text(const SummaryWeek& week) {
  const SummaryTally& t = week.tally;
  if (t.sessions == 0) {
    return "-";
  }
  return std::to_string(t.sessions) + "/" + std::to_string(t.seconds) + "/" +
         std::to_string(t.days_played) + "/" + std::to_string(t.percent());
}

// Takes the rows through the records' reader, then the figures, then the sentences, so a failure
// may come from any of the three steps. Comparing the weeks as well tells a wrong sum from wrong
// wording.
TEST_P(SummaryFiguresTest, SaysWhatTheRecordsSupportAndNoMore) {
  const RecordSet& set = GetParam();
  const LanguageManager lang;
  const SummaryFigures figures =
      make_summary_figures(read(set.rows), TODAY, std::nullopt, set.kinds);
  EXPECT_EQ(summary_sentences(figures, lang), set.said);
  std::vector<std::string> weeks;
  for (const SummaryWeek& week : figures.weeks) {
    weeks.push_back(week_text(week));
  }
  EXPECT_EQ(weeks, set.weeks);
  // The period ends today even when the last session is weeks old or a row is dated in the future.
  EXPECT_EQ(figures.last_day, TODAY);
}

// Name, right and wrong answers: 80%, 60% and 50%. The sentence names the best and the hardest
// kind, so the middle one must stay out of it.
const std::vector<SummaryKind> KINDS = {
    {"가장 먼저 한 일", 40, 10}, {"가장 나중에 한 일", 30, 20}, {"바로 앞에 한 일", 25, 25}};

// Weeks are counted back from today in sevens, up to four, and start no earlier than the week of
// the first session: one 19 days back gives three weeks, one 30 days back gives four although it
// lies outside them. Sessions without answers add neither a session nor time, so the one-day set
// has 10 + 12 minutes, 1320 seconds. In the clock set the row dated ahead is left out, and the
// negative duration counts as zero while its answers still count: 10 of 16 right, 63%.
INSTANTIATE_TEST_SUITE_P(
    RecordSets, SummaryFiguresTest,
    ::testing::Values(
        RecordSet{"no sessions",
                  "",
                  {},
                  {"아직 기록이 없습니다. 게임을 하시면 이 요약에 나옵니다."},
                  {"-", "-", "-", "-"}},
        RecordSet{"sessions without answers only",
                  played(0, 0, 0) + played(3, 0, 0),
                  {},
                  {"아직 기록이 없습니다. 게임을 하시면 이 요약에 나옵니다."},
                  {"-", "-", "-", "-"}},
        RecordSet{"one day",
                  played(0, 3, 1, 10, 9) + played(0, 2, 2, 12, 15) + played(0, 0, 0, 3, 16),
                  {},
                  {"처음 하신 2027년 1월 4일부터 1일에 걸쳐 2번, 모두 22분 하셨습니다.",
                   "맞힌 비율은 63%였습니다. 두 주 넘게 하시면 주마다 어떻게 달라지는지 볼 수 "
                   "있습니다."},
                  {"2/1320/1/63"}},
        RecordSet{"four weeks with a gap week",
                  played(27, 6, 4) + played(25, 7, 3) + played(19, 8, 2) + played(4, 9, 1) +
                      played(4, 9, 1, 10, 18) + played(0, 3, 1),
                  {},
                  {"지난 4주 동안 5일에 걸쳐 6번, 모두 1시간 하셨습니다.",
                   "맞힌 비율은 첫 주 65%, 마지막 주 88%였습니다.",
                   "12월 22일~12월 28일에는 하지 않으셨습니다."},
                  {"2/1200/2/65", "1/600/1/80", "-", "3/1800/2/88"}},
        RecordSet{"since the first session, its last week unplayed",
                  played(19, 5, 5) + played(10, 8, 2),
                  {},
                  {"처음 하신 2026년 12월 16일부터 2일에 걸쳐 2번, 모두 20분 하셨습니다.",
                   "맞힌 비율은 첫 주 50%, 12월 22일~12월 28일 80%였습니다.",
                   "12월 29일~1월 4일에는 하지 않으셨습니다."},
                  {"1/600/1/50", "1/600/1/80", "-"}},
        RecordSet{"four weeks, the first and the last unplayed",
                  played(30, 1, 9) + played(19, 5, 5) + played(10, 8, 2),
                  {},
                  {"지난 4주 동안 2일에 걸쳐 2번, 모두 20분 하셨습니다.",
                   "맞힌 비율은 12월 15일~12월 21일 50%, 12월 22일~12월 28일 80%였습니다.",
                   "12월 8일~12월 14일, 12월 29일~1월 4일에는 하지 않으셨습니다."},
                  {"-", "1/600/1/50", "1/600/1/80", "-"}},
        RecordSet{"a month, the older days left out",
                  month_of_play(),
                  {},
                  {"지난 4주 동안 28일에 걸쳐 28번, 모두 7시간 하셨습니다.",
                   "맞힌 비율은 첫 주 58%, 마지막 주 83%였습니다."},
                  {"7/6300/7/58", "7/6300/7/67", "7/6300/7/75", "7/6300/7/83"}},
        RecordSet{"a month with answers per kind",
                  month_of_play(),
                  KINDS,
                  {"지난 4주 동안 28일에 걸쳐 28번, 모두 7시간 하셨습니다.",
                   "맞힌 비율은 첫 주 58%, 마지막 주 83%였습니다.",
                   "가장 잘 맞히신 문제는 ‘가장 먼저 한 일’(80%), 가장 어려워하신 문제는 ‘바로 "
                   "앞에 한 일’(50%)였습니다."},
                  {"7/6300/7/58", "7/6300/7/67", "7/6300/7/75", "7/6300/7/83"}},
        RecordSet{"play long ago only",
                  played(60, 5, 5) + played(40, 6, 4),
                  {},
                  {"지난 4주 동안은 하신 기록이 없습니다."},
                  {"-", "-", "-", "-"}},
        RecordSet{"a clock set forward and back",
                  played(-3, 9, 1) +
                      session_row(started(2), 4, 4, "stopped", std::string(GAME), -50) +
                      played(1, 6, 2),
                  {},
                  {"처음 하신 2027년 1월 2일부터 2일에 걸쳐 2번, 모두 10분 하셨습니다.",
                   "맞힌 비율은 63%였습니다. 두 주 넘게 하시면 주마다 어떻게 달라지는지 볼 수 "
                   "있습니다."},
                  {"2/600/2/63"}}),
    [](const ::testing::TestParamInfo<RecordSet>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "one
      // day" becomes "one_day". Set names must still differ after this. The cast is needed because
      // isalnum is undefined for negative char values.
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
  // This name carries characters that mean something in HTML; the page must show them escaped, or
  // they would be read as markup.
  const std::string second =
      summary_html(make_summary_figures(records, TODAY, "박<영>수 & \"정\""), lang);
  EXPECT_NE(first.find("김순자 님의 기록"), std::string::npos);
  // Searches the whole page for the other player's first syllable, so new page wording that
  // contains it would fail here too.
  EXPECT_EQ(first.find("박"), std::string::npos);
  EXPECT_NE(second.find("박&lt;영&gt;수 &amp; &quot;정&quot; 님의 기록"), std::string::npos);
}

// Every figure of the weeks, the total and the sentences stands on the page; the chart writes
// each week's share over its bar.
TEST(SummaryPage, ShowsEveryFigure) {
  const LanguageManager lang;
  // Three sessions leave the third week unplayed. Together they have 6 + 8 + 9 = 23 of 30 right,
  // 76.7%, shown as 77%.
  const SummaryFigures figures = make_summary_figures(
      read(played(27, 6, 4) + played(19, 8, 2) + played(4, 9, 1)), TODAY, std::nullopt, KINDS);
  const std::string page = summary_html(figures, lang);
  for (const std::string& sentence : summary_sentences(figures, lang)) {
    // The page holds the sentences escaped, so the plain text is escaped the same way before the
    // search.
    EXPECT_NE(page.find(html_escape(sentence)), std::string::npos) << sentence;
  }
  // The angle brackets around a figure ask for it as the whole text of an element; the same number
  // inside a sentence does not count.
  for (const char* text :
       {"기간: 2026년 12월 8일 ~ 2027년 1월 4일", "12월 8일~12월 14일",
        "이 주에는 하지 않으셨습니다.", ">60%<", ">80%<", ">90%<",
        "전체 맞힌 비율: 77% (30문제 중 23문제)", ">3번<", ">30분<", "가장 먼저 한 일",
        "만든 날: 2027년 1월 4일", "이 요약은 진단이 아닙니다.", "시험이 아닙니다", "흔합니다",
        "의사와 상의해 보세요"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  // Matches bold chart texts that are nothing but a percentage. The regex and the page are named
  // variables because the iterator below keeps referring to both.
  const std::regex bar_value("<text[^>]*font-weight=\"bold\"[^>]*>([0-9]+%)</text>");
  std::vector<std::string> values;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), bar_value);
       it != std::sregex_iterator(); ++it) {
    values.push_back((*it)[1]);
  }
  // Three values for four weeks, oldest first: an unplayed week gets no percentage, not even 0%.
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
  // A percent sign right before a tag is a share shown as text; percentages within style rules do
  // not match.
  EXPECT_EQ(page.find("%<"), std::string::npos) << "no share";
}

// The page stands alone and prints as it is: nothing fetched, no script, no style attribute
// (which the browser's policy would refuse), the system's fonts, no size under 11 pt.
TEST(SummaryPage, IsSelfContainedAndNothingIsBelowElevenPoints) {
  const LanguageManager lang;
  // Built with a player, kinds and a full month, so that the optional parts of the page are
  // checked too.
  const std::string page =
      summary_html(make_summary_figures(read(month_of_play()), TODAY, "김순자", KINDS), lang);
  for (const char* banned : {"<script", "http:", "https:", "url(", "@import", " style=", "<link",
                             "<img", "@font-face", "src="}) {
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
  }
  EXPECT_NE(page.find("@page { size: A4 portrait; }"), std::string::npos);
  // The unit is optional in the pattern so that a size without one is still found and then fails
  // the comparison with "pt", instead of being passed over.
  const std::regex points("font-size: *([0-9.]+)(pt|px|em|rem|%)?");
  int sizes = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), points);
       it != std::sregex_iterator(); ++it, ++sizes) {
    EXPECT_EQ((*it)[2], "pt") << it->str();
    EXPECT_GE(std::stod((*it)[1]), 11.0) << it->str();
  }
  // Without this count the loop would pass on a page where the pattern matches nothing.
  EXPECT_GT(sizes, 3);
  // The chart's units are points (its viewBox is its size in pt): its texts are 11 pt or more.
  EXPECT_NE(page.find("width=\"480pt\" height=\"126pt\" viewBox=\"0 0 480 126\""),
            std::string::npos);
  // Chart texts give their size as an attribute without a unit, which the pattern above, with its
  // colon, does not find.
  const std::regex svg_size("font-size=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), svg_size);
       it != std::sregex_iterator(); ++it) {
    EXPECT_GE(std::stod((*it)[1]), 11.0) << it->str();
  }
}

TEST(SummaryPage, IsNamedWithItsDay) {
  // Month and day are padded to two digits, so names sort by date.
  EXPECT_EQ(summary_file_name(GAME, TODAY), "quarlo_65_temporal_order_summary_2027-01-04.html");
  EXPECT_EQ(summary_file_name(GAME, day_of(2026, 3, 9)),
            "quarlo_65_temporal_order_summary_2026-03-09.html");
}

}  // namespace
}  // namespace ramondi::testing
