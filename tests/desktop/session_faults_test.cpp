// The session file under file-system faults, played through the engine: what a fault does to
// the game (it keeps running or its loop ends) and that no finished session that could still be
// written is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/at_once.h"
#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/env_guard.h"
#include "support/fake_content.h"
#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

const CsvRecord HEADER(std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS));
constexpr const char* FILE_NAME = "quarlo_65_temporal_order_sessions.csv";

// The records of a session file, which must be well-formed CSV.
std::vector<CsvRecord> records(const fs::path& path) {
  const auto parsed = read_csv(read_file(path));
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

// The ways a session closes during the frame loop.
enum class Close { escape, quit, last_answer };

// What keeps the session file from taking a row when the session closes.
enum class Fault { directory_in_place, fifo_in_place, full_disk, read_only };

// A user data directory under the test's own, and the session file where the program's own
// places put it: under the resource base, else the user's.
class FallbackTest : public SessionFaultTest {
 protected:
  FallbackTest() { setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1); }

  fs::path fallback_file() const {
    return dir.path() / "data" / "ramondi" / "ramondi" / "session_logs" / FILE_NAME;
  }
  fs::path base_file() const { return base.dir() / "session_logs" / FILE_NAME; }
  void make_own_game(std::unique_ptr<LevelContent> content = short_game()) {
    EngineOptions options = test_options(logs(), 1100, 740, std::move(content));
    options.log_dir.reset();
    options.session_file_env = &env;
    game = std::make_unique<Game>(std::move(options));
  }
  // Closes the session after start_and_answer as `close` says; gives the loop's verdict.
  bool close_session(Close close) {
    if (close == Close::escape) {
      push_key(SDLK_ESCAPE);
    } else if (close == Close::quit) {
      push_quit();
    } else {
      while (game->state == GameState::FEEDBACK) {
        run_frame(*game, false);
      }
      push_key(SDLK_SPACE);  // the second and last question
      run_frame(*game, false);
      while (game->state == GameState::FEEDBACK) {
        run_frame(*game, false);
      }
      return true;
    }
    return run_frame(*game, false);
  }
  // Whether the bottom line of the drawn screen holds anything but its background.
  bool bottom_line_drawn() {
    game->redraw_needed = true;
    game->draw();
    const Rect strip{0, game->metrics.SCREEN_HEIGHT - 60, game->metrics.SCREEN_WIDTH, 50};
    return has_ink(game->screen, strip, pixel(game->screen, 0, game->metrics.SCREEN_HEIGHT - 1));
  }

  const EnvGuard data_home{"XDG_DATA_HOME"};
  const TempResourceBase base;
  FaultySessionEnv env;
};

TEST_F(FallbackTest, ARowTheSessionFileRefusesGoesToTheUserDirectoryMadeOnlyThen) {
  for (const Fault fault :
       {Fault::directory_in_place, Fault::fifo_in_place, Fault::full_disk, Fault::read_only}) {
    for (const Close close : {Close::escape, Close::quit, Close::last_answer}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + " " +
                   std::to_string(static_cast<int>(close)));
      fs::remove_all(base.dir() / "session_logs");
      fs::remove_all(dir.path() / "data");
      env.fault = FaultySessionEnv::Fault::none;
      make_own_game();
      start_and_answer();
      leave();
      ASSERT_EQ(records(base_file()).size(), 2u);
      EXPECT_FALSE(fs::exists(dir.path() / "data")) << "nothing asked for the user directory";

      start_and_answer();
      if (fault == Fault::directory_in_place) {
        fs::remove(base_file());
        fs::create_directory(base_file());
      } else if (fault == Fault::fifo_in_place) {
        fs::remove(base_file());
        ASSERT_EQ(::mkfifo(base_file().c_str(), 0644), 0);
      } else {
        env.fault = fault == Fault::full_disk ? FaultySessionEnv::Fault::full_disk
                                              : FaultySessionEnv::Fault::refuse_files;
        env.faulty_dir = base.dir();
      }
      EXPECT_EQ(close_session(close), close != Close::quit);
      EXPECT_EQ(game->state, close == Close::escape        ? GameState::MENU
                             : close == Close::last_answer ? GameState::GAME_COMPLETE
                                                           : GameState::FEEDBACK);
      EXPECT_FALSE(game->session_active);
      EXPECT_TRUE(game->session_logger.unwritten_rows.empty());
      const std::vector<CsvRecord> rows = records(fallback_file());
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[0], HEADER);
      EXPECT_EQ(rows[1][1], close == Close::last_answer ? "completed" : "stopped");
      EXPECT_EQ(rows[1][7], close == Close::last_answer ? "2" : "1");  // correct_actions
      if (fault == Fault::full_disk || fault == Fault::read_only) {
        EXPECT_EQ(records(base_file()).size(), 2u) << "the first session's row, untouched";
      }
      drain_events();
    }
  }
}

