// The open session's journal: kept at the start and after each answer, removed with the row,
// and turned into its "stopped" row once at the next start when a killed program left it.
#include "session_log/session_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/temp_dir.h"

#if !defined(_WIN32)
#include "support/at_once.h"
#endif

namespace ramondi {
namespace {

namespace fs = std::filesystem;
using testing::split;

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* JOURNAL = "quarlo_65_temporal_order_journal.txt";
constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";
// No process has this id: pids stay below 2^22 on Linux and are multiples of 4 on Windows.
constexpr const char* GONE_OWNER = "999999999:1";

LocalDateTime at(int hh, int mm, int ss) {
  using namespace std::chrono;
  const sys_days date{year{2024} / month{5} / day{2}};
  return {duration_cast<microseconds>(date.time_since_epoch()).count() +
          ((hh * 60 + mm) * 60 + ss) * std::int64_t{1'000'000}};
}

// A journal that a killed program left: two right answers and a wrong one, the last at 10:02:30.
SessionJournal left_behind() {
  SessionJournal journal;
  journal.owner = GONE_OWNER;
  journal.session = "1234";
  journal.started_at = at(10, 0, 0);
  journal.last_answer_at = at(10, 2, 30);
  journal.duration_micros = 150'400'000;
  journal.language = "ko";
  journal.counters = {{"levels_cleared", 0}, {"correct_actions", 2}, {"wrong_actions", 1},
                      {"hints_used", 0},     {"restarts", 0},        {"score", 2}};
  return journal;
}

// The session file's rows, the header left out; none when there is no file.
std::vector<std::string> rows_of(const fs::path& file) {
  std::vector<std::string> lines = split(testing::read_file(file), "\r\n");
  lines.pop_back();  // what follows the final CR LF
  if (!lines.empty()) {
    lines.erase(lines.begin());
  }
  return lines;
}

class SessionJournalTest : public ::testing::Test {
 protected:
  SessionLogger logger() {
    return SessionLogger(
        GAME, logs(), fallback(), [this] { return now_; }, env_, [this] { return steady_; });
  }
  fs::path logs() const { return temp_.path() / "session_logs"; }
  fs::path fallback() const { return temp_.path() / "fallback"; }

  const testing::TempDir temp_;
  LocalDateTime now_ = at(11, 0, 0);
  std::int64_t steady_ = 0;
  testing::FaultySessionEnv env_;
};

TEST_F(SessionJournalTest, IsKeptAtTheStartAndAfterEachAnswerAndRemovedWithTheRow) {
  SessionLogger log = logger();
  log.start();
  std::optional<SessionJournal> journal = parse_journal(testing::read_file(logs() / JOURNAL), GAME);
  ASSERT_TRUE(journal) << testing::read_file(logs() / JOURNAL);
  EXPECT_EQ(journal->owner, env_.process_identity());
  EXPECT_EQ(journal->started_at, at(11, 0, 0));
  EXPECT_FALSE(journal->last_answer_at);
  EXPECT_EQ(journal->counters.at("correct_actions"), 0);

  now_ = at(11, 1, 0);
  steady_ += 60'500'000;
  log.increment("correct_actions");
  log.set_metric("score", 1);
  log.write_journal();
  journal = parse_journal(testing::read_file(logs() / JOURNAL), GAME);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->last_answer_at, at(11, 1, 0));
  EXPECT_EQ(journal->duration_micros, 60'500'000);
  EXPECT_EQ(journal->counters.at("correct_actions"), 1);
  EXPECT_EQ(journal->counters.at("score"), 1);
  EXPECT_EQ(journal_text(GAME, *journal), testing::read_file(logs() / JOURNAL));

  log.finish("stopped");
  EXPECT_FALSE(fs::exists(logs() / JOURNAL));
  EXPECT_EQ(rows_of(logs() / SESSIONS).size(), 1u);
  EXPECT_EQ(log.recover_journals().rows, 0) << "nothing left to recover";
  EXPECT_EQ(rows_of(logs() / SESSIONS).size(), 1u);

