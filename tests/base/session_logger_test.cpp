#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "session_log/shared_session_logger.h"
#include "support/csv_reader.h"
#include "support/env_guard.h"
#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/temp_dir.h"

#if !defined(_WIN32)
#include "support/at_once.h"
#endif

namespace ramondi {
namespace {

namespace fs = std::filesystem;

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

// A local reading of the given civil date and time.
LocalDateTime at(int y, unsigned m, unsigned d, int hh, int mm, int ss, std::int64_t micros = 0) {
  using namespace std::chrono;
  const sys_days date{year{y} / month{m} / day{d}};
  return {duration_cast<microseconds>(date.time_since_epoch()).count() +
          ((hh * 60 + mm) * 60 + ss) * std::int64_t{1'000'000} + micros};
}

using testing::split;
using testing::split_fields;

// The last row of a session file, split into its fields (none of which are quoted).
std::vector<std::string> last_row(const fs::path& path) {
  std::vector<std::string> lines = split(testing::read_file(path), "\r\n");
  lines.pop_back();  // what follows the final CR LF
  return split_fields(lines.back());
}

class SessionLoggerTest : public ::testing::Test {
 protected:
  SessionLogger logger(const fs::path& log_dir, std::optional<fs::path> fallback = std::nullopt,
                       std::string key = GAME) {
    return SessionLogger(
        std::move(key), log_dir, std::move(fallback), [this] { return now_; }, env_,
        [this] { return steady(); });
  }
  // The steady clock: it moves as far as the wall clock moves forward, and by what a test adds
  // to `steady_`; a wall clock set back leaves it where it is.
  std::int64_t steady() {
    steady_ += std::max<std::int64_t>(0, now_.micros - steady_wall_);
    steady_wall_ = now_.micros;
    return steady_;
  }
  fs::path logs() const { return dir_ / "session_logs"; }
  fs::path session_file() const { return logs() / "quarlo_65_temporal_order_sessions.csv"; }

  // One session of the given length, with nothing counted.
  void run_session(SessionLogger& log, std::int64_t micros, std::string_view status = "stopped") {
    now_ = at(2024, 5, 2, 10, 0, 0);
    log.start();
    now_.micros += micros;
    log.finish(status);
  }

