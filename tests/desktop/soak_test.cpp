// A long run: 200 whole games played in one process through synthetic events, as a player who
// plays game after game without closing the window. Under the sanitizer build this must end
// without a report or a leak. The memory in use must stay flat after the first game, by which
// the caches of fonts and rendered lines have filled: resident memory, or under the sanitizer,
// whose quarantine holds freed blocks, the bytes its allocator counts in use.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "content/levels.h"
#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

constexpr int GAMES = 200;
constexpr long GROWTH_LIMIT_KB = 8 * 1024;

// The process's resident memory (VmRSS) in kB.
long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// AddressSanitizer keeps freed blocks in a quarantine of up to 256 MB, which resident memory
// counts; its own count of the bytes in use is what must stay flat there.
constexpr const char* MEASURE = "bytes in use";
long measured_kb() {
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
}
#else
constexpr const char* MEASURE = "resident memory";
long measured_kb() {
  return resident_kb();
}
#endif

enum class Drawing { every_frame, every_tenth, none };

class Player {
 public:
  Player(Game& game, Drawing drawing) : game_(game), drawing_(drawing) {}

  // One frame, drawn as the game's plan says.
  void frame() {
    run_frame(game_, drawing_ == Drawing::every_frame ||
                         (drawing_ == Drawing::every_tenth && frames_ % 10 == 0));
    ++frames_;
  }
  // A press anywhere, by the key, the mouse or a finger in turn.
  void press(int turn) {
    if (turn % 3 == 0) {
      push_key(SDLK_SPACE);
    } else if (turn % 3 == 1) {
      push_click(12, 12);
    } else {
      push_finger(0.02f, 0.02f);
    }
    frame();
  }
  // Answers the current question, right or not, with the keyboard or a click on the option.
  void answer(int option, bool by_keyboard) {
    if (by_keyboard) {
      while (game_.keyboard_focus_index != option) {
        push_key(game_.keyboard_focus_index < option ? SDLK_DOWN : SDLK_UP);
        frame();
      }
      push_key(SDLK_RETURN);
    } else {
      const Rect rect = game_.option_rects.at(static_cast<std::size_t>(option));
      push_click(rect.centerx(), rect.centery());
    }
    frame();
  }

 private:
  Game& game_;
  Drawing drawing_;
  long frames_ = 0;
};

// From the menu to the game summary and back to the menu.
void play_whole_game(Game& game, int number, Drawing drawing) {
  Player player(game, drawing);
  player.press(number);
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    ASSERT_EQ(game.state, GameState::PLAYING) << "game " << number << ", level " << level;
    while (game.level_study_active()) {
      player.press(number + level);
    }
    for (int trial = 0; trial < TRIALS_PER_LEVEL; ++trial) {
      ASSERT_EQ(game.state, GameState::PLAYING);
      const int right = correct_option(game);
      const bool wrong = (number + level + trial) % 7 == 0;
      player.answer(wrong ? (right + 1) % OPTION_COUNT : right, (level + trial) % 2 == 0);
      ASSERT_EQ(game.state, GameState::FEEDBACK);
      while (game.state == GameState::FEEDBACK) {
        player.frame();
      }
    }
    player.press(number + level);  // the level summary, or the game summary
  }
  ASSERT_EQ(game.state, GameState::MENU) << "game " << number;
  ASSERT_FALSE(game.session_active);
}

TEST(SoakTest, TwoHundredWholeGamesInOneRunKeepMemoryFlat) {
  TempDir dir;
  Game game(test_options(dir.path(), 1100, 740, nullptr, 2024));
  long after_first = 0;
  for (int number = 1; number <= GAMES; ++number) {
    // Drawing takes nearly all of a game's time: the first and the last games draw every tenth
    // frame, every tenth game draws every frame, the others draw nothing.
    const Drawing drawing = number == 1 || number == GAMES ? Drawing::every_tenth
                            : number % 10 == 0             ? Drawing::every_frame
                                                           : Drawing::none;
    ASSERT_NO_FATAL_FAILURE(play_whole_game(game, number, drawing));
    if (number == 1) {
      after_first = measured_kb();
      std::printf("after game 1: resident memory %ld kB\n", resident_kb());
    }
  }
  const long after_last = measured_kb();
  std::printf("after game %d: resident memory %ld kB\n", GAMES, resident_kb());
  std::printf("%s after game 1: %ld kB, after game %d: %ld kB, growth %ld kB\n", MEASURE,
              after_first, GAMES, after_last, after_last - after_first);
  EXPECT_GT(after_first, 0);
  EXPECT_LT(after_last - after_first, GROWTH_LIMIT_KB);

  const auto rows = read_csv(read_file(game.session_logger.file_path()));
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u + GAMES);
  for (std::size_t i = 1; i < rows->size(); ++i) {
    ASSERT_EQ((*rows)[i].size(), 12u);
    EXPECT_EQ((*rows)[i][1], "completed");
    EXPECT_EQ(std::stoi((*rows)[i][7]) + std::stoi((*rows)[i][8]), TOTAL_LEVELS * TRIALS_PER_LEVEL);
  }
}

}  // namespace
}  // namespace ramondi::testing
