// Frame costs with the offscreen video driver, against the bare frame (fill the surface and
// present it) at 1440 × 900:
// - BM_Draw: a whole frame drawn again in every state (screen 0 to 6: menu, study, question,
//   feedback, level summary, game summary, guide), as at a state's first frame or a window event;
// - BM_Change: a frame in which what a state shows changes (the focus moves to another option,
//   the feedback line comes or goes, the guide scrolls a line);
// - the same on a 1366 × 768 laptop, whose 1306 × 740 play area is scaled down into a
//   1366 × 705 window (Laptop), and in full screen on 1920 × 1080, scaled up (FullScreen);
// - the scaling alone: down so, and up from 1440 × 900 to full screen on 1920 × 1080.
// Everything runs on one thread: `taskset -c N` keeps the figures from wandering between cores.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/levels.h"
#include "engine/game.h"
#include "engine/main.h"
#include "presentation/frame_fit.h"

namespace ramondi {
namespace {

enum class Screen { menu, study, question, feedback, level_summary, game_summary, guide };

enum class Window { play_area, laptop, full_screen };

// A window of the play area's size, or one fitted to `room`, the frame scaled into it; with
// `surface`, the window shows that surface instead of its own.
std::unique_ptr<Game> make_game(int width = 1440, int height = 900,
                                std::optional<Rect> room = std::nullopt,
                                SDL_Surface* surface = nullptr) {
  EngineOptions options;
  options.metrics = make_screen_metrics(width, height);
  options.content = std::make_unique<LevelManager>(Rng(1));
  options.log_dir = std::filesystem::temp_directory_path() / "ramondi-bench-logs";
  options.window_room = [room](SDL_Window*) { return room; };
  if (surface != nullptr) {
    options.window_surface = [surface](SDL_Window*) { return surface; };
  }
  return std::make_unique<Game>(std::move(options));
}

void finish_feedback(Game& game) {
  while (game.state == GameState::FEEDBACK) {
    game.engine_update();
  }
}

void enter(Game& game, Screen screen) {
  switch (screen) {
    case Screen::menu:
      return;
    case Screen::guide:
      game.state = GameState::LICENSE;
      return;
    case Screen::study:
      game._start_new_game();
      return;
    case Screen::question:
      game._start_new_game();
      game._advance_study();
      return;
    case Screen::feedback:
      enter(game, Screen::question);
      game._handle_choice(0);
      return;
    case Screen::level_summary:
      enter(game, Screen::question);
      for (int trial = 0; trial < TRIALS_PER_LEVEL; ++trial) {
        game._handle_choice(0);
        finish_feedback(game);
      }
      return;
    case Screen::game_summary:
      enter(game, Screen::level_summary);
      game.state = GameState::GAME_COMPLETE;
      game.total_score = 61;
      game.total_trials = 80;
      return;
  }
}

void draw_changed_frames(benchmark::State& state, std::unique_ptr<Game> game) {
  enter(*game, static_cast<Screen>(state.range(0)));
  const int timer = game->feedback_timer;
  game->draw();  // the first frame renders its lines; later frames reuse them
  for (auto _ : state) {
    game->feedback_timer = timer;  // the feedback line stays up for the whole run
    game->redraw_needed = true;    // a full frame, as after a change
    game->draw();
  }
  game->_finish_session("stopped");
}

std::unique_ptr<Game> make_game(Window window) {
  switch (window) {
    case Window::laptop:
      return make_game(1306, 740, Rect{0, 0, 1366, 705});
    case Window::full_screen: {
      // The offscreen driver's display is 1024 × 768: a 1920 × 1080 one is a surface of that size.
      static const SurfacePtr display(
          SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888));
      auto game = make_game(1440, 900, std::nullopt, display.get());
      SDL_SetWindowFullscreen(game->window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
      game->draw();
      return game;
    }
    case Window::play_area:
      break;
  }
  return make_game();
}

// The changes of a state's own (0: the focus moves between two options; 1: the feedback line
// comes and goes; 2: the guide scrolls a line and back), one each frame.
void draw_state_changes(benchmark::State& state, std::unique_ptr<Game> game) {
  const int change = static_cast<int>(state.range(0));
  enter(*game, change == 0 ? Screen::question : change == 1 ? Screen::feedback : Screen::guide);
  const int timer = game->feedback_timer;
  game->draw();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    switch (change) {
      case 0:
        game->keyboard_focus_index = flip ? 1 : 0;
        break;
      case 1:
        game->feedback_timer = flip ? 0 : timer;
        break;
      default:
        game->license_scroll_offset = flip ? 1 : 0;
        break;
    }
    game->draw();
  }
  game->_finish_session("stopped");
}

void BM_Draw(benchmark::State& state) {
  draw_changed_frames(state, make_game());
}

void BM_DrawLaptop(benchmark::State& state) {
  draw_changed_frames(state, make_game(Window::laptop));
}

void BM_DrawFullScreen(benchmark::State& state) {
  draw_changed_frames(state, make_game(Window::full_screen));
}

void BM_Change(benchmark::State& state) {
  draw_state_changes(state, make_game());
}

void BM_ChangeLaptop(benchmark::State& state) {
  draw_state_changes(state, make_game(Window::laptop));
}

void BM_ChangeFullScreen(benchmark::State& state) {
  draw_state_changes(state, make_game(Window::full_screen));
}

// The scaling alone: 0, down into the laptop's window; 1, up into full screen on 1920 × 1080.
void BM_Scale(benchmark::State& state) {
  const bool up = state.range(0) == 1;
  const int play_w = up ? 1440 : 1306, play_h = up ? 900 : 740;
  const int window_w = up ? 1920 : 1366, window_h = up ? 1080 : 705;
  SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, play_w, play_h, 32, SDL_PIXELFORMAT_RGB888));
  SurfacePtr window(
      SDL_CreateRGBSurfaceWithFormat(0, window_w, window_h, 32, SDL_PIXELFORMAT_RGB888));
  SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, 248, 251, 248));
  const FramePlacement placement = place_frame(play_w, play_h, window_w, window_h, up);
  for (auto _ : state) {
    present_frame(frame.get(), window.get(), placement, COLORS.BACKGROUND);
    benchmark::ClobberMemory();
  }
}

