// The file that keeps the level a player continues from: what reads as a level, what reads as
// none, and that writers and refusing places never leave a wrong or torn level behind.
#include "player_data/progress_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi {
namespace {

namespace fs = std::filesystem;

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* FILE_NAME = "quarlo_65_temporal_order_progress.txt";
constexpr int LEVELS = 20;

TEST(ProgressFile, OnlyAWholeFileOfThisGameNamingALevelGivesOne) {
  const struct {
    const char* name;
    std::string text;
    std::optional<int> level;
  } cases[] = {
      {"level 2", "quarlo_65_temporal_order progress 1\ncontinue_level=2\n", 2},
      {"the last level", "quarlo_65_temporal_order progress 1\ncontinue_level=20\n", 20},
      {"level 1", "quarlo_65_temporal_order progress 1\ncontinue_level=1\n", 1},
      {"nothing to continue", "quarlo_65_temporal_order progress 1\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"junk", "\x7f\x45LF\x02\x01\x01", std::nullopt},
      {"another game", "quarlo_12_other progress 1\ncontinue_level=5\n", std::nullopt},
      {"another version", "quarlo_65_temporal_order progress 2\ncontinue_level=5\n", std::nullopt},
      {"level 0", "quarlo_65_temporal_order progress 1\ncontinue_level=0\n", std::nullopt},
      {"level 21", "quarlo_65_temporal_order progress 1\ncontinue_level=21\n", std::nullopt},
      {"a huge level", "quarlo_65_temporal_order progress 1\ncontinue_level=99999999999\n",
       std::nullopt},
      {"a negative level", "quarlo_65_temporal_order progress 1\ncontinue_level=-3\n",
       std::nullopt},
      {"a leading zero", "quarlo_65_temporal_order progress 1\ncontinue_level=05\n", std::nullopt},
      {"torn in the header", "quarlo_65_temporal_or", std::nullopt},
      {"more after the level", "quarlo_65_temporal_order progress 1\ncontinue_level=4\nx\n",
       std::nullopt},
      {"a space in the number", "quarlo_65_temporal_order progress 1\ncontinue_level= 4\n",
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_progress(c.text, GAME, LEVELS), c.level) << c.name;
  }
  for (const std::optional<int> level :
       {std::optional<int>(2), std::optional<int>(20), std::optional<int>()}) {
    EXPECT_EQ(parse_progress(progress_text(GAME, level), GAME, LEVELS), level)
        << "what is written reads back";
  }
}

class ProgressFiles : public ::testing::Test {
 protected:
  SessionLogger logger(const fs::path& log_dir, std::optional<fs::path> fallback = std::nullopt) {
    return SessionLogger(
        GAME, log_dir, std::move(fallback), [] { return LocalDateTime{}; }, env_);
  }
  fs::path logs() const { return dir_.path() / "logs"; }

  testing::TempDir dir_;
  testing::FaultySessionEnv env_;
};

TEST_F(ProgressFiles, AMissingFileGivesNoneAndAWrittenOneIsReadBack) {
  SessionLogger log = logger(logs());
  EXPECT_EQ(read_progress(log, LEVELS), std::nullopt);
  write_progress(log, 7);
  EXPECT_EQ(testing::read_file(logs() / FILE_NAME),
            "quarlo_65_temporal_order progress 1\ncontinue_level=7\n");
  EXPECT_EQ(read_progress(log, LEVELS), 7);
  EXPECT_EQ(read_progress(log, 5), std::nullopt) << "a game of fewer levels";
  write_progress(log, std::nullopt);
  EXPECT_EQ(read_progress(log, LEVELS), std::nullopt);

  testing::write_file(logs() / FILE_NAME, std::string(4096, '7'));
  EXPECT_EQ(read_progress(log, LEVELS), std::nullopt) << "too large to be ours";
}

TEST_F(ProgressFiles, AReadOnlyPlaceFallsBackAndNoPlaceThrowsLeavingTheOldLevel) {
  const fs::path fallback = dir_.path() / "fallback";
  env_.fault = testing::FaultySessionEnv::Fault::refuse_files;
  env_.faulty_dir = logs();
  SessionLogger log = logger(logs(), fallback);
  write_progress(log, 3);
  EXPECT_FALSE(fs::exists(logs() / FILE_NAME));
  EXPECT_EQ(testing::read_file(fallback / FILE_NAME),
            "quarlo_65_temporal_order progress 1\ncontinue_level=3\n");
  EXPECT_EQ(read_progress(log, LEVELS), 3) << "read from where it went";

  env_.faulty_dir = dir_.path();
  EXPECT_THROW(write_progress(log, 4), std::system_error);
  EXPECT_EQ(read_progress(log, LEVELS), 3);
}

#if !defined(_WIN32)
// Two programs at once: whatever a reader finds while both write is one of their whole files.
TEST_F(ProgressFiles, TwoWritersNeverTearTheFile) {
  SessionLogger first = logger(logs());
  SessionLogger second = logger(logs());
  write_progress(first, 2);
  std::atomic<bool> done{false};
  std::atomic<int> bad_reads{0};
  std::thread reader([&] {
    const SessionLogger look = logger(logs());
    while (!done) {
      const std::optional<int> level = read_progress(look, LEVELS);
      if (level != 2 && level != 19) {
        ++bad_reads;
      }
    }
  });
  for (int i = 0; i < 300; ++i) {
    write_progress(first, 2);
    write_progress(second, 19);
  }
  done = true;
  reader.join();
  EXPECT_EQ(bad_reads, 0);
  EXPECT_EQ(read_progress(first, LEVELS), 19) << "the later write wins";
}
#endif

}  // namespace
}  // namespace ramondi