  // Another program's session wrote the journal since: finishing this one leaves it.
  log.start();
  SessionJournal other = left_behind();
  other.owner = env_.process_identity();
  testing::write_file(logs() / JOURNAL, journal_text(GAME, other));
  log.finish("stopped");
  EXPECT_EQ(testing::read_file(logs() / JOURNAL), journal_text(GAME, other));
}

TEST_F(SessionJournalTest, AJournalLeftBehindBecomesItsStoppedRowOnceAndADamagedOneNone) {
  const std::string good = journal_text(GAME, left_behind());
  const std::string row_of_good =
      "quarlo_65_temporal_order,stopped,2024-05-02T10:00:00,2024-05-02T10:02:30,150,ko,0,2,1,0,"
      "0,2";
  SessionJournal unanswered = left_behind();
  unanswered.last_answer_at.reset();
  unanswered.duration_micros = 0;
  unanswered.counters = {};
  SessionJournal running = left_behind();
  running.owner = testing::FaultySessionEnv().process_identity();
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* name;
    std::string journal;
    bool in_fallback;
    std::optional<std::string> row;  // none: a damaged journal, removed without a row
    bool stays;                      // its owner still runs
  } cases[] = {
      {"after three answers", good, false, row_of_good, false},
      {"before any answer", journal_text(GAME, unanswered), false,
       "quarlo_65_temporal_order,stopped,2024-05-02T10:00:00,2024-05-02T10:00:00,0,ko,0,0,0,0,0,"
       "0",
       false},
      {"in the fallback directory", good, true, row_of_good, false},
      {"its owner still plays", journal_text(GAME, running), false, std::nullopt, true},
      {"empty", "", false, std::nullopt, false},
      {"torn", good.substr(0, good.size() - 5), false, std::nullopt, false},
      {"without its last line break", good.substr(0, good.size() - 1), false, std::nullopt, false},
      {"of another game", replaced(GAME, "another_game"), false, std::nullopt, false},
      {"of another version", replaced("journal 1", "journal 2"), false, std::nullopt, false},
      {"a counter that is no number", replaced("correct_actions=2", "correct_actions=2x"), false,
       std::nullopt, false},
      {"a counter out of range",
       replaced("correct_actions=2", "correct_actions=" + std::string(30, '9')), false,
       std::nullopt, false},
      {"a negative duration", replaced("duration_micros=150400000", "duration_micros=-5"), false,
       std::nullopt, false},
      {"no language", replaced("language=ko", "language="), false, std::nullopt, false},
      {"a key missing", replaced("hints_used=0\n", ""), false, std::nullopt, false},
      {"NUL bytes", std::string(300, '\0'), false, std::nullopt, false},
      {"larger than any journal", good + std::string(JOURNAL_MAX_BYTES, '\n'), false, std::nullopt,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs());
    fs::remove_all(fallback());
    const fs::path dir = c.in_fallback ? fallback() : logs();
    fs::create_directories(dir);
    testing::write_file(dir / JOURNAL, c.journal);
    SessionLogger log = logger();
    const JournalRecovery found = log.recover_journals();
    EXPECT_EQ(found.rows, c.row ? 1 : 0);
    EXPECT_EQ(found.damaged, c.row || c.stays ? 0 : 1);
    EXPECT_EQ(fs::exists(dir / JOURNAL), c.stays);
    EXPECT_EQ(rows_of(logs() / SESSIONS),
              c.row ? std::vector<std::string>{*c.row} : std::vector<std::string>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
              (c.stays ? 1 : 0) + (c.row && !c.in_fallback ? 1 : 0))
        << "no claimed copy left behind";
    EXPECT_EQ(log.recover_journals().rows, 0) << "a second start finds nothing";
  }
}

TEST_F(SessionJournalTest, AJournalWhoseRowNoPlaceTakesWaitsWithTheOtherUnwrittenRows) {
  fs::create_directories(logs());
  testing::write_file(logs() / JOURNAL, journal_text(GAME, left_behind()));
  env_.fault = testing::FaultySessionEnv::Fault::full_disk;
  env_.faulty_dir = temp_.path();
  SessionLogger log = logger();
  EXPECT_EQ(log.recover_journals().rows, 1);
  ASSERT_EQ(log.unwritten_rows.size(), 1u);
  env_.fault = testing::FaultySessionEnv::Fault::none;
  log.write_unwritten();
  EXPECT_EQ(rows_of(logs() / SESSIONS).size(), 1u);
}

#if !defined(_WIN32)
// Programs started at the same moment over one journal: each claims it, and only one finds it.
TEST_F(SessionJournalTest, ProgramsStartingAtOnceTurnAJournalIntoOneRow) {
  constexpr int ROUNDS = 40;
  constexpr int PROGRAMS = 6;
  fs::create_directories(logs());
  for (int round = 0; round < ROUNDS; ++round) {
    SessionJournal journal = left_behind();
    journal.started_at.micros += round * std::int64_t{1'000'000};
    testing::write_file(logs() / JOURNAL, journal_text(GAME, journal));
    const std::vector<int> rows = testing::run_at_once(PROGRAMS, [this](int) {
      SessionLogger log = logger();
      return log.recover_journals().rows;
    });
    int total = 0;
    for (const int found : rows) {
      ASSERT_TRUE(found == 0 || found == 1) << found;
      total += found;
    }
    ASSERT_EQ(total, 1) << "round " << round;
  }
  EXPECT_EQ(rows_of(logs() / SESSIONS).size(), static_cast<std::size_t>(ROUNDS));
  EXPECT_EQ(std::distance(fs::directory_iterator(logs()), fs::directory_iterator()), 1)
      << "only the session file";
}
#endif

}  // namespace
}  // namespace ramondi
