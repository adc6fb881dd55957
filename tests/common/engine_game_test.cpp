#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "content/levels.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

// The desktop window keeps its picture while a frame's drawing would not change it; that kept
// picture must be the one a full redraw gives now.
void expect_shown_picture_is_current(ChoiceGame& game, int sequence) {
  if constexpr (!IS_WEB_PLATFORM) {
    const SurfacePtr shown(SDL_DuplicateSurface(game.screen));
    ASSERT_TRUE(shown);
    game.redraw_needed = true;
    game.draw();
    if (!same_pixels(shown.get(), game.screen)) {
      const auto at = first_difference(shown.get(), game.screen);
      FAIL() << "sequence " << sequence << ", state " << static_cast<int>(game.state)
             << ": the kept picture differs from a redraw at (" << (at ? at->first : -1) << ", "
             << (at ? at->second : -1) << ")";
    }
  }
}

enum class Hand { keyboard, mouse, touch };
void PrintTo(Hand hand, std::ostream* out) {
  static const char* const names[] = {"keyboard", "mouse", "touch"};
  *out << names[static_cast<int>(hand)];
}

class WholeGameTest : public ::testing::TestWithParam<Hand> {
 protected:
  void TearDown() override { drain_events(); }

  // Runs one frame and notes the state when it changed.
  void frame() {
    run_frame(*game, with_drawing);
    if (game->state != states.back()) {
      states.push_back(game->state);
    }
  }
  void press_anywhere(Hand hand) {
    if (hand == Hand::keyboard) {
      push_key(SDLK_SPACE);
    } else if (hand == Hand::mouse) {
      push_click(10, 10);
    } else {
      push_finger(0.01f, 0.01f);
    }
  }
  void answer(Hand hand, int option) {
    const Rect rect = game->option_rects.at(static_cast<std::size_t>(option));
    if (hand == Hand::keyboard) {
      while (game->keyboard_focus_index != option) {
        push_key(game->keyboard_focus_index < option ? SDLK_DOWN : SDLK_UP);
        frame();
      }
      push_key(SDLK_RETURN);
    } else if (hand == Hand::mouse) {
      push_click(rect.centerx(), rect.centery());
    } else {
      push_finger(static_cast<float>(rect.centerx()) / static_cast<float>(game->screen->w),
                  static_cast<float>(rect.centery()) / static_cast<float>(game->screen->h));
    }
    frame();
  }

  TempDir dir;
  std::unique_ptr<Game> game;
  std::vector<GameState> states{GameState::MENU};
  bool with_drawing = false;
};

TEST_P(WholeGameTest, TwentyLevelsWriteOneCompletedRow) {
  const Hand hand = GetParam();
  game = std::make_unique<Game>(test_options(dir.path(), 1440, 900, nullptr, 7));
  with_drawing = hand == Hand::mouse;  // one run draws every frame too
  press_anywhere(hand);
  frame();
  int expected_score = 0;
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    ASSERT_TRUE(game->level_study_active()) << "level " << level + 1;
    EXPECT_EQ(game->level_manager->get_level_info().level, level + 1);
    press_anywhere(hand);
    frame();
    for (int trial = 0; trial < TRIALS_PER_LEVEL; ++trial) {
      ASSERT_EQ(game->state, GameState::PLAYING);
      const int right = correct_option(*game);
      const bool answer_right = (level + trial) % 5 != 0;
      answer(hand, answer_right ? right : (right + 1) % OPTION_COUNT);
      expected_score += answer_right ? 1 : 0;
      ASSERT_EQ(game->state, GameState::FEEDBACK);
      while (game->state == GameState::FEEDBACK) {
        frame();
      }
    }
    if (level + 1 < TOTAL_LEVELS) {
      ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
      press_anywhere(hand);
      frame();
    }
  }
  ASSERT_EQ(game->state, GameState::GAME_COMPLETE);
  EXPECT_EQ(game->total_trials, 80);
  EXPECT_EQ(game->total_score, expected_score);
  press_anywhere(hand);
  frame();
  EXPECT_EQ(game->state, GameState::MENU);

  std::vector<GameState> expected{GameState::MENU};
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    expected.push_back(GameState::PLAYING);
    for (int trial = 0; trial < TRIALS_PER_LEVEL; ++trial) {
      expected.push_back(GameState::FEEDBACK);
      expected.push_back(GameState::PLAYING);
    }
    expected.back() =
        level + 1 < TOTAL_LEVELS ? GameState::LEVEL_COMPLETE : GameState::GAME_COMPLETE;
  }
  expected.push_back(GameState::MENU);
  EXPECT_EQ(states, expected);

  const std::vector<std::string> lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
            "correct_actions,wrong_actions,hints_used,restarts,score");
  const std::vector<std::string> row = split_fields(lines[1]);
  ASSERT_EQ(row.size(), 12u);
  EXPECT_EQ(row[0], "quarlo_65_temporal_order");
  EXPECT_EQ(row[1], "completed");
  EXPECT_EQ(row[5], "ko");
  EXPECT_EQ(std::stoi(row[7]) + std::stoi(row[8]), 80);
  EXPECT_EQ(std::stoi(row[7]), expected_score);
  EXPECT_EQ(std::stoi(row[11]), expected_score);
}