  const testing::TempDir temp_;
  const fs::path dir_ = temp_.path();
  LocalDateTime now_ = at(2024, 5, 2, 10, 0, 0);
  std::int64_t steady_ = 0;
  std::int64_t steady_wall_ = now_.micros;
  testing::FaultySessionEnv env_;
};

TEST_F(SessionLoggerTest, WritesTheHeaderAndOneRowPerSession) {
  SessionLogger log = logger(logs());
  EXPECT_EQ(log.file_path(), session_file());

  now_ = at(2024, 5, 2, 10, 2, 10, 250'000);
  log.start("ko");
  for (int i = 0; i < 5; ++i) {
    log.increment("correct_actions");
    log.set_metric("score", i + 1);
  }
  log.increment("wrong_actions", 2);
  now_ = at(2024, 5, 2, 10, 4, 55, 600'000);
  log.finish("stopped");

  now_ = at(2024, 5, 2, 10, 15, 3);
  log.start();
  log.increment("correct_actions", 61);
  log.increment("wrong_actions", 19);
  log.set_metric("score", 61);
  now_ = at(2024, 5, 2, 10, 41, 27);
  log.finish("completed");

  EXPECT_EQ(testing::read_file(session_file()),
            std::string(HEADER) +
                "quarlo_65_temporal_order,stopped,2024-05-02T10:02:10,2024-05-02T10:04:55,165,ko,"
                "0,5,2,0,0,5\r\n"
                "quarlo_65_temporal_order,completed,2024-05-02T10:15:03,2024-05-02T10:41:27,1584,"
                "ko,0,61,19,0,0,61\r\n");
  EXPECT_FALSE(log.active);
  EXPECT_FALSE(log.started_at);
  EXPECT_TRUE(log.metrics.empty());
  EXPECT_TRUE(log.metadata.empty());
}

TEST_F(SessionLoggerTest, FinishWhileIdleTouchesNothing) {
  SessionLogger log = logger(dir_ / "absent" / "session_logs");
  log.finish("stopped");
  EXPECT_FALSE(fs::exists(dir_ / "absent"));

  log.start();
  log.finish("stopped");
  const std::string once = testing::read_file(log.file_path());
  fs::remove_all(dir_ / "absent");
  log.finish("stopped");
  EXPECT_FALSE(fs::exists(dir_ / "absent"));
  EXPECT_EQ(split(once, "\r\n").size(), 3u);
}

TEST_F(SessionLoggerTest, CountsOnlyWhileASessionIsOpen) {
  SessionLogger log = logger(logs());
  log.increment("correct_actions");
  log.set_metric("score", 9);
  log.set_metadata("language", "en");
  EXPECT_TRUE(log.metrics.empty());
  EXPECT_TRUE(log.metadata.empty());
  EXPECT_FALSE(fs::exists(logs()));

  log.start();
  const std::map<std::string, std::int64_t> zeros{{"levels_cleared", 0}, {"correct_actions", 0},
                                                  {"wrong_actions", 0},  {"hints_used", 0},
                                                  {"restarts", 0},       {"score", 0}};
  EXPECT_EQ(log.metrics, zeros);
  EXPECT_EQ(log.metadata, (std::map<std::string, std::string>{{"language", "ko"}}));

  log.increment("bonus");
  log.increment("bonus", 4);
  log.set_metric("score", -7);
  log.increment("hints_used", 5'000'000'000);
  log.set_metadata("mood", "calm");
  EXPECT_EQ(log.metrics["bonus"], 5);
  log.finish("stopped");
  // Extra keys never reach the file; counters of any size are written in plain decimal.
  EXPECT_EQ(last_row(session_file()),
            (std::vector<std::string>{GAME, "stopped", "2024-05-02T10:00:00", "2024-05-02T10:00:00",
                                      "0", "ko", "0", "0", "0", "5000000000", "0", "-7"}));
}

TEST_F(SessionLoggerTest, StartingAgainDiscardsTheOpenSession) {
  SessionLogger log = logger(logs());
  log.start();
  log.increment("correct_actions", 3);
  log.set_metadata("mood", "calm");
  now_.micros += 5'000'000;
  log.start("ko");
  EXPECT_EQ(log.started_at, now_);
  EXPECT_EQ(log.metrics["correct_actions"], 0);
  EXPECT_EQ(log.metadata.size(), 1u);
  EXPECT_FALSE(fs::exists(session_file()));
}

TEST_F(SessionLoggerTest, WritesTheLanguageAndDefaultsForMissingValues) {
  SessionLogger log = logger(logs());
  log.start();
  log.set_metadata("language", "en");
  log.finish("stopped");
  EXPECT_EQ(last_row(session_file())[5], "en");

  log.start("en");
  log.metadata.erase("language");
  log.metrics.erase("score");
  log.metrics["correct_actions"] = 4;
  log.finish("stopped");
  const std::vector<std::string> row = last_row(session_file());
  EXPECT_EQ(row[5], "ko");
  EXPECT_EQ(row[7], "4");
  EXPECT_EQ(row[11], "0");
}

// A file of the game's lines, whether its header leads it or was lost, takes the row after
// what it holds; an empty one gets the header first.
TEST_F(SessionLoggerTest, AppendsToAFileOfTheGameAndMendsOnlyAMissingLineBreak) {
  const std::string row =
      std::string(GAME) + ",stopped,2024-05-02T10:00:00,2024-05-02T10:00:01,1,ko,0,0,0,0,0,0\r\n";
  const std::string earlier =
      std::string(GAME) + ",completed,2024-05-01T09:00:00,2024-05-01T09:30:00,1800,ko,0,8,0,0,0,8";
  const struct {
    const char* name;
    std::string existing;
    std::string between;  // what comes between the file's bytes and the row
  } cases[] = {
      {"empty", "", HEADER},
      {"the header and a row", HEADER + earlier + "\r\n", ""},
      {"a row ended by a line feed alone", HEADER + earlier + "\n", ""},
      {"a row without its line break", HEADER + earlier, "\r\n"},
      {"junk after the header", HEADER + std::string("junk \x01\xff"), "\r\n"},
      {"a lone carriage return", HEADER + std::string("\r"), "\r\n"},
      {"NUL bytes after a row, as a power cut leaves them",
       HEADER + earlier + "\r\n" + std::string(512, '\0'), "\r\n"},
      {"the header lost, rows under another line", "some,other,header\r\n" + earlier + "\r\n", ""},
      {"rows alone", earlier + "\r\n" + earlier + "\r\n", ""},
      {"junk, then a row", std::string("\x7f\x02 junk\r\n") + earlier + "\r\n", ""},
      {"a large file whose head is junk and whose end is rows",
       std::string(200'000, 'x') + "\r\n" + earlier + "\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(logs());
    testing::write_file(session_file(), c.existing);
    SessionLogger log = logger(logs(), dir_ / "fallback");
    run_session(log, 1'000'000);
    EXPECT_EQ(testing::read_file(session_file()), c.existing + c.between + row);
    EXPECT_FALSE(log.foreign_file);
    EXPECT_FALSE(fs::exists(dir_ / "fallback"));
  }
}

// Someone's file at the session path (a symbolic link to their notes, a file of other lines,
// junk) is never written: the row goes to the fallback, once, and the logger says why.
TEST_F(SessionLoggerTest, AFileThatIsNotTheGamesIsNeverWrittenAndItsRowGoesToTheFallback) {
  std::string random_bytes(3000, '\0');
  unsigned seed = 7;
  for (char& c : random_bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  const fs::path notes = dir_ / "notes.txt";
  const std::string own_lines =
      std::string(HEADER) + GAME +
      ",stopped,2024-05-01T09:00:00,2024-05-01T09:00:05,5,ko,0,1,0,0,0,1\r\n";
  const struct {
    const char* name;
    std::string content;  // of the file, or of the notes the link leads to
    bool link;
  } cases[] = {
    {"another program's CSV", "some,other,header\r\nkept as it is\r\n", false},
    {"a line ended by a line feed alone", "a line ended by a line feed alone\n", false},
    {"junk without a line break", "junk \x01\xff", false},
    {"NUL bytes", std::string(4096, '\0'), false},
    {"random bytes", random_bytes, false},
    {"our header a long way into someone's file",
     std::string(100'000, 'y') + "\n" + HEADER + std::string(100'000, 'z'), false},
#if !defined(_WIN32)  // symbolic links need a privilege on Windows
    {"a symbolic link to someone's notes", "my notes\n", true},
    {"a symbolic link to a file of the game's lines", own_lines, true},
#endif
  };
  const fs::path fallback = dir_ / "fallback";
  const fs::path fallback_file = fallback / "quarlo_65_temporal_order_sessions.csv";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs());
    fs::remove_all(fallback);
    fs::create_directories(logs());
    if (c.link) {
      testing::write_file(notes, c.content);
      fs::create_symlink(notes, session_file());
    } else {
      testing::write_file(session_file(), c.content);
    }
    SessionLogger log = logger(logs(), fallback);
    run_session(log, 1'000'000);
    run_session(log, 2'000'000, "completed");
    EXPECT_EQ(testing::read_file(c.link ? notes : session_file()), c.content) << "untouched";
    const std::vector<std::string> lines = split(testing::read_file(fallback_file), "\r\n");
    ASSERT_EQ(lines.size(), 4u) << "the header, each row once, what follows the last line break";
    EXPECT_EQ(lines[0] + "\r\n", HEADER);
    EXPECT_EQ(split_fields(lines[1])[1], "stopped");
    EXPECT_EQ(split_fields(lines[2])[1], "completed");
    EXPECT_EQ(log.foreign_file, session_file());
    EXPECT_TRUE(log.unwritten_rows.empty());

    // Once the file is moved away, the rows go to the session file again.
    fs::remove(session_file());
    run_session(log, 3'000'000);
    EXPECT_EQ(split(testing::read_file(session_file()), "\r\n").size(), 3u);
    EXPECT_FALSE(log.foreign_file);
  }
}

TEST_F(SessionLoggerTest, DurationIsTruncatedTowardZero) {
  const struct {
    std::int64_t micros;
    const char* written;
  } cases[] = {{59'900'000, "59"}, {999'999, "0"}, {165'000'000, "165"}, {0, "0"}};
  SessionLogger log = logger(logs());
  for (const auto& c : cases) {
    run_session(log, c.micros);
    EXPECT_EQ(last_row(session_file())[4], c.written) << c.micros;
  }
}

// The wall clock set back or forward during a session (by hand, by a time server, by a
// daylight-saving shift) moves the written times, never the duration, which is never negative.
TEST_F(SessionLoggerTest, TheDurationComesFromTheSteadyClockWhateverTheWallClockDoes) {
  constexpr std::int64_t DAY = 86'400'000'000;
  const struct {
    const char* name;
    std::int64_t wall_change;  // during the session
    std::int64_t steady_change;
    const char* ended_at;
    const char* written;
  } cases[] = {
      {"set back 40 days", -40 * DAY, 2'000'000, "2024-03-23T10:00:00", "2"},
      {"set back 3.7 seconds", -3'700'000, 0, "2024-05-02T09:59:56", "0"},
      {"set forward an hour", 3'600 * std::int64_t{1'000'000}, 0, "2024-05-02T11:00:00", "0"},
  };
  SessionLogger log = logger(logs());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    now_ = at(2024, 5, 2, 10, 0, 0);
    log.start();
    steady_wall_ += c.wall_change;  // a jump of the wall clock alone
    now_.micros += c.wall_change;
    steady_ += c.steady_change;
    log.finish("stopped");
    const std::vector<std::string> row = last_row(session_file());
    EXPECT_EQ(row[2], "2024-05-02T10:00:00");
    EXPECT_EQ(row[3], c.ended_at);
    EXPECT_EQ(row[4], c.written);
  }
}

TEST_F(SessionLoggerTest, QuotesAGameKeyOrStatusThatNeedsIt) {
#if defined(_WIN32)
  GTEST_SKIP() << "a double quote cannot be in a Windows file name";
#endif
  SessionLogger log = logger(logs(), std::nullopt, "odd,\"key\"");
  run_session(log, 0, "stopped, \"early\"");
  const std::string content = testing::read_file(log.file_path());
  EXPECT_EQ(content.substr(std::string(HEADER).size()),
            "\"odd,\"\"key\"\"\",\"stopped, \"\"early\"\"\",2024-05-02T10:00:00,"
            "2024-05-02T10:00:00,0,ko,0,0,0,0,0,0\r\n");
}

TEST(CsvLine, QuotesOnlyFieldsThatNeedIt) {
  const struct {
    std::vector<std::string> fields;
    const char* line;
  } cases[] = {
      {{"a", "b c", ""}, "a,b c,\r\n"},           {{"x,y"}, "\"x,y\"\r\n"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"}, {{"cr\r", "lf\n"}, "\"cr\r\",\"lf\n\"\r\n"},
      {{"-12", "한글"}, "-12,한글\r\n"},          {{}, "\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_line(c.fields), c.line);
  }
}

TEST(LocalDateTime, FormatsTheWholeSecondsOfTheReading) {
  const struct {
    LocalDateTime when;
    const char* text;
  } cases[] = {
      {{0}, "1970-01-01T00:00:00"},
      {{-1}, "1969-12-31T23:59:59"},
      {{-86'400'000'000}, "1969-12-31T00:00:00"},
      {at(2024, 2, 29, 23, 59, 59, 999'999), "2024-02-29T23:59:59"},
      {at(2000, 3, 1, 0, 0, 0), "2000-03-01T00:00:00"},
      {at(1900, 3, 1, 12, 30, 5), "1900-03-01T12:30:05"},
      {at(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
      {at(2024, 5, 2, 10, 2, 10), "2024-05-02T10:02:10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_local_date_time(c.when), c.text) << c.when.micros;
  }
}

TEST(LocalDateTime, NowIsTheLocalWallClock) {
  // The system clock, as the game reads it: time() reads a coarser clock, which on Linux can
  // still show the last second for a few milliseconds after the system clock has moved on.
  const auto local_text = [] {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#if defined(_WIN32)
    ::localtime_s(&local, &now);
#else
    ::localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(text);
  };
  const std::string before = local_text();
  const std::string reading = format_local_date_time(local_now());
  const std::string after = local_text();
  EXPECT_TRUE(reading == before || reading == after) << reading;
}

TEST_F(SessionLoggerTest, FinishRecreatesADirectoryRemovedDuringTheSession) {
  SessionLogger log = logger(logs());
  log.start();
  fs::remove_all(logs());
  log.finish("stopped");
  EXPECT_EQ(testing::read_file(session_file()).substr(0, std::string(HEADER).size()), HEADER);
}

// Whether file permissions bind this process at all.
bool running_as_root() {
#if defined(_WIN32)
  // Under wine a read-only file is one without Unix write permission, which root passes.
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
#else
  return ::geteuid() == 0;
#endif
}

TEST_F(SessionLoggerTest, ARowThatNoPlaceTakesWaitsForTheNextFinish) {
  const struct {
    const char* name;
    void (*make_fault)(const fs::path& file);
    bool root_writes_it;
  } faults[] = {
    {"the file is a directory", [](const fs::path& file) { fs::create_directory(file); }, false},
#if !defined(_WIN32)  // devices, FIFOs and symbolic links as files are POSIX's
    {"the file leads to a full device",
     [](const fs::path& file) { fs::create_symlink("/dev/full", file); }, false},
    {"the file is a dangling link",
     [](const fs::path& file) { fs::create_symlink(file.parent_path() / "gone" / "x", file); },
     false},
    {"the file is a FIFO that nobody reads",
     [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, false},
#endif
    {"the file is read-only",
     [](const fs::path& file) {
       testing::write_file(file, HEADER);
       fs::permissions(file, fs::perms::owner_read);
     },
     true},
  };
  const std::string first_row = std::string(GAME) +
                                ",stopped,2024-05-02T10:00:00,2024-05-02T10:01:00,60,ko,"
                                "0,3,0,0,0,0\r\n";
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    if (fault.root_writes_it && running_as_root()) {
      continue;
    }
    fs::remove_all(logs());
    SessionLogger log = logger(logs());
    now_ = at(2024, 5, 2, 10, 0, 0);
    log.start();
    log.increment("correct_actions", 3);
    fault.make_fault(session_file());
    now_ = at(2024, 5, 2, 10, 1, 0);
    log.finish("stopped");  // the game goes on
    EXPECT_FALSE(log.active);
    EXPECT_TRUE(log.metrics.empty());
    ASSERT_EQ(log.unwritten_rows, std::vector<std::string>{first_row});
    try {
      log.write_unwritten();
      ADD_FAILURE() << "write_unwritten did not fail";
    } catch (const std::system_error& error) {
      EXPECT_NE(std::string(error.what()).find(session_file().string()), std::string::npos)
          << error.what();
    }
    ASSERT_EQ(log.unwritten_rows.size(), 1u);

    // The next session's end writes the waiting row first, with its own end time.
    fs::remove_all(session_file());
    now_ = at(2024, 5, 2, 10, 2, 0);
    log.start();
    now_ = at(2024, 5, 2, 10, 2, 30);
    log.finish("completed");
    EXPECT_TRUE(log.unwritten_rows.empty());
    EXPECT_NO_THROW(log.write_unwritten());
    EXPECT_EQ(testing::read_file(session_file()),
              std::string(HEADER) + first_row + GAME +
                  ",completed,2024-05-02T10:02:00,2024-05-02T10:02:30,30,"
                  "ko,0,0,0,0,0,0\r\n");
  }
}

TEST_F(SessionLoggerTest, ARowTheFileRefusesGoesToTheFallbackMadeOnlyThen) {
  const fs::path fallback = dir_ / "fallback" / "session_logs";
  const fs::path fallback_file = fallback / "quarlo_65_temporal_order_sessions.csv";
  SessionLogger log = logger(logs(), fallback);
  run_session(log, 0);
  EXPECT_FALSE(fs::exists(dir_ / "fallback")) << "a start or finish that did not need it";

  env_.fault = testing::FaultySessionEnv::Fault::full_disk;
  env_.faulty_dir = logs();
  run_session(log, 2'000'000, "completed");
  EXPECT_EQ(split(testing::read_file(session_file()), "\r\n").size(), 3u)
      << "the first row and nothing torn";
  EXPECT_EQ(last_row(fallback_file)[1], "completed");
  EXPECT_EQ(testing::read_file(fallback_file).substr(0, std::string(HEADER).size()), HEADER);
  EXPECT_TRUE(log.unwritten_rows.empty());
  EXPECT_EQ(log.log_dir, logs()) << "the next row tries the session file first";

  // Both places full: the rows wait, then go one write each, in order, to the session file.
  env_.faulty_dir = dir_;
  run_session(log, 3'000'000);
  run_session(log, 4'000'000);
  ASSERT_EQ(log.unwritten_rows.size(), 2u);
  env_.fault = testing::FaultySessionEnv::Fault::none;
  env_.writes = 0;
  log.write_unwritten();
  EXPECT_EQ(env_.writes, 2);
  const std::vector<std::string> lines = split(testing::read_file(session_file()), "\r\n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(split_fields(lines[2])[4], "3");
  EXPECT_EQ(split_fields(lines[3])[4], "4");
}

#if defined(_WIN32)
// Windows has no file size limit to lower: the disk seam fills up after `bytes` instead.
class FileSizeLimit {
 public:
  FileSizeLimit(testing::FaultySessionEnv& env, const fs::path& dir, std::size_t bytes)
      : env_(env) {
    env.fault = testing::FaultySessionEnv::Fault::disk_fills;
    env.faulty_dir = dir;
    env.room = bytes;
  }
  ~FileSizeLimit() { env_.fault = testing::FaultySessionEnv::Fault::none; }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  testing::FaultySessionEnv& env_;
};
#else
// Lowers the process's file size limit for its lifetime, so that writes fail part-way.
class FileSizeLimit {
 public:
  FileSizeLimit(testing::FaultySessionEnv& /*env*/, const fs::path& /*dir*/, rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = SIG_DFL;
};
#endif

TEST_F(SessionLoggerTest, AWriteThatFailsPartWayLeavesNoTornLine) {
  const struct {
    const char* name;
    std::optional<std::string> existing;
    std::size_t room;  // bytes that may still be written
  } cases[] = {
      {"new file, nothing written", std::nullopt, 0},
      {"new file, part of the header written", std::nullopt, 10},
      {"new file, part of the row written", std::nullopt, std::string(HEADER).size() + 10},
      {"existing file, part of the row written", std::string(HEADER) + "earlier row\r\n", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs());
    fs::create_directories(logs());
    if (c.existing) {
      testing::write_file(session_file(), *c.existing);
    }
    SessionLogger log = logger(logs());
    log.start();
    {
#if defined(_WIN32)
      const FileSizeLimit limit(env_, logs(), c.room);
#else
      const FileSizeLimit limit(env_, logs(), c.existing.value_or("").size() + c.room);
#endif
      log.finish("stopped");
      EXPECT_THROW(log.write_unwritten(), std::system_error);
    }
    EXPECT_EQ(log.unwritten_rows.size(), 1u);
    if (c.existing) {
      EXPECT_EQ(testing::read_file(session_file()), *c.existing);
    } else {
      EXPECT_FALSE(fs::exists(session_file()));
    }
    // Nothing else is left behind in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(logs()), fs::directory_iterator()),
              c.existing ? 1 : 0);
    log.write_unwritten();
    EXPECT_EQ(testing::read_file(session_file()),
              c.existing.value_or(HEADER) + GAME +
                  ",stopped,2024-05-02T10:00:00,2024-05-02T10:00:00,0,ko,0,0,0,0,0,0\r\n");
  }
}

TEST_F(SessionLoggerTest, ARowIsOnTheDiskBeforeItCountsAsWritten) {
  SessionLogger log = logger(logs());
  run_session(log, 0);
  EXPECT_GE(env_.flushes, 1) << "the new file, with its header and first row";
  log.start();
  env_.flushes = 0;
  now_.micros += 1'000'000;
  log.finish("stopped");
  EXPECT_EQ(env_.flushes, 1) << "one flush per row appended";

  // A disk that cannot confirm the row takes it back, so that the retry leaves one copy.
  env_.fault = testing::FaultySessionEnv::Fault::flush_fails;
  env_.faulty_dir = logs();
  const std::string before = testing::read_file(session_file());
  run_session(log, 2'000'000, "completed");
  EXPECT_EQ(testing::read_file(session_file()), before);
  ASSERT_EQ(log.unwritten_rows.size(), 1u);
  env_.fault = testing::FaultySessionEnv::Fault::none;
  log.write_unwritten();
  EXPECT_EQ(split(testing::read_file(session_file()), "\r\n").size(), 5u)
      << "the header, three rows and what follows the last line break";
}

TEST_F(SessionLoggerTest, ASideFileIsReplacedWholeAndReadBackOnlyWhenItIsOurs) {
  const fs::path fallback = dir_ / "fallback";
  SessionLogger log = logger(logs(), fallback);
  EXPECT_FALSE(log.read_side_file("progress.txt", 64)) << "nothing written yet";
  log.write_side_file("progress.txt", "level 3\n");
  EXPECT_EQ(log.read_side_file("progress.txt", 64), "level 3\n");
  log.write_side_file("progress.txt", "level 4\n");
  EXPECT_EQ(testing::read_file(logs() / "progress.txt"), "level 4\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(logs()), fs::directory_iterator()), 1)
      << "no draft left behind";
  EXPECT_FALSE(log.read_side_file("progress.txt", 7)) << "larger than allowed";

  // The session directory refuses files: the fallback takes them and gives them back.
  env_.fault = testing::FaultySessionEnv::Fault::refuse_files;
  env_.faulty_dir = dir_ / "elsewhere";
  SessionLogger refused = logger(dir_ / "elsewhere", fallback);
  refused.write_side_file("settings.txt", "on\n");
  EXPECT_EQ(testing::read_file(fallback / "settings.txt"), "on\n");
  EXPECT_EQ(refused.read_side_file("settings.txt", 64), "on\n");

  env_.faulty_dir = dir_;
  EXPECT_THROW(refused.write_side_file("settings.txt", "off\n"), std::system_error);
  EXPECT_EQ(testing::read_file(fallback / "settings.txt"), "on\n") << "the old file stays";
}

#if !defined(_WIN32)
TEST_F(SessionLoggerTest, ASideFileThatIsNotARegularFileReadsAsNone) {
  SessionLogger log = logger(logs());
  fs::create_directories(logs());
  testing::write_file(dir_ / "notes.txt", "someone's notes\n");
  fs::create_symlink(dir_ / "notes.txt", logs() / "link.txt");
  ASSERT_EQ(::mkfifo((logs() / "fifo.txt").c_str(), 0600), 0);
  fs::create_directory(logs() / "dir.txt");
  for (const char* name : {"link.txt", "fifo.txt", "dir.txt"}) {
    EXPECT_FALSE(log.read_side_file(name, 64)) << name;
  }
}
#endif

// Whatever stands at a side file's path that is no regular file, the file is read from and
// written to the next place, so that a start finds what the last run wrote.
TEST_F(SessionLoggerTest, ASideFileBehindSomethingThatIsNoFileIsKeptInTheNextPlace) {
  const fs::path fallback = dir_ / "fallback";
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool replaced;  // the write puts a file in its place
  } blockers[] = {
    {"a directory", [](const fs::path& path) { fs::create_directories(path / "inside"); }, false},
    {"an empty directory", [](const fs::path& path) { fs::create_directories(path); }, false},
#if !defined(_WIN32)
    {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
#endif
  };
  for (const auto& c : blockers) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs());
    fs::remove_all(fallback);
    fs::create_directories(logs());
    c.make(logs() / "settings.txt");
    {
      SessionLogger log = logger(logs(), fallback);
      EXPECT_FALSE(log.read_side_file("settings.txt", 64));
      log.write_side_file("settings.txt", "sound=on\n");
    }
    const fs::path kept = (c.replaced ? logs() : fallback) / "settings.txt";
    EXPECT_EQ(testing::read_file(kept), "sound=on\n");
    SessionLogger next = logger(logs(), fallback);
    EXPECT_EQ(next.read_side_file("settings.txt", 64), "sound=on\n") << "read at the next start";
    next.write_side_file("settings.txt", "sound=off\n");
    EXPECT_EQ(testing::read_file(kept), "sound=off\n");
  }
  fs::remove_all(fallback);
  fs::create_directories(fallback);
  testing::write_file(fallback / "settings.txt", "sound=off\n");
  // Found in the fallback while the first place would take it now: written where it was read.
  fs::remove_all(logs());
  fs::create_directories(logs());
  SessionLogger log = logger(logs(), fallback);
  ASSERT_EQ(log.read_side_file("settings.txt", 64), "sound=off\n");
  log.write_side_file("settings.txt", "sound=on\n");
  EXPECT_EQ(testing::read_file(fallback / "settings.txt"), "sound=on\n");
  EXPECT_FALSE(fs::exists(logs() / "settings.txt"));
}

TEST_F(SessionLoggerTest, StartFallsBackWhenTheSessionDirectoryCannotBeUsed) {
  testing::write_file(dir_ / "plain_file", "not a directory");
  const struct {
    const char* name;
    fs::path log_dir;
  } unusable[] = {
    {"a parent is a regular file", dir_ / "plain_file" / "session_logs"},
#if !defined(_WIN32)  // a directory no one may write to, even root
    {"an existing directory refuses new files", "/proc/self"},
#endif
  };
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.name);
    const fs::path fallback = dir_ / "fallback" / "session_logs";
    SessionLogger log = logger(c.log_dir, fallback);
    log.start();
    EXPECT_TRUE(log.active);
    EXPECT_EQ(log.log_dir, fallback);
    log.finish("completed");
    EXPECT_EQ(last_row(fallback / "quarlo_65_temporal_order_sessions.csv")[1], "completed");
    EXPECT_EQ(std::distance(fs::directory_iterator(fallback), fs::directory_iterator()), 1);
    fs::remove_all(dir_ / "fallback");
  }
}

TEST_F(SessionLoggerTest, WithNoUsableDirectoryASessionStillOpensAndItsRowWaits) {
  testing::write_file(dir_ / "plain_file", "not a directory");
  const fs::path bad = dir_ / "plain_file" / "session_logs";
  for (const std::optional<fs::path>& fallback :
       {std::optional<fs::path>(), std::optional<fs::path>(dir_ / "plain_file" / "other")}) {
    SessionLogger log = logger(bad, fallback);
    log.start();
    EXPECT_TRUE(log.active);
    EXPECT_EQ(log.log_dir, bad);
    log.increment("correct_actions");
    log.finish("stopped");
    ASSERT_EQ(log.unwritten_rows.size(), 1u);
    EXPECT_EQ(split_fields(log.unwritten_rows[0])[7], "1");
    try {
      log.write_unwritten();
      ADD_FAILURE() << "write_unwritten did not fail";
    } catch (const std::system_error& error) {
      EXPECT_NE(std::string(error.what()).find(bad.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(testing::read_file(dir_ / "plain_file"), "not a directory");
  }
}

#if defined(_WIN32)
TEST_F(SessionLoggerTest, TheUserSessionDirectoryIsInTheRoamingAppData) {
  const testing::EnvGuard app_data("APPDATA");
  testing::set_env("APPDATA", "C:\\Users\\a\\AppData\\Roaming");
  EXPECT_EQ(user_session_dir(env_),
            fs::path("C:\\Users\\a\\AppData\\Roaming\\ramondi\\ramondi\\session_logs"));
  testing::set_env("APPDATA", "relative");
  EXPECT_EQ(user_session_dir(env_), std::nullopt);
  testing::unset_env("APPDATA");
  EXPECT_EQ(user_session_dir(env_), std::nullopt);
}
#else
TEST_F(SessionLoggerTest, TheUserSessionDirectoryComesFromTheEnvironmentThenThePasswordDatabase) {
  const testing::EnvGuard data_home("XDG_DATA_HOME");
  const testing::EnvGuard home("HOME");
  const struct {
    const char* xdg_data_home;  // null: unset
    const char* home;
    std::optional<fs::path> password_home;
    std::optional<fs::path> expected;
  } cases[] = {
      {"/data", "/home/a", "/pw", "/data/ramondi/ramondi/session_logs"},
      {"relative", "/home/a", "/pw", "/home/a/.local/share/ramondi/ramondi/session_logs"},
      {nullptr, "/home/a", "/pw", "/home/a/.local/share/ramondi/ramondi/session_logs"},
      {nullptr, nullptr, "/pw", "/pw/.local/share/ramondi/ramondi/session_logs"},
      {"", "", "/pw", "/pw/.local/share/ramondi/ramondi/session_logs"},
      {nullptr, nullptr, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg_data_home ? c.xdg_data_home : "(unset)") + " " +
                 (c.home ? c.home : "(unset)"));
    c.xdg_data_home ? testing::set_env("XDG_DATA_HOME", c.xdg_data_home)
                    : testing::unset_env("XDG_DATA_HOME");
    c.home ? testing::set_env("HOME", c.home) : testing::unset_env("HOME");
    env_.password_dir = c.password_home;
    EXPECT_EQ(user_session_dir(env_), c.expected);
  }
  // The system's own database knows the user running the tests.
  testing::unset_env("XDG_DATA_HOME");
  testing::unset_env("HOME");
  const std::optional<fs::path> own = system_session_file_env().password_home();
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(user_session_dir(), *own / ".local/share/ramondi/ramondi/session_logs");
}
#endif

TEST_F(SessionLoggerTest, GamesFinishingAtOnceWriteWholeRowsAndOneHeader) {
  constexpr int GAMES = 4;
  constexpr int SESSIONS = 150;
  // Each game with the system's file calls only, as a real one.
  const auto play = [this](int g) {
    SessionLogger log(
        GAME, logs(), std::nullopt, [this] { return now_; }, system_session_file_env());
    for (int s = 0; s < SESSIONS; ++s) {
      log.start();
      log.set_metric("score", g * 1000 + s);
      log.finish("stopped");
    }
  };
#if defined(_WIN32)
  // No fork on Windows: the games run on threads, each with its own logger and file handles.
  std::atomic<int> failures{0};
  std::vector<std::thread> games;
  for (int g = 0; g < GAMES; ++g) {
    games.emplace_back([&, g] {
      try {
        play(g);
      } catch (...) {
        ++failures;
      }
    });
  }
  for (std::thread& game : games) {
    game.join();
  }
  EXPECT_EQ(failures, 0);
#else
  const std::vector<int> statuses = testing::run_at_once(GAMES, [&play](int g) {
    play(g);
    return 0;
  });
  EXPECT_EQ(statuses, std::vector<int>(GAMES, 0)) << "each game's exit status";
#endif

  std::vector<std::string> lines = split(testing::read_file(session_file()), "\r\n");
  ASSERT_EQ(lines.back(), "");
  lines.pop_back();
  ASSERT_EQ(lines.size(), 1u + GAMES * SESSIONS);
  EXPECT_EQ(lines[0] + "\r\n", HEADER);
  std::set<std::string> scores;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = split_fields(lines[i]);
    ASSERT_EQ(fields.size(), 12u) << lines[i];
    EXPECT_EQ(fields[0], GAME);
    scores.insert(fields[11]);
  }
  EXPECT_EQ(scores.size(), static_cast<std::size_t>(GAMES * SESSIONS));
}

}  // namespace
}  // namespace ramondi
