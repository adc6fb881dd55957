// A power cut right after a session ends, on a real file system: an ext4 image mounted through
// a loop device, shut down with `xfs_io -x -c shutdown` (which drops whatever is not yet on the
// disk, as a cut does), then mounted again. Needs root and a loop device; skipped otherwise.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// An ext4 file system in an image file, mounted while the object lives.
class LoopMount {
 public:
  // Empty reason: mounted.
  LoopMount() {
    if (::geteuid() != 0) {
      reason_ = "mounting needs root";
      return;
    }
    for (const char* tool : {"mkfs.ext4", "xfs_io", "mount", "umount"}) {
      if (!run(std::string("command -v ") + tool)) {
        reason_ = std::string(tool) + " is needed (scripts/lib/common.sh installs it)";
        return;
      }
    }
    fs::create_directories(mount_point());
    if (!run("truncate -s 64M " + image().string()) ||
        !run("mkfs.ext4 -q -F " + image().string())) {
      reason_ = "cannot make an ext4 image";
      return;
    }
    if (!mount()) {
      reason_ = "this machine allows no loop mount";
    }
  }
  ~LoopMount() {
    if (mounted_) {
      run("umount " + mount_point().string());
    }
  }
  LoopMount(const LoopMount&) = delete;
  LoopMount& operator=(const LoopMount&) = delete;

  const std::string& reason() const { return reason_; }
  fs::path mount_point() const { return dir_.path() / "mnt"; }

  // Cuts the power: the file system stops at once, keeping only what reached the disk.
  bool cut_power() {
    if (!run("xfs_io -x -c shutdown " + mount_point().string())) {
      return false;
    }
    mounted_ = !run("umount " + mount_point().string());
    return !mounted_;
  }
  bool mount() {
    mounted_ = run("mount -o loop " + image().string() + " " + mount_point().string());
    return mounted_;
  }

 private:
  fs::path image() const { return dir_.path() / "disk.img"; }

  TempDir dir_;
  std::string reason_;
  bool mounted_ = false;
};

std::unique_ptr<LevelContent> short_game() {
  return std::make_unique<FakeContent>(
      std::vector<FakeLevel>{{{}, {make_trial("first", 4, 0), make_trial("second", 4, 0)}}}, 1);
}

class PowerCutTest : public ::testing::Test {
 protected:
  void TearDown() override {
    game.reset();
    drain_events();
  }
  fs::path logs() const { return disk.mount_point() / "session_logs"; }
  void make_game() { game = std::make_unique<Game>(test_options(logs(), 1100, 740, short_game())); }
  // From the menu to the first question and one right answer.
  void start_and_answer() {
    push_key(SDLK_SPACE);
    run_frame(*game, false);
    push_key(SDLK_SPACE);
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::FEEDBACK);
  }

  LoopMount disk;
  std::unique_ptr<Game> game;
};

TEST_F(PowerCutTest, ARowIsOnTheDiskTheMomentItsSessionEnds) {
  if (!disk.reason().empty()) {
    GTEST_SKIP() << disk.reason();
  }
  make_game();
  for (int session = 1; session <= 3; ++session) {
    start_and_answer();
    push_key(SDLK_ESCAPE);
    const auto before = std::chrono::steady_clock::now();
    run_frame(*game, false);  // the session ends in this frame
    const auto took = std::chrono::steady_clock::now() - before;
    ASSERT_EQ(game->state, GameState::MENU);
    EXPECT_LT(took, std::chrono::seconds(1));
    std::cout << "session " << session << ": its row on the disk after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
  }
  game.reset();
  ASSERT_TRUE(disk.cut_power());
  ASSERT_TRUE(disk.mount());
  const std::vector<std::string> lines =
      session_lines(logs() / "quarlo_65_temporal_order_sessions.csv");
  ASSERT_EQ(lines.size(), 4u) << "the header and the three rows";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find(",stopped,"), std::string::npos) << lines[i];
  }
  EXPECT_TRUE(journals_in(logs()).empty())
      << "its removal is on the disk too, or the next start would write the row again";
}

TEST_F(PowerCutTest, ASessionOpenAtThePowerCutIsItsRowAtTheNextStart) {
  if (!disk.reason().empty()) {
    GTEST_SKIP() << disk.reason();
  }
  // The program, in a process of its own, goes with the power, its session open.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    make_game();
    start_and_answer();
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(disk.cut_power());
  ASSERT_TRUE(disk.mount());
  ASSERT_EQ(journals_in(logs()).size(), 1u) << "the journal of the answer survived";
  const fs::path journal = journals_in(logs()).front();

  make_game();
  game.reset();
  ASSERT_TRUE(disk.cut_power());
  ASSERT_TRUE(disk.mount());
  const std::vector<std::string> lines =
      session_lines(logs() / "quarlo_65_temporal_order_sessions.csv");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(split_fields(lines[1])[1], "stopped");
  EXPECT_EQ(split_fields(lines[1])[7], "1") << "the answer given";
  EXPECT_FALSE(fs::exists(journal));
  make_game();
  EXPECT_EQ(session_lines(logs() / "quarlo_65_temporal_order_sessions.csv").size(), 2u);
}

}  // namespace
}  // namespace ramondi::testing