// Someone's file at the session path is never written: the row goes to the user directory,
// and the menu says why until a row goes to the session file again.
TEST_F(FallbackTest, AFileThatIsNotTheGamesKeepsItsBytesAndTheMenuSaysWhereTheRowWent) {
  const fs::path notes = dir.path() / "notes.txt";
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a symbolic link to someone's notes" : "a file of other lines");
    fs::remove_all(base.dir() / "session_logs");
    fs::remove_all(dir.path() / "data");
    fs::create_directories(base.dir() / "session_logs");
    write_file(notes, "my notes\n");
    if (link) {
      fs::create_symlink(notes, base_file());
    } else {
      fs::copy_file(notes, base_file());
    }
    make_own_game();
    EXPECT_FALSE(bottom_line_drawn());
    start_and_answer();
    leave();
    EXPECT_EQ(read_file(notes), "my notes\n");
    EXPECT_EQ(read_file(base_file()), "my notes\n");
    const std::vector<CsvRecord> rows = records(fallback_file());
    ASSERT_EQ(rows.size(), 2u) << "the header and the row, once";
    EXPECT_EQ(rows[1][1], "stopped");
    EXPECT_EQ(game->session_logger.foreign_file, base_file());
    EXPECT_TRUE(bottom_line_drawn()) << "the menu says why";
    game->_open_records();
    EXPECT_EQ(game->records.sessions().totals.sessions, 1);
    push_key(SDLK_ESCAPE);
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::MENU);

    fs::remove(base_file());
    start_and_answer();
    leave();
    EXPECT_EQ(records(base_file()).size(), 2u);
    EXPECT_EQ(records(fallback_file()).size(), 2u);
    EXPECT_FALSE(bottom_line_drawn());
    drain_events();
  }
}

// A session file that is there but takes no rows sends the row to the user directory, and the
// menu says so, as for a file that is not the game's, until a row goes to its place again.
TEST_F(FallbackTest, ARowSentElsewhereByAReadOnlyFileADirectoryOrAFifoIsToldOnTheMenu) {
  for (const Fault fault : {Fault::read_only, Fault::directory_in_place, Fault::fifo_in_place}) {
    SCOPED_TRACE(static_cast<int>(fault));
    fs::remove_all(base.dir() / "session_logs");
    fs::remove_all(dir.path() / "data");
    fs::create_directories(base.dir() / "session_logs");
    env.fault = FaultySessionEnv::Fault::none;
    if (fault == Fault::read_only) {
      write_file(base_file(), "");
      env.fault = FaultySessionEnv::Fault::refuse_files;  // as a file without write permission
      env.faulty_dir = base_file();
    } else if (fault == Fault::directory_in_place) {
      fs::create_directory(base_file());
    } else {
      ASSERT_EQ(::mkfifo(base_file().c_str(), 0644), 0);
    }
    make_own_game();
    EXPECT_FALSE(bottom_line_drawn());
    start_and_answer();
    leave();
    ASSERT_EQ(records(fallback_file()).size(), 2u) << "the header and the row";
    EXPECT_EQ(game->session_logger.refused_file, base_file());
    EXPECT_FALSE(game->session_logger.foreign_file);
    EXPECT_TRUE(game->session_logger.unwritten_rows.empty());
    EXPECT_TRUE(bottom_line_drawn()) << "the menu says where the row went";

    env.fault = FaultySessionEnv::Fault::none;
    fs::remove_all(base_file());
    start_and_answer();
    leave();
    EXPECT_EQ(records(base_file()).size(), 2u);
    EXPECT_FALSE(game->session_logger.refused_file);
    EXPECT_FALSE(bottom_line_drawn());
    drain_events();
  }
}

