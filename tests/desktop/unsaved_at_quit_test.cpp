// Rows that no place takes when the player closes the window: the window stays with a calm
// screen, Space tries them again, Escape or the close button lets them go.
#include "engine/unsaved_at_quit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/game.h"
#include "presentation/unsaved_quit_screen.h"
#include "support/engine_fixture.h"
#include "support/events.h"
#include "support/fake_content.h"
#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/recording_voice.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

// Checks the quit screen against a real Game whose session file cannot be written. The fixture
// finishes a session on a disk that reports itself full, so each test starts with one row still
// held in the session logger. The tests then build UnsavedAtQuit over that game, feed it key and
// window events, and read the result from its outcome, the logger's rows, the recorded speech or
// the drawn pixels. Changing env.fault in mid-test decides whether the next try succeeds.
class UnsavedAtQuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options = test_options(dir.path() / "session_logs", 1440, 900);
    options.session_file_env = &env;
    game = std::make_unique<Game>(std::move(options));
    // Set only after the Game is built, so its construction does not meet the full disk.
    env.fault = FaultySessionEnv::Fault::full_disk;
    env.faulty_dir = dir.path();
    game->_start_new_game();
    game->_finish_session("stopped");
    // A fatal check: without the held row the test body would have nothing to try again, so it
    // does not run.
    ASSERT_EQ(game->session_logger.unwritten_rows.size(), 1u);
  }
  void TearDown() override { drain_events(); }
  fs::path session_file() const {
    return dir.path() / "session_logs" / "quarlo_65_temporal_order_sessions.csv";
  }

  // Declared before game so that they outlive it: members are destroyed in reverse order, and game
  // was given a pointer to env and a path inside dir.
  TempDir dir;
  FaultySessionEnv env;
  std::unique_ptr<Game> game;
};

TEST_F(UnsavedAtQuitTest, SpaceTriesTheRowsAgainUntilTheyAreKept) {
  UnsavedAtQuit screen(*game, "first failure");
  EXPECT_EQ(screen.handle(key_event(SDLK_SPACE)), std::nullopt) << "the disk is still full";
  EXPECT_TRUE(screen.retry_failed());
  // The failed try replaces the "first failure" passed to the constructor.
  EXPECT_NE(screen.failure().find(session_file().string()), std::string::npos)
      << "the failure names the file: " << screen.failure();
  EXPECT_EQ(screen.handle(key_event(SDLK_a)), std::nullopt) << "another key does nothing";
  env.fault = FaultySessionEnv::Fault::none;
  EXPECT_EQ(screen.handle(key_event(SDLK_SPACE)), UnsavedAtQuit::Outcome::kept);
  EXPECT_TRUE(game->session_logger.unwritten_rows.empty());
  // Two lines after two failed tries and a good one: no try left a second copy of the row.
  EXPECT_EQ(session_lines(session_file()).size(), 2u) << "the header and the row";
}

TEST_F(UnsavedAtQuitTest, EscapeOrTheWindowsCloseButtonLetsTheRowsGo) {
  // Both passes share one game, so the row must outlast the first screen for the second to find
  // it.
  for (const SDL_Event& event : {key_event(SDLK_ESCAPE), bare_event(SDL_QUIT)}) {
    UnsavedAtQuit screen(*game, "failure");
    EXPECT_EQ(screen.handle(event), UnsavedAtQuit::Outcome::let_go);
    EXPECT_EQ(game->session_logger.unwritten_rows.size(), 1u) << "nothing tried";
  }
}

TEST_F(UnsavedAtQuitTest, WithReadAloudOnTheScreenIsSaidAndSoIsAFailedTry) {
  auto& speech = dynamic_cast<RecordingSpeech&>(*game->speech);
  UnsavedAtQuit silent(*game, "failure");
  silent.read_aloud();
  EXPECT_TRUE(speech.said.empty()) << "read-aloud is off";

  game->settings_panel.choices.flip(Setting::read_aloud);
  UnsavedAtQuit screen(*game, "failure");
  screen.read_aloud();
  EXPECT_EQ(speech.said,
            (std::vector<std::string>{std::string(STOPPED), "기록을 아직 저장하지 못했습니다.",
                                      "스페이스: 다시 해 보기 · ESC: 그냥 끝내기"}));
  // Emptied so that the index below counts from the failed try alone.
  speech.said.clear();
  screen.handle(key_event(SDLK_SPACE));
  ASSERT_GE(speech.said.size(), 2u);
  EXPECT_EQ(speech.said[1], "다시 해 보았지만 아직 저장하지 못했습니다.");
}

// The title, the whole place (a long path wrapped at its folders) and the keys stand on the
// play area, none past its edges.
TEST_F(UnsavedAtQuitTest, TheScreenShowsTheWholePlaceOfTheFile) {
  const std::string long_place =
      "/home/someone/a/rather/long/folder/name/of/the/user/.local/share/ramondi/ramondi/"
      "session_logs/quarlo_65_temporal_order_sessions.csv";
  const UIRenderer& ui = *game->ui_renderer;
  const int room = game->metrics.SCREEN_WIDTH - 2 * UNSAVED_QUIT_LAYOUT.side_room;
  const UnsavedQuitView view = make_unsaved_quit_view(game->language_manager, long_place, true);
  EXPECT_EQ(view.title, "기록을 아직 저장하지 못했습니다.");
  EXPECT_EQ(view.keys, "스페이스: 다시 해 보기 · ESC: 그냥 끝내기");
  const std::vector<std::string> lines = wrap_at_separators(view.place, ui.font_small, room);
  ASSERT_GE(lines.size(), 2u) << "too long for one line";
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(ui.font_small.text_width(line), room) << line;
    joined += line;
  }
  // The lines are joined with nothing between them, so wrapping must keep each separator and add
  // no characters.
  EXPECT_EQ(joined, view.place) << "every byte of the place, in order";
  for (const std::string& text : {view.title, view.note, view.keys}) {
    EXPECT_LE(ui.font_large.text_width(text), game->metrics.SCREEN_WIDTH) << text;
  }

  UnsavedAtQuit screen(*game, "failure");
  screen.draw();
  ASSERT_TRUE(game->screen);
  // The corner pixel stands for the background, so nothing may be drawn there.
  const Color background = pixel(game->screen, 0, 0);
  const int height = game->metrics.SCREEN_HEIGHT;
  const int width = game->metrics.SCREEN_WIDTH;
  // A full-width band 60 pixels high, centred three tenths down: at a height of 900 it covers rows
  // 240 to 299.
  EXPECT_TRUE(has_ink(game->screen, Rect{0, height * 3 / 10 - 30, width, 60}, background))
      << "the title";
  // Measured from the bottom edge instead: at a height of 900 it covers rows 790 to 849.
  EXPECT_TRUE(has_ink(game->screen, Rect{0, height - 110, width, 60}, background)) << "the keys";
}

}  // namespace
}  // namespace ramondi::testing
