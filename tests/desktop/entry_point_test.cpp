// The desktop program as a user starts it: the real executable in a directory of its own, so
// that its resource base and session directory are that directory.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/main.h"
#include "support/engine_fixture.h"

extern char** environ;

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game's executable, built beside the tests' directory.
fs::path program() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ramondi";
}

struct Outcome {
  int status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Reads what is there on `fd` into `text` without blocking; false once the pipe is closed.
bool drain(int fd, std::string& text) {
  char buffer[4096];
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0) {
      return true;
    }
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) {
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Runs `path` with the video driver given; once its banner is out and a moment has passed it
// is sent SIGTERM, which SDL hands to the game as a quit event, unless `terminate` is false.
Outcome run(const fs::path& path, const std::string& video_driver, bool terminate) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<std::string> env_texts;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (text.rfind("SDL_VIDEODRIVER=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0) {
      env_texts.push_back(text);
    }
  }
  env_texts.push_back("SDL_VIDEODRIVER=" + video_driver);
  env_texts.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> env;
  for (std::string& text : env_texts) {
    env.push_back(text.data());
  }
  env.push_back(nullptr);
  std::string arg0 = path.string();
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, arg0.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path;
    return outcome;
  }

  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::optional<std::chrono::steady_clock::time_point> signal_at;
  bool signalled = false;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    drain(out[0], outcome.out);
    drain(err[0], outcome.err);
    const auto now = std::chrono::steady_clock::now();
    const bool banner_out = std::count(outcome.out.begin(), outcome.out.end(), '\n') >= 5;
    if (terminate && banner_out && !signal_at) {
      signal_at = now + 1500ms;  // time for the window and the fonts
    }
    if (signal_at && !signalled && now >= *signal_at) {
      ::kill(pid, SIGTERM);
      signalled = true;
    }
    if (now > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program did not end";
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  for (bool out_open = true, err_open = true; out_open || err_open;) {
    out_open = out_open && drain(out[0], outcome.out);
    err_open = err_open && drain(err[0], outcome.err);
    std::this_thread::sleep_for(1ms);
  }
  ::close(out[0]);
  ::close(err[0]);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class EntryPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(program())) << program() << " is built with the tests";
    fs::copy_file(program(), copy());
  }
  fs::path copy() const { return dir.path() / "ramondi"; }

  TempDir dir;
};

constexpr const char* BANNER_TAIL = "현재 플랫폼: Linux\n";

TEST_F(EntryPointTest, AQuitOnTheMenuExitsWithZeroAndWritesNoRow) {
  const Outcome outcome = run(copy(), "offscreen", true);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 5) << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with(BANNER_TAIL)) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  EXPECT_FALSE(fs::exists(dir.path() / "session_logs"));
}

TEST_F(EntryPointTest, AFailureToStartExitsWithOneAndOneLineOnStandardError) {
  const Outcome outcome = run(copy(), "no_such_video_driver", false);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.out.ends_with(BANNER_TAIL)) << outcome.out;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  EXPECT_TRUE(outcome.err.starts_with("라몬디: ")) << outcome.err;
  EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
  EXPECT_FALSE(fs::exists(dir.path() / "session_logs"));
}

// The program's own entry in a child process whose session file leads to a full device: the
// close at Escape from the first question fails and ends the loop, the clean-up's close fails
// again, and the program exits with 1, naming the failure, rather than 0 as if the session had been
// kept.
TEST_F(EntryPointTest, ASessionThatCannotBeWrittenEndsWithOne) {
  const fs::path logs = dir.path() / "session_logs";
  fs::create_directories(logs);
  fs::create_symlink("/dev/full", logs / "quarlo_65_temporal_order_sessions.csv");
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    std::freopen("/dev/null", "w", stdout);
    ::alarm(60);  // a child that never ends fails the test instead of hanging it
    set_resource_base(dir.path());
    SDL_Init(SDL_INIT_VIDEO);  // events queue up only while SDL is up
    drain_events();
    push_key(SDLK_SPACE);   // start
    push_key(SDLK_SPACE);   // leave the study screen
    push_key(SDLK_ESCAPE);  // leave, which closes the session
    ::_exit(run_desktop());
  }
  ::close(err[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = ::read(err[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(err[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(text.starts_with("라몬디: ")) << text;
  EXPECT_NE(text.find("quarlo_65_temporal_order_sessions.csv"), std::string::npos) << text;
}

}  // namespace
}  // namespace ramondi::testing
