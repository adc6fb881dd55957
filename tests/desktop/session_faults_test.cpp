// The session file under file-system faults, played through the engine: what a fault does to
// the game (it keeps running or its loop ends) and that no finished session that could still be
// written is lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/env_guard.h"
#include "support/fake_content.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

const CsvRecord HEADER(std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS));
constexpr const char* FILE_NAME = "quarlo_65_temporal_order_sessions.csv";

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a session file, which must be well-formed CSV.
std::vector<CsvRecord> records(const fs::path& path) {
  const auto parsed = read_csv(read(path));
  EXPECT_TRUE(parsed.has_value()) << path << " is not well-formed CSV";
  return parsed.value_or(std::vector<CsvRecord>{});
}

// One level of two trials, no study screen, the right answer at 0: a session is a few frames.
std::unique_ptr<LevelContent> short_game() {
  return std::make_unique<FakeContent>(
      std::vector<FakeLevel>{{{}, {make_trial("first", 4, 0), make_trial("second", 4, 0)}}}, 1);
}

class SessionFaultTest : public ::testing::Test {
 protected:
  void TearDown() override { drain_events(); }

  fs::path logs() const { return dir.path() / "session_logs"; }
  fs::path session_file() const { return logs() / FILE_NAME; }
  void make_game(std::optional<fs::path> log_dir) {
    EngineOptions options = test_options(logs(), 1100, 740, short_game());
    options.log_dir = std::move(log_dir);
    game = std::make_unique<Game>(std::move(options));
  }

  // From the menu to the first question, and one right answer given.
  void start_and_answer() {
    push_key(SDLK_SPACE);
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::PLAYING);
    push_key(SDLK_SPACE);
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::FEEDBACK);
  }
  // Escape from the feedback: the session closes as "stopped".
  void leave() {
    push_key(SDLK_ESCAPE);
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::MENU);
  }

  TempDir dir;
  std::unique_ptr<Game> game;
};

// The ways a session closes during the frame loop; each one's failure leaves the frame.
enum class Close { escape, quit, last_answer };

TEST_F(SessionFaultTest, AFullDeviceKeepsTheSessionOpenUntilTheFileTakesItsRow) {
  for (const Close close : {Close::escape, Close::quit, Close::last_answer}) {
    SCOPED_TRACE(static_cast<int>(close));
    fs::remove_all(logs());
    make_game(logs());
    start_and_answer();
    fs::create_symlink("/dev/full", session_file());

    if (close == Close::escape) {
      push_key(SDLK_ESCAPE);
    } else if (close == Close::quit) {
      push_quit();
    } else {
      for (int frame = 0; frame < FEEDBACK_DURATION - 1; ++frame) {
        run_frame(*game, false);
      }
      push_key(SDLK_SPACE);  // the second and last question
      run_frame(*game, false);
      for (int frame = 0; frame < FEEDBACK_DURATION - 2; ++frame) {
        run_frame(*game, false);
      }
      ASSERT_EQ(game->state, GameState::FEEDBACK);
    }
    // The failure leaves the frame, which ends the program's loop.
    EXPECT_THROW(run_frame(*game, false), std::filesystem::filesystem_error);
    EXPECT_TRUE(game->session_active);
    EXPECT_TRUE(game->session_logger.active);
    drain_events();

    // The device is replaced by a file that already holds an earlier session; the clean-up's
    // close appends this session's row to it, once.
    fs::remove(session_file());
    const std::string earlier = csv_line(HEADER) + "earlier row\r\n";
    std::ofstream(session_file(), std::ios::binary) << earlier;
    game->_finish_session("stopped");
    EXPECT_FALSE(game->session_active);
    game->_finish_session("stopped");

    const std::vector<CsvRecord> rows = records(session_file());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(read(session_file()).substr(0, earlier.size()), earlier);
    ASSERT_EQ(rows[2].size(), 12u);
    EXPECT_EQ(rows[2][1], "stopped");
    EXPECT_EQ(rows[2][7], close == Close::last_answer ? "2" : "1");  // correct_actions
  }
}

TEST_F(SessionFaultTest, ADirectoryPathThroughAFileSendsTheRowsToTheFallback) {
  const test::EnvGuard data_home("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
  const test::TempResourceBase base;
  std::ofstream(base.dir() / "session_logs") << "a file where the directory should be";

  make_game(std::nullopt);  // the program's own places: under the resource base, else the user's
  start_and_answer();
  leave();

  const fs::path fallback = dir.path() / "data" / "ramondi" / "ramondi" / "session_logs";
  const std::vector<CsvRecord> rows = records(fallback / FILE_NAME);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], HEADER);
  EXPECT_EQ(rows[1][1], "stopped");
  EXPECT_EQ(read(base.dir() / "session_logs"), "a file where the directory should be");
}