TEST_F(SessionFaultTest, ADirectoryPathThroughAFileSendsTheRowsToTheFallback) {
  const EnvGuard data_home("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
  const TempResourceBase base;
  write_file(base.dir() / "session_logs", "a file where the directory should be");

  make_game(std::nullopt);  // the program's own places: under the resource base, else the user's
  start_and_answer();
  leave();

  const fs::path fallback = dir.path() / "data" / "ramondi" / "ramondi" / "session_logs";
  const std::vector<CsvRecord> rows = records(fallback / FILE_NAME);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], HEADER);
  EXPECT_EQ(rows[1][1], "stopped");
  EXPECT_EQ(read_file(base.dir() / "session_logs"), "a file where the directory should be");
}

// After the last answer of the last level with no place for the row: the summary shows, with
// one calm line that the record is not saved yet, and the row is written at the next close. The
// answers' rows, refused from the first answer on, are said to wait on every summary, and go
// with that row.
TEST_F(FallbackTest, WhenNoPlaceTakesTheRowTheGameGoesOnAndSaysSoUntilItIsSaved) {
  make_own_game(nullptr);                          // the game's own twenty levels
  env.fault = FaultySessionEnv::Fault::full_disk;  // everywhere
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  for (int frame = 0; frame < 20'000 && game->state != GameState::GAME_COMPLETE; ++frame) {
    if (game->state == GameState::LEVEL_COMPLETE) {
      EXPECT_TRUE(bottom_line_drawn()) << "the answers' rows wait unsaved";
      push_key(SDLK_SPACE);
    } else if (game->state == GameState::PLAYING &&
               (game->level_study_active() || game->study_phase)) {
      push_key(SDLK_SPACE);
    } else if (game->state == GameState::PLAYING) {
      const Rect right = game->option_rects[static_cast<std::size_t>(correct_option(*game))];
      push_click(right.centerx(), right.centery());
    }
    run_frame(*game, false);
  }
  ASSERT_EQ(game->state, GameState::GAME_COMPLETE);
  EXPECT_EQ(game->total_trials, 80);
  ASSERT_EQ(game->session_logger.unwritten_rows.size(), 1u);
  EXPECT_FALSE(fs::exists(base_file()));
  EXPECT_TRUE(bottom_line_drawn()) << "the summary says the record is unsaved";

  push_key(SDLK_SPACE);
  run_frame(*game);
  ASSERT_EQ(game->state, GameState::MENU);
  EXPECT_TRUE(bottom_line_drawn()) << "and so does the menu";
  // In the plain text colour: the palette's greens say that all went well.
  const Rect strip{0, game->metrics.SCREEN_HEIGHT - 60, game->metrics.SCREEN_WIDTH, 50};
  EXPECT_TRUE(has_color(game->screen, strip, COLORS.BLACK));
  EXPECT_FALSE(has_color(game->screen, strip, COLORS.HEADER));
  EXPECT_FALSE(has_color(game->screen, strip, COLORS.SUCCESS));

  env.fault = FaultySessionEnv::Fault::none;
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  ASSERT_EQ(game->state, GameState::PLAYING);
  leave();
  EXPECT_FALSE(bottom_line_drawn());
  const std::vector<CsvRecord> rows = records(base_file());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][1], "completed");
  EXPECT_EQ(rows[1][7], "80");
  EXPECT_EQ(rows[2][1], "stopped");
  EXPECT_EQ(rows[2][7], "0");
  EXPECT_TRUE(game->answer_log.unwritten_rows.empty());
  EXPECT_EQ(records(base.dir() / "session_logs" / "quarlo_65_temporal_order_answers.csv").size(),
            81u)
      << "the header and every answer";
}

