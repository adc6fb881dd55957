// Opening the records: a session file of 100,000 rows over 2,000 days read back, from the disk
// (the whole read as the records screen does it) and from memory (the parsing alone); with its
// answers file of 1,000,000 rows (ten a session, 120 MB, so read from its end) what R costs
// before the screen shows, and the first frame of the records screen drawn after it; and the
// engine's own frame that handles R, against the frame budget, with the time until the records
// it reads beside the loop are on the screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/levels.h"
#include "engine/game.h"
#include "presentation/records_view.h"
#include "session_log/answer_records.h"
#include "session_log/session_records.h"

namespace ramondi {
namespace {

constexpr std::string_view GAME = "quarlo_65_temporal_order";
constexpr int ROWS = 100'000;
constexpr int ANSWERS_PER_SESSION = 10;

// The start of session `i`, as its row and its answers name it.
std::string started_at(int i) {
  const CivilTime date = civil_day(20'000 + i / 50);
  char started[32];
  std::snprintf(started, sizeof started, "%04d-%02d-%02dT%02d:%02d:00", date.year, date.month,
                date.day, 8 + i % 50 / 5, i % 60);
  return started;
}

const std::string& session_text() {
  static const std::string text = [] {
    std::string out = csv_line({std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)});
    for (int i = 0; i < ROWS; ++i) {
      const std::string started = started_at(i);
      out += csv_line({std::string(GAME), i % 3 == 0 ? "stopped" : "completed", started, started,
                       std::to_string(120 + i % 900), "ko", "2", std::to_string(i % 9),
                       std::to_string(i % 4), "0", "0", std::to_string(i % 9)});
    }
    return out;
  }();
  return text;
}

const std::filesystem::path& session_file() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "ramondi-bench-records.csv";
    std::ofstream(file, std::ios::binary) << session_text();
    return file;
  }();
  return path;
}

const std::filesystem::path& answers_file() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "ramondi-bench-answers.csv";
    std::ofstream out(file, std::ios::binary);
    out << csv_line({std::begin(ANSWER_COLUMNS), std::end(ANSWER_COLUMNS)});
    for (int i = 0; i < ROWS; ++i) {
      const std::string started = started_at(i);
      for (int a = 0; a < ANSWERS_PER_SESSION; ++a) {
        const int level = 1 + a / 4;
        std::string answered = started;
        answered.replace(17, 2, a < 10 ? "0" + std::to_string(a) : std::to_string(a));
        out << csv_line({std::string(GAME), std::to_string(1'000'000 + i), started, answered,
                         std::to_string(level), std::to_string(a % 4 + 1),
                         std::string(ANSWER_KINDS[static_cast<std::size_t>((i + a) % 5)]), "5",
                         a % 5 < 2 ? "" : "3", std::to_string(1 + a % 4), "2",
                         a % 4 == 1 ? "1" : "0", std::to_string(2'000 + (i * 7 + a) % 9'000)});
      }
    }
    return file;
  }();
  return path;
}

// The day after the last session's, as a clock would give it.
std::int64_t bench_today() {
  return 20'000 + (ROWS - 1) / 50;
}

// What R does before the screen shows: both files read, the view of the first page made.
RecordsView open_records(const LanguageManager& lang, SessionRecords& records,
                         AnswerRecords& answers) {
  records = read_session_records({session_file()}, GAME);
  answers = read_answer_records({answers_file()}, GAME, {.today = bench_today()});
  return make_records_view(records, lang, 0, 4, &answers);
}

void BM_OpenRecordsWithAnswersFromDisk(benchmark::State& state) {
  const LanguageManager lang;
  SessionRecords records;
  AnswerRecords answers;
  session_file();  // written before the clock runs
  answers_file();
  for (auto _ : state) {
    RecordsView view = open_records(lang, records, answers);
    benchmark::DoNotOptimize(view);
  }
  state.counters["answers_read"] = static_cast<double>(answers.figures.answers);
  state.counters["partial"] = answers.figures.partial ? 1 : 0;
}
BENCHMARK(BM_OpenRecordsWithAnswersFromDisk)->Unit(benchmark::kMillisecond);