// A question frame that shows what the window already shows.
void BM_StillQuestion(benchmark::State& state) {
  auto game = make_game();
  enter(*game, Screen::question);
  game->draw();
  for (auto _ : state) {
    game->draw();
  }
  game->_finish_session("stopped");
}

// A summary's first frame, veil and all, where BM_Draw copies the kept picture: its lines change
// at every frame (summary 0: the level summary; 1: the game summary), in a window of the play
// area (window 0), on the laptop (1) or in full screen (2).
void BM_FirstSummary(benchmark::State& state) {
  auto game = make_game(static_cast<Window>(state.range(1)));
  enter(*game, state.range(0) == 0 ? Screen::level_summary : Screen::game_summary);
  game->draw();
  int score = 0;
  for (auto _ : state) {
    score = (score + 1) % 80;
    game->summary_lines = {std::to_string(score)};
    game->total_score = score;
    game->redraw_needed = true;  // a whole frame, as at the summary's first
    game->draw();
  }
  game->_finish_session("stopped");
}

void BM_BareFrame(benchmark::State& state) {
  auto game = make_game();
  for (auto _ : state) {
    SDL_FillRect(game->screen, nullptr, SDL_MapRGB(game->screen->format, 248, 251, 248));
    SDL_UpdateWindowSurface(game->window.get());
  }
}

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillQuestion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->ArgName("screen")->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLaptop)->ArgName("screen")->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFullScreen)->ArgName("screen")->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstSummary)
    ->ArgNames({"summary", "window"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Change)->ArgName("change")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeLaptop)->ArgName("change")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeFullScreen)->ArgName("change")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scale)->ArgName("up")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ramondi

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ramondi::shutdown_sdl();
  return 0;
}
