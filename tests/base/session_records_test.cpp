/*
 * Checks how a CSV log of game sessions is turned into totals, shares per day and week, and a
 * newest-first list, including what happens to damaged input. The tests join a header and
 * generated rows into text, then either hand it straight to summarize_session_text or write it to
 * a temporary directory and go through read_session_records. Dates are expected as day numbers, so
 * whole shares can be compared at once. The tests share constants alone, and each file test gets
 * its own directory, so they can run in any order.
 */
#include "session_log/session_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace ramondi {

// GoogleTest finds this through argument-dependent lookup, so it has to stay outside the unnamed
// namespace below. Without it a failed comparison of shares would not print readable days and
// counts.
void PrintTo(const DayShare& d, std::ostream* out) {
  *out << "{day " << d.day << ", " << d.correct << " right, " << d.wrong << " wrong}";
}

namespace {

constexpr const char* GAME = "quarlo_65_temporal_order";
// Ends in CR LF: the case without a line end cuts exactly two bytes from it.
const std::string HEADER = testing::session_header();
using testing::session_row;

// Counts days from 1970-01-01, which is day 0, so neighbouring dates differ by one. The date is
// not validated here, so callers must pass a real one.
std::int64_t day_of(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
}

// The four counts sit in one declaration and are filled by position, so a row of the table must
// keep the order sessions, days, answers, skipped. The shares are expected oldest day first.
struct ReaderCase {
  const char* name;
  std::string text;
  std::int64_t sessions, days, answers, skipped;
  std::vector<DayShare> shares;
};

TEST(SessionRecords, ReadsTheRowsOfATableOfFiles) {
  // Both rows carry four answers, 3 + 1 and 2 + 2, so a case that keeps both expects 8 and one
  // that loses either expects 4.
  const std::string a = session_row("2026-12-17T09:00:00", 3, 1);
  const std::string b = session_row("2026-12-18T15:05:00", 2, 2, "stopped");
  const std::int64_t d17 = day_of(2026, 12, 17);
  const std::int64_t d18 = day_of(2026, 12, 18);
  // Skipped counts lines given up, not bytes: 4096 NULs without a line end are one. A repeated
  // header and a session without answers cost nothing, but a foreign header costs one. A line
  // break inside quotes belongs to the field when the row is valid, yet a stray quote must not
  // swallow the good rows after it. A torn line with a row glued to it loses both and counts once.
  // In the damaged case, the eleven bad rows each break a single rule between two good ones.
  const ReaderCase cases[] = {
      {"empty", "", 0, 0, 0, 0, {}},
      {"header only", HEADER, 0, 0, 0, 0, {}},
      {"header without its line end", HEADER.substr(0, HEADER.size() - 2), 0, 0, 0, 0, {}},
      {"two days", HEADER + a + b, 2, 2, 8, 0, {{d17, 3, 1}, {d18, 2, 2}}},
      {"a byte order mark and LF line ends",
       "\xEF\xBB\xBF"
       "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
       "correct_actions,wrong_actions,hints_used,restarts,score\n" +
           session_row("2026-12-17T09:00:00", 3, 1).replace(a.size() - 2, 2, "\n"),
       1,
       1,
       4,
       0,
       {{d17, 3, 1}}},
      {"one day, several sessions",
       HEADER + session_row("2026-12-18T08:00:00", 1, 3) +
           session_row("2026-12-18T12:00:00", 4, 0) + b,
       3,
       1,
       12,
       0,
       {{d18, 7, 5}}},
      {"rows out of order", HEADER + b + a, 2, 2, 8, 0, {{d17, 3, 1}, {d18, 2, 2}}},
      {"a session without answers is neither counted nor shared",
       HEADER + a + session_row("2026-12-18T10:00:00", 0, 0, "stopped"),
       1,
       1,
       4,
       0,
       {{d17, 3, 1}}},
      {"another game's key",
       HEADER + a + session_row("2026-12-18T10:00:00", 5, 5, "completed", "other"),
       1,
       1,
       4,
       1,
       {{d17, 3, 1}}},
      {"rows under a different header",
       "game,status,when\r\n" + a + b,
       2,
       2,
       8,
       1,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"rows with no header at all", a + b, 2, 2, 8, 0, {{d17, 3, 1}, {d18, 2, 2}}},
      {"NUL bytes", std::string(4096, '\0'), 0, 0, 0, 1, {}},
      {"NUL bytes, then rows",
       std::string(300, '\0') + "\r\n" + a + b,
       2,
       2,
       8,
       1,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"random bytes with a stray quote, then rows",
       std::string("\x9c\"\x01,\xfe\r\n\x02") + "\r\n" + a + "\"\xff\r\n" + b,
       2,
       2,
       8,
       3,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"junk whose quoted field spans the rows after it",
       HEADER + "x,\"junk\r\n" + a + b + "more\",junk\r\n",
       2,
       2,
       8,
       2,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"the header again further on",
       HEADER + a + HEADER + b,
       2,
       2,
       8,
       0,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"a torn last line", HEADER + a + b.substr(0, 30), 1, 1, 4, 1, {{d17, 3, 1}}},
      {"a last line torn between its CR and LF",
       HEADER + a + b.substr(0, b.size() - 1),
       1,
       1,
       4,
       1,
       {{d17, 3, 1}}},
      {"a torn line the next row was appended to", HEADER + a.substr(0, 40) + b, 0, 0, 0, 1, {}},
      {"damaged rows",
       HEADER + a + "garbage\r\n" + session_row("2026-13-01T10:00:00", 1, 1) +
           session_row("2026-02-30T10:00:00", 1, 1) + session_row("2026-12-18T24:00:00", 1, 1) +
           session_row("2026-12-18 10:00:00", 1, 1) + session_row("2026-12-18T10:00:00", -1, 1) +
           session_row("2026-12-18T10:00:00", 1, 1, "paused") +
           session_row("2026-12-18T10:00:00", 1, 1).replace(0, 0, "x") +
           "quarlo_65_temporal_order,completed,2026-12-18T10:00:00,2026-12-18T10:00:00,5,ko,1,"
           "1234567890,0,0,0,0\r\n" +
           "quarlo_65_temporal_order,completed,2026-12-18T10:00:00,2026-12-18T10:00:00,5,ko,1,1,"
           "1,0,0,0,extra\r\n" +
           "quarlo_65_temporal_order,stop\"ped,2026-12-18T10:00:00\r\n" + b,
       2,
       2,
       8,
       11,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"a quoted language with a comma and a line break",
       HEADER +
           "quarlo_65_temporal_order,completed,2026-12-17T09:00:00,2026-12-17T09:05:00,300,"
           "\"k,\r\no\",1,3,1,0,0,3\r\n" +
           b,
       2,
       2,
       8,
       0,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"a quote that never closes loses its line alone",
       HEADER + a + "quarlo_65_temporal_order,\"completed,2026\r\n" + b,
       2,
       2,
       8,
       1,
       {{d17, 3, 1}, {d18, 2, 2}}},
      {"a negative duration after the clock went back",
       HEADER + session_row("2026-12-18T10:00:00", 1, 1, "completed", GAME, -40),
       1,
       1,
       2,
       0,
       {{d18, 1, 1}}},
  };
  for (const ReaderCase& c : cases) {
    // The text goes in as a std::string, because the cases with NUL bytes would end at the first
    // one if passed as a C string.
    const SessionRecords records = summarize_session_text(c.text, GAME);
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    EXPECT_EQ(records.totals.sessions, c.sessions) << c.name;
    EXPECT_EQ(records.totals.days, c.days) << c.name;
    EXPECT_EQ(records.totals.answers, c.answers) << c.name;
    EXPECT_EQ(records.skipped_rows, c.skipped) << c.name;
    // Comparing whole vectors checks the order of the days as well as their counts, which is what
    // the case with rows out of order relies on.
    EXPECT_EQ(records.days, c.shares) << c.name;
    EXPECT_FALSE(records.unreadable) << c.name;
  }
}

TEST(SessionRecords, KeepsTheLatestThirtyDaysAndEverySessionNewestFirst) {
  std::string text = HEADER;
  // 40 days, one session each, written newest first; the last day also has a later session.
  for (int i = 39; i >= 0; --i) {
    // i = 0 is 2026-11-01, i = 29 is 2026-11-30 and i = 39 is 2026-12-10.
    const std::int64_t day = day_of(2026, 11, 1) + i;
    const CivilTime date = civil_day(day);
    char started[32];
    std::snprintf(started, sizeof started, "%04d-%02d-%02dT10:00:00", date.year, date.month,
                  date.day);
    text += session_row(started, i % 5, 1, i % 2 == 0 ? "completed" : "stopped");
  }
  // Has no answers and shares its date with i = 39, so it must lengthen the list of sessions
  // without changing the totals or that day's share.
  text += session_row("2026-12-10T21:30:00", 0, 0, "stopped");
  const SessionRecords records = summarize_session_text(text, GAME, {.chart_days = 30});

  // Fatal on purpose: front() and back() on an empty vector would be undefined.
  ASSERT_EQ(records.days.size(), 30u);
  // Thirty days ending on 2026-12-10 reach back 29 days, to i = 10.
  EXPECT_EQ(records.days.front().day, day_of(2026, 11, 11));
  EXPECT_EQ(records.days.back().day, day_of(2026, 12, 10));
  for (std::size_t i = 1; i < records.days.size(); ++i) {
    EXPECT_LT(records.days[i - 1].day, records.days[i].day);
  }
  EXPECT_DOUBLE_EQ(records.days.back().share(), 4.0 / 5.0);  // i = 39: 4 right, 1 wrong
  EXPECT_EQ(records.totals.sessions, 40) << "the session without answers is not counted";
  EXPECT_EQ(records.totals.empty_sessions, 1);
  EXPECT_EQ(records.totals.days, 40);
  EXPECT_EQ(records.latest.size(), 41u) << "but listed";
  // The limit on listed sessions is separate from the one on charted days.
  EXPECT_EQ(summarize_session_text(text, GAME, {.latest_sessions = 4}).latest.size(), 4u);
  // Forty days are more than a chart of days takes: the weeks are counted too, each under its
  // Monday, the latest last.
  const SessionRecords by_default = summarize_session_text(text, GAME);
  // With no limits given, 31 of the 40 days are kept, while days_spanned still tells the full
  // stretch.
  EXPECT_EQ(by_default.days.size(), 31u);
  EXPECT_EQ(by_default.days_spanned, 40);
  ASSERT_FALSE(by_default.weeks.empty());
  EXPECT_EQ(by_default.weeks.back().day, day_of(2026, 12, 7)) << "the Monday of 2026-12-10";
  // 2026-11-01 is a Sunday, so its week starts six days earlier, before any session in the text.
  EXPECT_EQ(by_default.weeks.front().day, day_of(2026, 10, 26)) << "the week of 2026-11-01";
  // Eighty right and forty wrong answers make 120. The sum matches only if the weeks are built
  // from all forty days and not from the 31 that are kept.
  std::int64_t answers = 0;
  for (const DayShare& week : by_default.weeks) {
    answers += week.correct + week.wrong;
  }
  EXPECT_EQ(answers, by_default.totals.answers) << "every answer in its week";
  EXPECT_EQ(by_default.totals.correct, 80) << "i % 5 right answers over forty days";

  ASSERT_GE(records.latest.size(), 3u);
  EXPECT_EQ(civil_time(records.latest[0].started_at).hour, 21) << "the later session of the day";
  EXPECT_FALSE(records.latest[0].completed);
  EXPECT_EQ(records.latest[0].correct + records.latest[0].wrong, 0);
  const CivilTime second = civil_time(records.latest[1].started_at);
  EXPECT_EQ((std::vector<int>{second.year, second.month, second.day, second.hour, second.minute}),
            (std::vector<int>{2026, 12, 10, 10, 0}));
  // No duration was passed when the rows were made, so 300 is what session_row fills in by
  // default.
  EXPECT_EQ(records.latest[1].duration_seconds, 300);
  EXPECT_FALSE(records.latest[1].completed) << "day 39 is stopped";
  EXPECT_TRUE(records.latest[2].completed) << "day 38 is completed";
}

// Sessions of one second come in the order they were written, the one read later first: they
// are told apart by their answers here.
TEST(SessionRecords, SessionsOfTheSameSecondListTheOneReadLaterFirst) {
  const std::string text =
      HEADER + session_row("2026-12-10T10:00:00", 1, 0) + session_row("2026-12-10T10:00:00", 2, 0) +
      session_row("2026-12-10T09:59:59", 9, 0) + session_row("2026-12-10T10:00:00", 3, 0);
  // A limit of 2 cuts through the three sessions of the same second and must drop the one read
  // first. With room for all four, the session with 9 right answers comes last because it began a
  // second earlier, although it was read third.
  const struct {
    int limit;
    std::vector<std::int64_t> correct;  // of the sessions listed, in their order
  } cases[] = {{2, {3, 2}}, {4, {3, 2, 1, 9}}};
  for (const auto& c : cases) {
    std::vector<std::int64_t> correct;
    // The loop names the member of the returned object directly, which keeps the whole temporary
    // alive while it runs. Reaching it through a function that returns a reference would not,
    // before C++23.
    for (const RecordedSession& session :
         summarize_session_text(text, GAME, {.latest_sessions = c.limit}).latest) {
      correct.push_back(session.correct);
    }
    EXPECT_EQ(correct, c.correct) << "at most " << c.limit;
  }
}

// GoogleTest builds a new fixture object for each test, so file names may repeat between tests
// without clashing.
class SessionRecordFiles : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir.path() / name;
    testing::write_file(path, text);
    return path;
  }
  testing::TempDir dir;
};

