// The browser entry point run natively: the banner, the frames until a quit event, and the
// clean-up after a normal end, a failing frame and a failing session close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/main.h"
#include "support/env_guard.h"
#include "support/files.h"
#include "support/temp_resource_base.h"
#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

static_assert(IS_WEB_PLATFORM);

// Standard output, the program's own file descriptor, goes to a file for the lifetime of the
// object. Only stdout is flushed: flushing every stream (as gtest's own capture does) waits for
// the lock of a stream another thread is blocked reading, such as speech-dispatcher's socket.
class CapturedStdout {
 public:
  CapturedStdout() {
    std::fflush(stdout);
    saved_ = ::dup(::fileno(stdout));
    ::dup2(::fileno(file_), ::fileno(stdout));
  }
  ~CapturedStdout() {
    restore();
    std::fclose(file_);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  // What was written so far; the capture ends with it.
  std::string text() {
    restore();
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
      text.append(buffer, n);
    }
    return text;
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      std::fflush(stdout);
      ::dup2(saved_, ::fileno(stdout));
      ::close(saved_);
      saved_ = -1;
    }
  }
  std::FILE* file_ = std::tmpfile();
  int saved_ = -1;
};

// What a host page throws that is no failure the program knows of.
struct HostCrash {};

class CrashingHost : public FakeWebHost {
 public:
  void set_state(const std::string& json) override {
    FakeWebHost::set_state(json);
    throw HostCrash{};
  }
};

class RunWebTest : public ::testing::Test {
 protected:
  // Events for the first frame need SDL's queue before run_web brings SDL up itself.
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0); }
  void TearDown() override { shutdown_sdl(); }

  std::filesystem::path session_file() const {
    return base.dir() / "session_logs" / "quarlo_65_temporal_order_sessions.csv";
  }
  // From the menu to the first question, in the first frame's events.
  static void push_start_and_skip_study() {
    push_key(SDLK_SPACE);
    push_key(SDLK_SPACE);
  }

  TempResourceBase base;
  CapturedStdout out;
};

TEST_F(RunWebTest, AQuitDuringAQuestionWritesOneStoppedRowAndReturns) {
  FakeWebHost host;
  InstalledHost installed(&host);
  push_start_and_skip_study();
  push_quit();

  run_web();

  EXPECT_EQ(out.text().substr(0, 61), std::string(60, '=') + "\n");
  const std::vector<std::string> lines = session_lines(session_file());
  ASSERT_EQ(lines.size(), 2u) << "header and one row";
  EXPECT_EQ(split_fields(lines[1]).at(1), "stopped");
  ASSERT_EQ(host.count("setState"), 1) << "the quit frame still drew and sent its payload";
  const std::string question_bar =
      "\"leftLines\": " + write_json(JsonArray{"단계 1", "문항 1 / 4"});
  EXPECT_NE(host.states[0].find(question_bar), std::string::npos) << host.states[0];
  EXPECT_EQ(host.count("consumeAction"), 1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL is shut down";
}

TEST_F(RunWebTest, AFailingFrameEndsTheRunAfterTheCleanUp) {
  CrashingHost host;
  InstalledHost installed(&host);
  push_start_and_skip_study();

  EXPECT_THROW(run_web(), HostCrash);

  const std::vector<std::string> lines = session_lines(session_file());
  ASSERT_EQ(lines.size(), 2u) << "the clean-up closed the open session";
  EXPECT_EQ(split_fields(lines[1]).at(1), "stopped");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(RunWebTest, AFailingCloseInTheCleanUpReachesTheCallerWithSdlStillUp) {
  FakeWebHost host;
  InstalledHost installed(&host);
  std::filesystem::create_directories(session_file());  // no row can be appended
  write_file(base.dir() / "plain_file", "not a directory");
#if defined(_WIN32)
  const char* USER_DATA = "APPDATA";
#else
  const char* USER_DATA = "XDG_DATA_HOME";
#endif
  const EnvGuard data_home(USER_DATA);  // nor in the user's directory
  set_env(USER_DATA, (base.dir() / "plain_file" / "data").string());
  push_start_and_skip_study();
  push_quit();

  EXPECT_THROW(run_web(), std::system_error);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(RunWebTest, AFailureToMakeTheGameReachesTheCaller) {
  EnvGuard driver("SDL_VIDEODRIVER");
  set_env("SDL_VIDEODRIVER", "no-such-driver");
  shutdown_sdl();

  EXPECT_THROW(run_web(), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(session_file()));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
}  // namespace ramondi::testing