// Without HOME the user directory is the password database's; without that either, the game
// still plays and its row waits.
TEST_F(FallbackTest, WithoutAHomeTheUserDirectoryComesFromThePasswordDatabase) {
  const EnvGuard home("HOME");
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  write_file(base.dir() / "session_logs", "a file where the directory should be");
  for (const bool in_database : {true, false}) {
    SCOPED_TRACE(in_database ? "in the database" : "no home at all");
    env.password_dir = in_database ? std::optional(dir.path() / "pw") : std::nullopt;
    make_own_game();
    start_and_answer();
    leave();
    const fs::path file =
        dir.path() / "pw" / ".local/share/ramondi/ramondi/session_logs" / FILE_NAME;
    if (in_database) {
      ASSERT_EQ(records(file).size(), 2u);
      EXPECT_TRUE(game->session_logger.unwritten_rows.empty());
    } else {
      EXPECT_EQ(game->session_logger.unwritten_rows.size(), 1u);
      EXPECT_TRUE(bottom_line_drawn());
    }
  }
}

TEST_F(SessionFaultTest, ARowAfterALastLineWithoutItsLineBreakStartsALineOfItsOwn) {
  make_game(logs());
  fs::create_directories(logs());
  const std::string earlier = session_header() + "earlier,row";
  write_file(session_file(), earlier);
  start_and_answer();
  leave();
  const std::vector<CsvRecord> rows = records(session_file());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], (CsvRecord{"earlier", "row"}));
  EXPECT_EQ(rows[2][1], "stopped");
  EXPECT_EQ(read_file(session_file()).substr(0, earlier.size()), earlier);
}

TEST_F(SessionFaultTest, AWindowWithoutASurfaceSkipsItsFramesAndGivesUpOnlyAfterSeveralSeconds) {
  auto missing = std::make_shared<int>(0);  // frames still to go without a surface
  EngineOptions options = test_options(logs(), 1100, 740, short_game());
  options.window_surface = [missing](SDL_Window* window) {
    return *missing > 0 ? (--*missing, nullptr) : SDL_GetWindowSurface(window);
  };
  game = std::make_unique<Game>(std::move(options));
  run_frame(*game);

  // A short loss: the input still counts, and the picture comes back with the surface.
  *missing = 2 * (SURFACE_WAIT_FRAMES - 1);  // each frame asks twice, for input and drawing
  push_key(SDLK_SPACE);
  for (int frame = 0; frame < SURFACE_WAIT_FRAMES - 1; ++frame) {
    ASSERT_NO_THROW(run_frame(*game));
  }
  EXPECT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(game->screen, nullptr);
  run_frame(*game);
  ASSERT_NE(game->screen, nullptr);
  EXPECT_TRUE(has_ink(game->screen, {0, 0, 1100, 740}, COLORS.BACKGROUND)) << "drawn again";

  // A hidden window may go without one for as long as it stays hidden.
  SDL_HideWindow(game->window.get());
  *missing = 4 * SURFACE_WAIT_FRAMES;
  for (int frame = 0; frame < 2 * SURFACE_WAIT_FRAMES; ++frame) {
    ASSERT_NO_THROW(run_frame(*game));
  }
  SDL_ShowWindow(game->window.get());

  // A shown window that stays without one for several seconds ends the loop.
  *missing = 1'000'000;
  int frames = 0;
  EXPECT_THROW(
      while (frames < 10 * SURFACE_WAIT_FRAMES) {
        ++frames;
        run_frame(*game);
      },
      std::runtime_error);
  EXPECT_EQ(frames, SURFACE_WAIT_FRAMES);
  EXPECT_TRUE(game->session_active) << "the entry point's clean-up closes it";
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
       [](const fs::path&, const fs::path& file) { write_file(file, ""); }, 2},
      {"the header lost between the sessions",
       [](const fs::path&, const fs::path& file) {
         write_file(file, read_file(file).substr(session_header().size()));
       },
       2},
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
    const bool headed = std::string_view(c.name) != "the header lost between the sessions";
    if (headed) {
      EXPECT_EQ(rows[0], HEADER);
    }
    game->_open_records();
    EXPECT_EQ(game->records.sessions().totals.sessions,
              static_cast<std::int64_t>(rows.size()) - headed)
        << "the records screen shows every row";
    EXPECT_EQ(game->records.sessions().skipped_rows, 0);
    EXPECT_EQ(rows.back().size(), 12u);
    EXPECT_EQ(rows.back()[1], "stopped");
  }
}

