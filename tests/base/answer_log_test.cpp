// The answers file keeps the session file's rules: its directory and fallback, a header only in
// a new or empty file, CR LF, a torn last line closed before the row, a file that is not the
// game's left alone, and rows that no place takes kept until one does.
#include "session_log/answer_log.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

// Each case of the table puts a file in the way, records one wrong answer through a session logger
// and an answer log, then compares the files of both directories. The clocks are lambdas that the
// test sets, so the session id is the one part of the expected row taken from the run. The two
// single tests cover what happens around that write: rows held back while the disk is full, and an
// answer with no session started. In each test the answer log is built on the logger and so is
// declared after it.
constexpr const char* NAME = "quarlo_65_temporal_order_answers.csv";
constexpr const char* HEADER =
    "game,session,session_started_at,answered_at,level,question,kind,events,asked,chosen,right,"
    "correct,response_ms\r\n";
// In microseconds since 1970. Both clocks return it, so the session's start and the answer carry
// the same time in the row.
constexpr std::int64_t NOON = 1'700'000'000'000'000;  // 2023-11-14T22:13:20

struct WriterCase {
  const char* name;
  // What lies at the answers file's path in the session directory before the answer.
  std::function<void(const fs::path& file)> before;
  // The mark {ROW} stands for the row this run writes; text without the mark must match as it is.
  // A case with a symbolic link does not use this field.
  std::string expected_own;                // the file in the session directory afterwards
  std::optional<std::string> in_fallback;  // the file in the fallback directory, if any
  bool foreign = false;
};

// SID gives way to the real session id. Chosen 1 against right 2 makes the correct column 0.
const std::string ROW =
    "quarlo_65_temporal_order,SID,2023-11-14T22:13:20,2023-11-14T22:13:20,3,2,before,5,4,1,2,0,"
    "1500\r\n";
// A "first" question asks for no position, so its asked column is empty. WRITER_CASES copies this
// text at start-up, which is why it is defined above the table.
const std::string OLD_ROW =
    "quarlo_65_temporal_order,X,2023-11-13T10:00:00,2023-11-13T10:00:05,1,1,first,4,,1,1,1,900\r\n";

class AnswerFileWriting : public ::testing::TestWithParam<WriterCase> {};

TEST_P(AnswerFileWriting, TheRowGoesWhereTheSessionRowsWouldAndNothingElseIsTouched) {
  const WriterCase& c = GetParam();
  TempDir dir;
  const fs::path own = dir.path() / "own";
  const fs::path fallback = dir.path() / "fallback";
  // The fallback directory is not made here, so a case that finds a file there also shows that
  // logging creates the directory.
  fs::create_directories(own);
  c.before(own / NAME);
  std::int64_t steady = 0;
  SessionLogger sessions(
      "quarlo_65_temporal_order", own, fallback, [] { return LocalDateTime{NOON}; },
      system_session_file_env(), [&steady] { return steady; });
  AnswerLog answers(
      sessions, [] { return LocalDateTime{NOON}; }, [&steady] { return steady; });
  sessions.start();
  // Comes before the clock moves: the response time runs from this call to record, here 1'500'400
  // microseconds, written as 1500.
  answers.question_shown();
  steady += 1'500'400;  // the fraction of a millisecond is dropped
  answers.record({3, 2, "before", 5, 4, 1, 2});

  std::string expected = c.expected_own;
  const std::string row = std::string(ROW).replace(ROW.find("SID"), 3, sessions.session_id());
  // Replaces the first mark only, and gives text without one back unchanged.
  const auto with_row = [&](std::string text) {
    const std::size_t at = text.find("{ROW}");
    return at == std::string::npos ? text : text.replace(at, 5, row);
  };
  // Reading the path would follow the link to its target, so the link itself is checked: it must
  // still be there and point to the same place.
  if (fs::is_symlink(own / NAME)) {
    EXPECT_EQ(fs::read_symlink(own / NAME), dir.path() / "elsewhere.csv");
  } else {
    EXPECT_EQ(read_file(own / NAME), with_row(expected));
  }
  if (c.in_fallback) {
    EXPECT_EQ(read_file(fallback / NAME), with_row(*c.in_fallback));
  } else {
    EXPECT_FALSE(fs::exists(fallback / NAME));
  }
  EXPECT_EQ(answers.foreign_file.has_value(), c.foreign);
  // Each case has a place that takes the row, so nothing may be left waiting.
  EXPECT_TRUE(answers.unwritten_rows.empty());
}