std::string hand_name(const ::testing::TestParamInfo<Hand>& info) {
  return ::testing::PrintToString(info.param);
}

INSTANTIATE_TEST_SUITE_P(Hands, WholeGameTest,
                         ::testing::Values(Hand::keyboard, Hand::mouse, Hand::touch), hand_name);

// Random input never breaks the engine's invariants, every session that opens is closed by
// exactly one row, and a picture the desktop window keeps is the one it would draw.
TEST(RandomInputTest, InvariantsHoldAndEverySessionGetsOneRow) {
  TempDir dir;
  // A quit ends the program's loop: the game after it is a new one, writing to the same file.
  std::unique_ptr<Game> current;
  CountingContent* counting = nullptr;
  int sessions_opened = 0;
  auto new_game = [&](unsigned seed) {
    if (counting) {
      sessions_opened += counting->games_started;
    }
    current.reset();
    auto content = std::make_unique<CountingContent>(std::make_unique<LevelManager>(Rng(seed)));
    counting = content.get();
    current = std::make_unique<Game>(test_options(dir.path(), 1100, 740, std::move(content)));
  };
  new_game(3);
  std::mt19937 random(12345);
  const SDL_Keycode keys[] = {SDLK_i,  SDLK_ESCAPE,   SDLK_LEFT,  SDLK_RIGHT,
                              SDLK_UP, SDLK_DOWN,     SDLK_SPACE, SDLK_RETURN,
                              SDLK_a,  SDLK_KP_ENTER, SDLK_c,     SDLK_PAGEDOWN};
  int quits = 0;
  auto check = [&](int sequence) {
    const Game& game = *current;
    ASSERT_GE(game.study_index, 0) << sequence;
    ASSERT_LE(game.study_index, static_cast<int>(game.study_screens.size())) << sequence;
    ASSERT_TRUE(game.feedback_timer == 0 || game.state == GameState::FEEDBACK) << sequence;
    ASSERT_TRUE(game.state != GameState::FEEDBACK || game.pending_advance) << sequence;
    ASSERT_LE(game.total_score, game.total_trials) << sequence;
    ASSERT_EQ(game.session_active, game.session_logger.active) << sequence;
    if (game.state == GameState::MENU || game.state == GameState::LICENSE) {
      ASSERT_FALSE(game.session_active) << sequence;
    }
    ASSERT_GE(game.license_scroll_offset, 0);
  };
  for (int sequence = 0; sequence < 4000; ++sequence) {
    const int events = std::uniform_int_distribution<int>(1, 8)(random);
    for (int e = 0; e < events; ++e) {
      switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
        case 1:
        case 2:
        case 3:
          push_key(keys[std::uniform_int_distribution<int>(0, std::size(keys) - 1)(random)],
                   std::uniform_int_distribution<int>(0, 5)(random) == 0);
          break;
        case 4:
        case 5:
          push_click(std::uniform_int_distribution<int>(-50, 1500)(random),
                     std::uniform_int_distribution<int>(-50, 950)(random),
                     static_cast<Uint8>(std::uniform_int_distribution<int>(1, 3)(random)));
          break;
        case 6:
          push_finger(std::uniform_real_distribution<float>(-0.2f, 1.2f)(random),
                      std::uniform_real_distribution<float>(-0.2f, 1.2f)(random));
          break;
        case 7:
          push_wheel(std::uniform_int_distribution<int>(-5, 5)(random));
          break;
        case 8:
          if (std::uniform_int_distribution<int>(0, 20)(random) == 0) {
            push_quit();
            ++quits;
          }
          break;
        default:
          break;
      }
    }
    const int frames = std::uniform_int_distribution<int>(1, 80)(random);
    // Two sequences in a hundred are drawn, in pairs, so that the second starts from a kept
    // picture.
    const bool drawn = sequence % 100 < 2;
    for (int f = 0; f < frames; ++f) {
      const bool running = run_frame(*current, drawn);
      ASSERT_NO_FATAL_FAILURE(check(sequence));
      if (drawn) {
        ASSERT_NO_FATAL_FAILURE(expect_shown_picture_is_current(*current, sequence));
      }
      if (!running) {
        ASSERT_FALSE(current->session_active) << "a quit closes the session";
        drain_events();
        new_game(static_cast<unsigned>(sequence));
        break;
      }
    }
  }
  current->_finish_session("stopped");
  sessions_opened += counting->games_started;
  const std::vector<std::string> lines = session_lines(*current);
  ASSERT_GT(sessions_opened, 10);
  ASSERT_GT(quits, 0);
  EXPECT_EQ(static_cast<int>(lines.size()), sessions_opened + 1);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(split_fields(lines[i]).size(), 12u) << lines[i];
  }
}

}  // namespace
}  // namespace ramondi::testing