TEST_F(SessionRecordFiles, MergesTheFilesAndSkipsAMissingOne) {
  const auto primary = write("a.csv", HEADER + session_row("2026-12-18T10:00:00", 3, 1));
  const auto fallback = write("b.csv", HEADER + session_row("2026-12-17T10:00:00", 1, 1) + "torn,");
  // The newer file is given first, yet the older day must lead the result: days are ordered by
  // date, not by file. The one skipped row is the unfinished line ending b.csv.
  const SessionRecords records =
      read_session_records({primary, dir.path() / "missing.csv", fallback}, GAME);
  EXPECT_EQ(records.totals.sessions, 2);
  EXPECT_EQ(records.skipped_rows, 1);
  ASSERT_EQ(records.days.size(), 2u);
  EXPECT_EQ(records.days[0].day, day_of(2026, 12, 17));
  EXPECT_FALSE(records.unreadable);

  // Even when no file exists at all, the result is empty rather than marked unreadable.
  const SessionRecords none = read_session_records({dir.path() / "missing.csv"}, GAME);
  EXPECT_EQ(none.totals.sessions, 0);
  EXPECT_FALSE(none.unreadable);
}

TEST_F(SessionRecordFiles, AFileThatCannotBeReadIsReportedNotThrown) {
  // A directory under a CSV name exists but cannot be read as a file, unlike a missing path. It is
  // listed first, so the test also shows that reading goes on to the next file.
  std::filesystem::create_directories(dir.path() / "folder.csv");
  const auto good = write("a.csv", HEADER + session_row("2026-12-18T10:00:00", 3, 1));
  const SessionRecords records = read_session_records({dir.path() / "folder.csv", good}, GAME);
  EXPECT_TRUE(records.unreadable);
  EXPECT_EQ(records.totals.sessions, 1);
}