// The frame the records screen first shows, drawn whole as after R (the files already read).
void BM_RecordsFirstFrame(benchmark::State& state) {
  EngineOptions options;
  options.metrics = make_screen_metrics(1440, 900);
  options.content = std::make_unique<LevelManager>(Rng(1));
  options.log_dir = std::filesystem::temp_directory_path() / "ramondi-bench-logs";
  options.window_room = nullptr;
  Game game(std::move(options));
  RecordsRead read;
  open_records(game.language_manager, read.records, read.answers);
  game.records.show(std::move(read));
  game.state = GameState::RECORDS;
  if (state.range(0) == 1) {
    game.records.key(SDLK_TAB, nullptr);  // the chart's panel turned to the answers' tables
  }
  for (auto _ : state) {
    game.redraw_needed = true;
    game.engine_draw();
  }
}
BENCHMARK(BM_RecordsFirstFrame)
    ->ArgName("by_kind")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond);

// The files where a game's logger finds them: its session file and its answers file.
const std::filesystem::path& log_dir() {
  static const std::filesystem::path dir = [] {
    const auto path = std::filesystem::temp_directory_path() / "ramondi-bench-records-logs";
    std::filesystem::create_directories(path);
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(session_file(), path / (std::string(GAME) + "_sessions.csv"), copy);
    std::filesystem::copy_file(answers_file(), path / (std::string(GAME) + "_answers.csv"), copy);
    return path;
  }();
  return dir;
}

// R pressed on the start screen, the frame that handles it timed (events, update, drawing) as
// the iteration's time, then frames until the records are on the screen.
void BM_FrameAfterR(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  EngineOptions options;
  options.metrics = make_screen_metrics(1440, 900);
  options.content = std::make_unique<LevelManager>(Rng(1));
  options.log_dir = log_dir();
  options.window_room = nullptr;
  Game game(std::move(options));
  const auto frame = [&game] {
    game.handle_events();
    game.engine_update();
    game.engine_draw();
  };
  double slowest_first_ms = 0;
  double shown_ms = 0;
  double slowest_shown_ms = 0;
  for (auto _ : state) {
    game.state = GameState::MENU;
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.sym = SDLK_r;
    SDL_PushEvent(&press);
    const Clock::time_point pressed = Clock::now();
    frame();
    const double first = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    state.SetIterationTime(first / 1000);
    while (game.records.loader().reading()) {
      frame();
    }
    const double shown = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    slowest_first_ms = std::max(slowest_first_ms, first);
    shown_ms += shown;
    slowest_shown_ms = std::max(slowest_shown_ms, shown);
  }
  const double budget_ms = 1000.0 / FPS;
  state.counters["budget_ms"] = budget_ms;
  state.counters["slowest_first_ms"] = slowest_first_ms;
  state.counters["within_budget"] = slowest_first_ms <= budget_ms ? 1 : 0;
  state.counters["shown_ms"] = shown_ms / static_cast<double>(state.iterations());
  state.counters["slowest_shown_ms"] = slowest_shown_ms;
  state.counters["sessions"] = static_cast<double>(game.records.sessions().totals.sessions);
  state.counters["answers_read"] = static_cast<double>(game.records.answers().figures.answers);
}
BENCHMARK(BM_FrameAfterR)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenRecordsFromDisk(benchmark::State& state) {
  const std::filesystem::path& file = session_file();
  for (auto _ : state) {
    SessionRecords records = read_session_records({file}, GAME);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(session_text().size()));
}
BENCHMARK(BM_OpenRecordsFromDisk)->Unit(benchmark::kMillisecond);

void BM_SummarizeRecordsInMemory(benchmark::State& state) {
  const std::string& text = session_text();
  for (auto _ : state) {
    SessionRecords records = summarize_session_text(text, GAME);
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SummarizeRecordsInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ramondi
