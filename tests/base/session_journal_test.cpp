// The open session's journal: kept at the start and after each answer, removed with the row,
// and turned into its "stopped" row once at the next start when a killed program left it.
#include "session_log/session_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
// The one journal of every copy, as versions before kept it.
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
  const std::string own = journal_file_name(GAME, env_.process_identity());
  std::optional<SessionJournal> journal = parse_journal(testing::read_file(logs() / own), GAME);
  ASSERT_TRUE(journal) << testing::read_file(logs() / own);
  EXPECT_EQ(journal->owner, env_.process_identity());
  EXPECT_EQ(journal->started_at, at(11, 0, 0));
  EXPECT_FALSE(journal->last_answer_at);
  EXPECT_EQ(journal->counters.at("correct_actions"), 0);

  now_ = at(11, 1, 0);
  steady_ += 60'500'000;
  log.increment("correct_actions");
  log.set_metric("score", 1);
  log.write_journal();
  journal = parse_journal(testing::read_file(logs() / own), GAME);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->last_answer_at, at(11, 1, 0));
  EXPECT_EQ(journal->duration_micros, 60'500'000);
  EXPECT_EQ(journal->counters.at("correct_actions"), 1);
  EXPECT_EQ(journal->counters.at("score"), 1);
  EXPECT_EQ(journal_text(GAME, *journal), testing::read_file(logs() / own));

  log.finish("stopped");
  EXPECT_FALSE(fs::exists(logs() / own));
  EXPECT_EQ(rows_of(logs() / SESSIONS).size(), 1u);
  EXPECT_EQ(log.recover_journals().rows, 0) << "nothing left to recover";
  EXPECT_EQ(rows_of(logs() / SESSIONS).size(), 1u);

  // Another program's session wrote the journal since: finishing this one leaves it.
  log.start();
  SessionJournal other = left_behind();
  other.owner = env_.process_identity();
  testing::write_file(logs() / own, journal_text(GAME, other));
  log.finish("stopped");
  EXPECT_EQ(testing::read_file(logs() / own), journal_text(GAME, other));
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

// One copy of the game among those that `running` says run: its own process identity.
class CopyEnv : public testing::FaultySessionEnv {
 public:
  CopyEnv(std::string identity, std::map<std::string, bool, std::less<>>& running)
      : identity_(std::move(identity)), running_(running) {
    running_[identity_] = true;
  }
  std::string process_identity() override { return identity_; }
  bool process_running(std::string_view identity) override {
    const auto copy = running_.find(identity);
    return copy != running_.end() && copy->second;
  }

 private:
  std::string identity_;
  std::map<std::string, bool, std::less<>>& running_;
};

TEST(JournalNames, EachOwnerHasItsOwnAndOnlyTheGamesJournalsAreFound) {
  EXPECT_EQ(journal_file_name(GAME, "4242:77"), "quarlo_65_temporal_order_4242-77_journal.txt");
  EXPECT_EQ(journal_file_name(GAME, "web:123"), "quarlo_65_temporal_order_web-123_journal.txt");
  EXPECT_NE(journal_file_name(GAME, "1:2"), journal_file_name(GAME, "1:3"));
  EXPECT_TRUE(is_journal_name(GAME, journal_file_name(GAME, "4242:77")));
  EXPECT_TRUE(is_journal_name(GAME, JOURNAL)) << "the older version's";
  for (const char* other :
       {"quarlo_65_temporal_order_sessions.csv", "quarlo_65_temporal_order_progress.txt",
        "other_4242-77_journal.txt", "quarlo_65_temporal_order__journal.txt",
        "quarlo_65_temporal_order_x_journal.txt",
        ".quarlo_65_temporal_order_journal.txt.1.claimed"}) {
    EXPECT_FALSE(is_journal_name(GAME, other)) << other;
  }
}

// Two copies playing in one folder, each with its own journal: a start takes over the journals
// of copies that are gone, once each, the older version's too, and leaves a live copy's alone.
TEST_F(SessionJournalTest, EachCopyKeepsItsOwnJournalAndAStartTakesOverOnlyThoseOfCopiesGone) {
  std::map<std::string, bool, std::less<>> running;
  CopyEnv first_env("1001:5", running), second_env("1002:5", running), third_env("1003:5", running);
  const auto copy = [this](CopyEnv& env) {
    return SessionLogger(
        GAME, logs(), fallback(), [this] { return now_; }, env, [this] { return steady_; });
  };
  SessionLogger first = copy(first_env), second = copy(second_env);
  first.start();
  first.increment("correct_actions");
  first.write_journal();
  second.start();
  second.increment("wrong_actions");
  second.write_journal();
  const fs::path first_journal = logs() / journal_file_name(GAME, "1001:5");
  const fs::path second_journal = logs() / journal_file_name(GAME, "1002:5");
  ASSERT_TRUE(fs::exists(first_journal));
  ASSERT_TRUE(fs::exists(second_journal));
  testing::write_file(logs() / JOURNAL, journal_text(GAME, left_behind()));

  // The first copy is killed while the second plays; a third starts.
  running["1001:5"] = false;
  SessionLogger third = copy(third_env);
  const JournalRecovery found = third.recover_journals();
  EXPECT_EQ(found.rows, 2) << "the first copy's session and the older version's";
  EXPECT_EQ(found.damaged, 0);
  EXPECT_FALSE(fs::exists(first_journal));
  EXPECT_FALSE(fs::exists(logs() / JOURNAL));
  EXPECT_TRUE(fs::exists(second_journal)) << "a live copy's journal stays";
  EXPECT_EQ(third.recover_journals().rows, 0) << "once";

  second.finish("stopped");
  EXPECT_FALSE(fs::exists(second_journal));
  const std::vector<std::string> rows = rows_of(logs() / SESSIONS);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(split(rows[0], ",")[7], "1") << "the first copy's right answer";
  EXPECT_EQ(split(rows[2], ",")[8], "1") << "the second copy's wrong answer";
}

// Between a start's look at a journal and its claim, the journal's owner (an older version
// sharing the one journal) rewrote it: the claim finds a live owner and gives it back whole.
TEST_F(SessionJournalTest, ALiveJournalRewrittenByItsOwnerBeforeTheClaimIsGivenBack) {
  class RewritingEnv : public testing::FaultySessionEnv {
   public:
    std::error_code rename_over(const fs::path& from, const fs::path& to) override {
      if (from.filename() == JOURNAL && rewrite) {
        testing::write_file(from, *std::exchange(rewrite, std::nullopt));
      }
      return FaultySessionEnv::rename_over(from, to);
    }
    std::optional<std::string> rewrite;
  } env;
  SessionJournal live = left_behind();
  live.owner = env.process_identity();
  live.counters["correct_actions"] = 3;
  env.rewrite = journal_text(GAME, live);
  fs::create_directories(logs());
  testing::write_file(logs() / JOURNAL, journal_text(GAME, left_behind()));
  SessionLogger log(
      GAME, logs(), fallback(), [this] { return now_; }, env);
  const JournalRecovery found = log.recover_journals();
  EXPECT_EQ(found.rows, 0);
  EXPECT_EQ(found.damaged, 0);
  EXPECT_EQ(testing::read_file(logs() / JOURNAL), journal_text(GAME, live));
  EXPECT_FALSE(fs::exists(logs() / SESSIONS));
  EXPECT_EQ(std::distance(fs::directory_iterator(logs()), fs::directory_iterator()), 1)
      << "no claimed copy left behind";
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