TEST_F(SessionFaultTest, WithoutAFallbackAStartThatCannotMakeTheDirectoryStaysOnTheMenu) {
  std::ofstream(dir.path() / "plain_file") << "not a directory";
  const fs::path unusable = dir.path() / "plain_file" / "session_logs";
  for (const bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "Space" : "a click");
    make_game(unusable);
    auto& content = dynamic_cast<FakeContent&>(*game->level_manager);
    by_key ? push_key(SDLK_SPACE) : push_click(20, 20);
    EXPECT_THROW(run_frame(*game, false), std::filesystem::filesystem_error);
    EXPECT_EQ(game->state, GameState::MENU);
    EXPECT_FALSE(game->session_active);
    EXPECT_FALSE(game->session_logger.active);
    EXPECT_EQ(content.starts, 0) << "the level must not start";
    drain_events();
    // The clean-up finds nothing to close.
    EXPECT_NO_THROW(game->_finish_session("stopped"));
  }
}

TEST_F(SessionFaultTest, ChangesBetweenAndDuringSessionsLoseNoRow) {
  const struct {
    const char* name;
    void (*change)(const fs::path& logs, const fs::path& file);
    std::size_t records_after;  // once the second session is closed
  } cases[] = {
      {"the directory removed during the session",
       [](const fs::path& logs, const fs::path&) { fs::remove_all(logs); }, 2},
      {"the file deleted between the sessions",
       [](const fs::path&, const fs::path& file) { fs::remove(file); }, 2},
      {"the file emptied between the sessions",
       [](const fs::path&, const fs::path& file) { std::ofstream(file, std::ios::trunc); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs());
    make_game(logs());
    start_and_answer();
    leave();
    ASSERT_EQ(records(session_file()).size(), 2u);

    start_and_answer();
    c.change(logs(), session_file());
    leave();
    const std::vector<CsvRecord> rows = records(session_file());
    ASSERT_EQ(rows.size(), c.records_after);
    if (c.records_after == 2) {
      EXPECT_EQ(rows[0], HEADER);
    }
    EXPECT_EQ(rows.back().size(), 12u);
    EXPECT_EQ(rows.back()[1], "stopped");
  }
}

// Two games in two processes, each closing many sessions into the same file at the same time.
TEST_F(SessionFaultTest, TwoGamesAppendingAtOnceWriteWholeRowsAndOneHeader) {
  constexpr int GAMES = 2;
  constexpr int SESSIONS = 400;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int g = 0; g < GAMES; ++g) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char go = 0;
      int status = ::read(gate[0], &go, 1) == 0 ? 0 : 2;  // the gate opens when it closes
      try {
        // Each game's clock starts in its own year and steps a second per session.
        const std::int64_t year_one = std::int64_t{31'536'000'000'000};
        auto now = std::make_shared<std::int64_t>(1'700'000'000'000'000 + g * year_one);
        EngineOptions options = test_options(logs(), 1100, 740, short_game());
        options.clock = [now] { return LocalDateTime{*now += 1'000'000}; };
        Game player(std::move(options));
        for (int s = 0; s < SESSIONS; ++s) {
          push_key(SDLK_SPACE);
          push_key(SDLK_SPACE);
          run_frame(player, false);
          if (s % 2 == 0) {
            push_key(SDLK_ESCAPE);
            run_frame(player, false);
          } else {
            while (player.state != GameState::GAME_COMPLETE) {
              push_key(SDLK_SPACE);
              run_frame(player, false);
            }
            push_key(SDLK_SPACE);
            run_frame(player, false);
          }
          if (player.state != GameState::MENU || player.session_active) {
            status = 3;
          }
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  const std::vector<CsvRecord> rows = records(session_file());
  ASSERT_EQ(rows.size(), 1u + GAMES * SESSIONS);
  EXPECT_EQ(rows[0], HEADER);
  // Each game's rows, told apart by the year, come in the order its sessions closed.
  std::vector<std::vector<std::string>> starts(GAMES);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const CsvRecord& row = rows[i];
    ASSERT_EQ(row.size(), 12u) << i;
    EXPECT_NE(row, HEADER);
    const int g = row[2].substr(0, 4) == "2023" ? 0 : 1;
    const bool completed = starts[g].size() % 2 == 1;
    EXPECT_EQ(row[1], completed ? "completed" : "stopped") << i;
    EXPECT_EQ(row[7], completed ? "2" : "1") << i;
    if (!starts[g].empty()) {
      EXPECT_LT(starts[g].back(), row[2]) << i;
    }
    starts[g].push_back(row[2]);
  }
  EXPECT_EQ(starts[0].size(), static_cast<std::size_t>(SESSIONS));
  EXPECT_EQ(starts[1].size(), static_cast<std::size_t>(SESSIONS));
}

}  // namespace
}  // namespace ramondi::testing