// A program killed in the middle of a session (SIGKILL, a crash) leaves its journal; the next
// start turns it into the session's "stopped" row with the answers given, once.
TEST_F(SessionFaultTest, ASessionWhoseProgramIsKilledBecomesItsRowAtTheNextStart) {
  const std::vector<int> statuses = run_at_once(1, [this](int) {
    make_game(logs());
    start_and_answer();  // one right answer
    while (game->state == GameState::FEEDBACK) {
      run_frame(*game, false);
    }
    push_key(SDLK_SPACE);  // the second question, right too
    run_frame(*game, false);
    ::raise(SIGKILL);
    return 0;
  });
  EXPECT_EQ(statuses, std::vector<int>{-1}) << "killed";
  EXPECT_FALSE(fs::exists(session_file()));
  ASSERT_EQ(journals_in(logs()).size(), 1u);

  make_game(logs());
  std::vector<CsvRecord> rows = records(session_file());
  ASSERT_EQ(rows.size(), 2u) << "the header and the row, as soon as the game shows";
  EXPECT_EQ(rows[1][1], "stopped");
  EXPECT_EQ(rows[1][7], "2");  // correct_actions
  EXPECT_EQ(rows[1][8], "0");
  EXPECT_EQ(rows[1][11], "2");
  EXPECT_TRUE(journals_in(logs()).empty());
  game.reset();
  make_game(logs());
  EXPECT_EQ(records(session_file()).size(), 2u) << "never a second row";
}

// The journal is written when a session starts and at each answer, never for frames between.
TEST_F(SessionFaultTest, TheJournalIsWrittenAtEachAnswerAndNeverPerFrame) {
  FaultySessionEnv env;
  EngineOptions options = test_options(logs(), 1100, 740, short_game());
  options.session_file_env = &env;
  game = std::make_unique<Game>(std::move(options));
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  ASSERT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(env.flushes, 1) << "the journal of the start";
  for (int frame = 0; frame < 100; ++frame) {
    run_frame(*game);
  }
  EXPECT_EQ(env.flushes, 1) << "frames without answers write nothing";
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  ASSERT_EQ(game->state, GameState::FEEDBACK);
  // The answer's row, then the journal.
  EXPECT_EQ(env.flushes, 3) << "one journal and one answer row per answer";
  push_key(SDLK_ESCAPE);
  run_frame(*game, false);
  for (int frame = 0; frame < 100; ++frame) {
    run_frame(*game);
  }
  const int after_first = env.flushes;
  game->_start_new_game();
  game->_advance_study();
  game->_handle_choice(0);
  EXPECT_EQ(env.flushes, after_first + 3) << "the journal of the start, the row, the journal";
}

// Two games in two processes, each closing many sessions into the same file at the same time.
TEST_F(SessionFaultTest, TwoGamesAppendingAtOnceWriteWholeRowsAndOneHeader) {
  constexpr int GAMES = 2;
  constexpr int SESSIONS = 400;
  const std::vector<int> statuses = run_at_once(GAMES, [this](int g) {
    // Each game's clock starts in its own year and steps a second per session.
    const std::int64_t year_one = std::int64_t{31'536'000'000'000};
    auto now = std::make_shared<std::int64_t>(1'700'000'000'000'000 + g * year_one);
    EngineOptions options = test_options(logs(), 1100, 740, short_game());
    options.clock = [now] { return LocalDateTime{*now += 1'000'000}; };
    Game player(std::move(options));
    int status = 0;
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
    return status;
  });
  EXPECT_EQ(statuses, std::vector<int>(GAMES, 0)) << "each game's exit status";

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
