#include "support/engine_fixture.h"

#include <ostream>

#include "content/levels.h"
#include "support/files.h"
#include "support/recording_voice.h"

namespace ramondi {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in its argument's
// namespace.
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}
void PrintTo(const PointerPos& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}
}  // namespace ramondi

namespace ramondi::testing {

EngineOptions test_options(const std::filesystem::path& log_dir, int width, int height,
                           std::unique_ptr<LevelContent> content, unsigned seed) {
  EngineOptions options;
  options.metrics = make_screen_metrics(width, height);
  options.content = content ? std::move(content) : std::make_unique<LevelManager>(Rng(seed));
  options.log_dir = log_dir;
  options.clock = [] { return LocalDateTime{1'700'000'000'000'000}; };
  // Each reading a second after the last: frames lie far apart, so no press comes too soon.
  options.frame_clock =
      FrameClock([now = std::uint64_t{0}]() mutable { return now += 1000; }, [](std::uint32_t) {});
  options.window_room = nullptr;
  options.copies_name = "";  // tests run side by side, each game the only copy
  options.speech = std::make_unique<RecordingSpeech>();
  options.sound = std::make_unique<RecordingSound>();
  // No test, nor the fuzzer pressing O or Y on the records, opens the machine's file manager or
  // its browser.
  options.open_url = [](const std::string&) { return true; };
  return options;
}

bool run_frame(ChoiceGame& game, bool with_drawing) {
  // Kept until the end, so the frame that ends the run is still updated and drawn.
  const bool running = game.handle_events();
  game.update();
  if (with_drawing) {
    game.draw();
  }
  return running;
}

int run_until_state_changes(ChoiceGame& game, int limit, bool with_drawing) {
  const GameState start = game.state;
  int frames = 0;
  while (game.state == start && frames < limit) {
    run_frame(game, with_drawing);
    ++frames;
  }
  // A result equal to `limit` leaves open whether the last frame changed the state; the caller has
  // to look.
  return frames;
}

std::vector<std::string> session_lines(const std::filesystem::path& file) {
  std::vector<std::string> lines = split(read_file(file), "\r\n");
  // split gives at least one piece, so back() is valid even for an empty file, which yields no
  // lines.
  if (lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

std::vector<std::string> session_lines(const ChoiceGame& game) {
  return session_lines(game.session_logger.file_path());
}

int correct_option(const ChoiceGame& game) {
  return game.level_manager->get_current_trial().correct_index;
}

}  // namespace ramondi::testing