TEST_F(SessionRecordFiles, AHugeFileIsReadFromItsEnd) {
  std::string text = HEADER;
  const std::int64_t first_day = day_of(2026, 1, 1);
  constexpr int ROWS = 100'000;
  for (int i = 0; i < ROWS; ++i) {
    // Three hundred rows share a day, one a minute from 08:00 to 12:59, so no two sessions start
    // at the same time.
    const CivilTime date = civil_day(first_day + i / 300);
    char started[32];
    std::snprintf(started, sizeof started, "%04d-%02d-%02dT%02d:%02d:00", date.year, date.month,
                  date.day, 8 + i % 300 / 60, i % 60);
    text += session_row(started, 3, 1);
  }
  const auto path = write("huge.csv", text);
  const SessionRecords whole = read_session_records({path}, GAME);
  EXPECT_EQ(whole.totals.sessions, ROWS);
  EXPECT_EQ(whole.totals.answers, 4 * ROWS);
  // Rounds up: 100,000 rows fill 333 days and leave 100 rows for a 334th.
  EXPECT_EQ(whole.totals.days, (ROWS + 299) / 300);
  EXPECT_EQ(whole.skipped_rows, 0);
  EXPECT_EQ(whole.days.back().day, first_day + (ROWS - 1) / 300);
  EXPECT_FALSE(whole.partial);

  // A window of 1000 rows and a half from the end: the half row is not counted as damage.
  const std::size_t row_bytes = session_row("2026-01-01T08:00:00", 3, 1).size();
  // Works because each row has the same length: the timestamp has a fixed width and the other
  // fields do not change. Half a row extra makes the window start in the middle of a row.
  const RecordsLimits limits{.max_bytes = row_bytes * 1000 + row_bytes / 2};
  const SessionRecords tail = read_session_records({path}, GAME, limits);
  EXPECT_EQ(tail.totals.sessions, 1000);
  EXPECT_EQ(tail.skipped_rows, 0);
  // The same newest session in both results shows that the window is taken from the end of the
  // file.
  EXPECT_EQ(tail.latest.front().started_at, whole.latest.front().started_at);
  EXPECT_TRUE(tail.partial) << "the totals then say they count the latest sessions";

  // Its header lost: the rows of the window still count, the first line does not.
  const auto headless = write("headless.csv", "other,header\r\n" + text.substr(HEADER.size()));
  const SessionRecords other = read_session_records({headless}, GAME, limits);
  EXPECT_EQ(other.totals.sessions, 1000);
  // That line lies far before the window and is still judged, whereas the proper header above cost
  // nothing.
  EXPECT_EQ(other.skipped_rows, 1) << "the first line";
}

TEST(SessionRecords, CivilTimeOfLocalReadings) {
  // A reading counts microseconds from the start of 1970. This one is the last microsecond of
  // 15:05, so rounding up anywhere would show as 15:06.
  const LocalDateTime evening{
      (day_of(2026, 12, 18) * 86'400 + 15 * 3600 + 5 * 60 + 59) * 1'000'000 + 999'999};
  const CivilTime t = civil_time(evening);
  EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute}),
            (std::vector<int>{2026, 12, 18, 15, 5}));
  // One microsecond before 1970 must fall back into the previous minute, day and year. Division
  // that truncates towards zero would give 1970-01-01 00:00 instead.
  const CivilTime before_1970 = civil_time(LocalDateTime{-1});
  EXPECT_EQ((std::vector<int>{before_1970.year, before_1970.month, before_1970.day,
                              before_1970.hour, before_1970.minute}),
            (std::vector<int>{1969, 12, 31, 23, 59}));
}

}  // namespace
}  // namespace ramondi