// Symbolic links as files are POSIX's: the Windows build has no such case.
const WriterCase WRITER_CASES[] = {
    WriterCase{"missing_gets_the_header_then_the_row", [](const fs::path&) {},
               std::string(HEADER) + "{ROW}", std::nullopt},
    WriterCase{"empty_gets_the_header_then_the_row",
               [](const fs::path& file) { write_file(file, ""); }, std::string(HEADER) + "{ROW}",
               std::nullopt},
    WriterCase{"own_rows_are_appended_to",
               [](const fs::path& file) { write_file(file, HEADER + OLD_ROW); },
               std::string(HEADER) + OLD_ROW + "{ROW}", std::nullopt},
    WriterCase{"a_torn_last_line_is_closed_first",
               [](const fs::path& file) {
                 // The fragment ends inside its third field without a line end. It is kept, and
                 // the CR LF put after it stops the new row from joining it.
                 write_file(file, HEADER + OLD_ROW + "quarlo_65_temporal_order,Y,20");
               },
               std::string(HEADER) + OLD_ROW + "quarlo_65_temporal_order,Y,20\r\n{ROW}",
               std::nullopt},
    WriterCase{"a_file_of_other_lines_is_left_and_the_row_goes_to_the_fallback",
               [](const fs::path& file) { write_file(file, "name,age\r\nKim,81\r\n"); },
               "name,age\r\nKim,81\r\n", std::string(HEADER) + "{ROW}", true},
#if !defined(_WIN32)
    WriterCase{"a_symbolic_link_is_not_followed",
               [](const fs::path& file) {
                 // Two steps up from own/NAME is the temporary directory, outside both places the
                 // log may write to.
                 write_file(file.parent_path().parent_path() / "elsewhere.csv", "x\r\n");
                 fs::create_symlink(file.parent_path().parent_path() / "elsewhere.csv", file);
               },
               "", std::string(HEADER) + "{ROW}", true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Files, AnswerFileWriting, ::testing::ValuesIn(WRITER_CASES),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                           // GoogleTest builds the test's name from this, so names must be unique
                           // and hold only letters, digits and underscores.
                           return info.param.name;
                         });

TEST(AnswerFileWriting, RowsNoPlaceTakesWaitInOrderAndGoWhenAPlaceTakesThem) {
  TempDir dir;
  FaultySessionEnv env;
  // Without a fallback directory, a full disk leaves the rows nowhere to go.
  SessionLogger sessions(
      "quarlo_65_temporal_order", dir.path() / "own", std::nullopt,
      [] { return LocalDateTime{NOON}; }, env, [] { return 0; });
  AnswerLog answers(
      sessions, [] { return LocalDateTime{NOON}; }, [] { return 0; });
  sessions.start();
  // Set after start, so the session is already open when the answers begin to fail.
  env.fault = FaultySessionEnv::Fault::full_disk;
  answers.record({1, 1, "first", 4, 0, 1, 1});
  answers.record({1, 2, "last", 4, 0, 2, 3});
  ASSERT_EQ(answers.unwritten_rows.size(), 2u);
  // The two calls report the same failure differently: this one returns false, the next throws.
  // Neither may drop the waiting rows, which are looked for in the file below.
  EXPECT_FALSE(answers.retry_unwritten());
  EXPECT_THROW(answers.write_unwritten(), std::filesystem::filesystem_error);
  env.fault = FaultySessionEnv::Fault::none;
  // With the disk usable again, recording a third answer also writes the two that waited, ahead of
  // its own row.
  answers.record({1, 3, "nth", 4, 2, 4, 4});
  EXPECT_TRUE(answers.unwritten_rows.empty());
  const std::string text = read_file(dir.path() / "own" / NAME);
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(text.rfind(HEADER, 0), 0u) << "one header, first";
  EXPECT_LT(text.find(",1,1,first,"), text.find(",1,2,last,"));
  EXPECT_LT(text.find(",1,2,last,"), text.find(",1,3,nth,4,2,4,4,1,"));
}

// Since start is never called, the answer is dropped rather than queued: there is neither a file
// nor a waiting row.
TEST(AnswerFileWriting, NoSessionOpenWritesNothing) {
  TempDir dir;
  SessionLogger sessions("quarlo_65_temporal_order", dir.path());
  AnswerLog answers(sessions, local_now, steady_now);
  answers.record({1, 1, "first", 4, 0, 1, 1});
  EXPECT_FALSE(fs::exists(dir.path() / NAME));
  EXPECT_TRUE(answers.unwritten_rows.empty());
}

}  // namespace
}  // namespace ramondi::testing
