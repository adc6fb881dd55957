// R on the desktop answers at once while the records are read beside the frame loop: a calm line
// until the figures are there, then the records; Escape, R again and a failed read all leave the
// screen with the right figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/game.h"
#include "engine/read_aloud.h"
#include "presentation/records_view.h"
#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/events.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";
constexpr const char* READING = "기록을 읽고 있습니다.";

std::string rows(int count) {
  std::string text = session_header();
  for (int i = 0; i < count; ++i) {
    text += "quarlo_65_temporal_order,completed,2026-12-1" + std::to_string(i) +
            "T10:00:00,2026-12-1" + std::to_string(i) + "T10:05:00,300,ko,1,3,1,0,0,3\r\n";
  }
  return text;
}

// A game whose records read is held at its start until `open` is set.
struct HeldRecords {
  TempDir dir;
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  std::unique_ptr<Game> game;
  explicit HeldRecords(int sessions) {
    write_file(dir.path() / SESSIONS, rows(sessions));
    EngineOptions options = test_options(dir.path());
    options.records_wait = std::chrono::milliseconds(0);
    game = std::make_unique<Game>(std::move(options));
    game->records.loader().gate = [opened = opened] { opened.wait(); };
  }
  // A read still held would keep the game's end waiting for it.
  ~HeldRecords() {
    try {
      open.set_value();
    } catch (const std::future_error&) {  // opened already
    }
  }
  void press(SDL_Keycode key) {
    push_key(key);
    run_frame(*game);
  }
  // Frames, as the loop runs them, until the read has ended.
  void frames_until_read() {
    for (int frame = 0; frame < 6000 && game->records.loader().reading(); ++frame) {
      run_frame(*game);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool says(const std::string& line) const {
    const ScreenWords words = screen_words(*game);
    return std::find(words.lines.begin(), words.lines.end(), line) != words.lines.end();
  }
};

TEST(RecordsReading, TheReadingLineShowsUntilTheFiguresThenTheRecords) {
  HeldRecords held(2);
  held.press(SDLK_r);
  ASSERT_EQ(held.game->state, GameState::RECORDS);
  EXPECT_TRUE(held.says(READING));
  EXPECT_FALSE(held.game->waits_for_input()) << "the loop keeps running to show the figures";
  run_frame(*held.game);
  EXPECT_TRUE(held.says(READING)) << "still held";
  held.open.set_value();
  held.frames_until_read();
  ASSERT_FALSE(held.game->records.loader().reading());
  EXPECT_EQ(held.game->state, GameState::RECORDS);
  EXPECT_EQ(held.game->records.sessions().totals.sessions, 2);
  EXPECT_FALSE(held.says(READING));
  const RecordsView view =
      make_records_view(held.game->records.sessions(), held.game->language_manager);
  EXPECT_TRUE(held.says(view.totals)) << "the figures are read aloud once they are there";
}

TEST(RecordsReading, EscapeWhileReadingGoesBackAndTheNextOpeningReadsAgain) {
  HeldRecords held(1);
  held.press(SDLK_r);
  held.press(SDLK_ESCAPE);
  EXPECT_EQ(held.game->state, GameState::MENU);
  held.open.set_value();
  for (int frame = 0; frame < 50; ++frame) {
    run_frame(*held.game);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(held.game->state, GameState::MENU) << "the figures arriving open nothing";
  write_file(held.dir.path() / SESSIONS, rows(3));
  held.press(SDLK_r);
  held.frames_until_read();
  EXPECT_EQ(held.game->state, GameState::RECORDS);
  EXPECT_EQ(held.game->records.sessions().totals.sessions, 3)
      << "the file as it is now, not as it was";
}

TEST(RecordsReading, ReopenedWhileAReadRunsShowsOnlyTheNewRead) {
  HeldRecords held(1);
  held.press(SDLK_r);  // held
  held.press(SDLK_ESCAPE);
  write_file(held.dir.path() / SESSIONS, rows(4));
  held.game->records.loader().gate = nullptr;
  held.press(SDLK_r);
  held.frames_until_read();
  EXPECT_EQ(held.game->records.sessions().totals.sessions, 4);
  held.open.set_value();  // the first read ends after the second
  for (int frame = 0; frame < 50; ++frame) {
    run_frame(*held.game);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(held.game->records.sessions().totals.sessions, 4);
  EXPECT_EQ(held.game->state, GameState::RECORDS);
}

TEST(RecordsReading, AReadThatFailsShowsTheUnreadableLine) {
  HeldRecords held(2);
  held.game->records.loader().gate = [] { throw std::runtime_error("no disk"); };
  held.press(SDLK_r);
  held.frames_until_read();
  const RecordsView view =
      make_records_view(held.game->records.sessions(), held.game->language_manager);
  EXPECT_EQ(view.notice, held.game->language_manager.get_text("records_unreadable"));
  EXPECT_TRUE(held.says(view.notice));
}

}  // namespace
}  // namespace ramondi::testing
