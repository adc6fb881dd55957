// Opening the records: a session file of 100,000 rows over 2,000 days read back, from the disk
// (the whole read as the records screen does it) and from memory (the parsing alone).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "session_log/session_records.h"

namespace ramondi {
namespace {

constexpr std::string_view GAME = "quarlo_65_temporal_order";
constexpr int ROWS = 100'000;

const std::string& session_text() {
  static const std::string text = [] {
    std::string out = csv_line({std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)});
    for (int i = 0; i < ROWS; ++i) {
      const CivilTime date = civil_day(20'000 + i / 50);
      char started[32];
      std::snprintf(started, sizeof started, "%04d-%02d-%02dT%02d:%02d:00", date.year, date.month,
                    date.day, 8 + i % 50 / 5, i % 60);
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
