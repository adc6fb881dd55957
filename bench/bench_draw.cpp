// Frame costs at 1440 × 900 with the offscreen video driver: the engine's draw() in every state
// (screen 0 to 6: menu, study, question, feedback, level summary, game summary, guide),
// and the bare frame (fill the surface and present it) for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/levels.h"
#include "engine/game.h"
#include "engine/main.h"

namespace ramondi {
namespace {

enum class Screen { menu, study, question, feedback, level_summary, game_summary, guide };

std::unique_ptr<Game> make_game() {
  EngineOptions options;
  options.metrics = make_screen_metrics(1440, 900);
  options.content = std::make_unique<LevelManager>(Rng(1));
  options.log_dir = std::filesystem::temp_directory_path() / "ramondi-bench-logs";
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

void BM_Draw(benchmark::State& state) {
  auto game = make_game();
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
