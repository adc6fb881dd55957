// The desktop program as a user starts it: the real executable in a directory of its own, so
// that its resource base and session directory are that directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/main.h"
#include "support/engine_fixture.h"
#include "support/files.h"

extern char** environ;

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The game's executable of this build, which building the tests brings up to date.
fs::path program() {
  return RAMONDI_PROGRAM;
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

// Runs `path` with the video driver (none: SDL's own choice) and the further environment given,
// which takes the place of the test's own of the same names; once its banner is out
// and a moment has passed for the window and the fonts, `act` is called with its process id.
Outcome run(const fs::path& path, const std::string& video_driver,
            const std::function<void(pid_t)>& act, const std::vector<std::string>& more_env = {}) {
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
  const auto replaced = [&more_env](const std::string& text) {
    const std::string name = text.substr(0, text.find('=') + 1);
    return name == "SDL_VIDEODRIVER=" || name == "SDL_AUDIODRIVER=" ||
           std::any_of(more_env.begin(), more_env.end(),
                       [&name](const std::string& more) { return more.rfind(name, 0) == 0; });
  };
  std::vector<std::string> env_texts;
  for (char** entry = environ; *entry; ++entry) {
    if (!replaced(*entry)) {
      env_texts.push_back(*entry);
    }
  }
  if (!video_driver.empty()) {
    env_texts.push_back("SDL_VIDEODRIVER=" + video_driver);
  }
  env_texts.push_back("SDL_AUDIODRIVER=dummy");
  env_texts.insert(env_texts.end(), more_env.begin(), more_env.end());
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
  std::optional<std::chrono::steady_clock::time_point> act_at;
  bool acted = false;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    drain(out[0], outcome.out);
    drain(err[0], outcome.err);
    const auto now = std::chrono::steady_clock::now();
    const bool banner_out = std::count(outcome.out.begin(), outcome.out.end(), '\n') >= 5;
    if (act && banner_out && !act_at) {
      act_at = now + 1500ms;
    }
    if (act_at && !acted && now >= *act_at) {
      act(pid);
      acted = true;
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
  // The user's data directory of the program under test.
  std::string user_data_env() const { return "XDG_DATA_HOME=" + (dir.path() / "data").string(); }

  TempDir dir;
};

constexpr const char* BANNER_TAIL = "현재 플랫폼: Linux\n";

// SDL hands SIGINT and SIGTERM to the game as a quit event; a hang-up (the terminal closed)
// counts the same.
TEST_F(EntryPointTest, AQuitOnTheMenuExitsWithZeroAndWritesNoRow) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const Outcome outcome =
        run(copy(), "offscreen", [signal](pid_t pid) { ::kill(pid, signal); }, {user_data_env()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 5) << outcome.out;
    EXPECT_TRUE(outcome.out.ends_with(BANNER_TAIL)) << outcome.out;
    EXPECT_EQ(outcome.err, "");
    EXPECT_FALSE(fs::exists(dir.path() / "session_logs"));
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "the user directory is made only for a row";
  }
}

TEST_F(EntryPointTest, AFailureToStartExitsWithOneAndOneLineOnStandardError) {
  const Outcome outcome = run(copy(), "no_such_video_driver", nullptr, {user_data_env()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.out.ends_with(BANNER_TAIL)) << outcome.out;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  EXPECT_TRUE(outcome.err.starts_with("라몬디: ")) << outcome.err;
  EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
  EXPECT_FALSE(fs::exists(dir.path() / "session_logs"));
  EXPECT_FALSE(fs::exists(dir.path() / "data"));
}

// DISPLAY naming a server that is not there, and no Wayland either: SDL would fall back on a
// driver without a window, and the game would run on unseen.
TEST_F(EntryPointTest, ADisplayThatDoesNotExistEndsWithOneAndOneLineOnStandardError) {
  // Without XDG_RUNTIME_DIR, libwayland says on standard error that it finds none: the game's
  // line is still the only one.
  for (const std::string& runtime_dir : {dir.path().string(), std::string()}) {
    SCOPED_TRACE("XDG_RUNTIME_DIR=" + runtime_dir);
    const Outcome outcome =
        run(copy(), "", nullptr,
            {user_data_env(), "DISPLAY=:99", "WAYLAND_DISPLAY=ramondi-no-such-display",
             "XDG_RUNTIME_DIR=" + runtime_dir,
             "LSAN_OPTIONS=print_suppressions=0:suppressions=" RAMONDI_SOURCE_DIR
             "/tests/desktop/x11_leaks.supp"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.out.ends_with(BANNER_TAIL)) << outcome.out;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("라몬디: ")) << outcome.err;
    EXPECT_THAT(outcome.err, HasSubstr("DISPLAY=:99"));
    EXPECT_FALSE(fs::exists(dir.path() / "session_logs"));
  }
}

// `ramondi | true`: the banner goes to a pipe nobody reads, which must not end the game.
TEST_F(EntryPointTest, AStandardOutputThatIsABrokenPipeNeverStopsTheGame) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> env_texts{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                     user_data_env()};
  std::vector<char*> env;
  for (std::string& text : env_texts) {
    env.push_back(text.data());
  }
  env.push_back(nullptr);
  std::string arg0 = copy().string();
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, arg0.c_str(), &actions, nullptr, argv, env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::this_thread::sleep_for(2s);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "still running after its banner";
  ::kill(pid, SIGPIPE);  // as `kill -PIPE` does
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "still running after SIGPIPE";
  ::kill(pid, SIGTERM);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The program's own entry in a child process whose session file is a directory: the close at
// Escape from the first question sends the row to the user's directory, and the program ends
// with 0; when that cannot take it either, the game still ends normally, tries once more at the
// end, and exits with 1 and one line that names the file, rather than 0 as if the session had
// been kept.
TEST_F(EntryPointTest, ASessionThatNoPlaceTakesEndsWithOneAndOneLineNamingTheFile) {
  const fs::path logs = dir.path() / "session_logs";
  const fs::path file = logs / "quarlo_65_temporal_order_sessions.csv";
  fs::create_directories(file);
  write_file(dir.path() / "plain_file", "not a directory");
  for (const bool user_dir_usable : {true, false}) {
    SCOPED_TRACE(user_dir_usable ? "the user directory takes it" : "no place takes it");
    const fs::path data = dir.path() / (user_dir_usable ? "data" : "plain_file/data");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(err[1], 2);
      ::close(err[0]);
      std::freopen("/dev/null", "w", stdout);
      ::alarm(60);  // a child that never ends fails the test instead of hanging it
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      set_resource_base(dir.path());
      SDL_Init(SDL_INIT_VIDEO);  // events queue up only while SDL is up
      drain_events();
      push_key(SDLK_SPACE);   // start
      push_key(SDLK_SPACE);   // leave the study screen
      push_key(SDLK_ESCAPE);  // leave, which closes the session
      push_quit();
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
    ASSERT_TRUE(WIFEXITED(status));
    if (user_dir_usable) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << text;
      EXPECT_EQ(text, "");
      EXPECT_THAT(session_lines(
                      data / "ramondi/ramondi/session_logs/quarlo_65_temporal_order_sessions.csv"),
                  ElementsAre(_, HasSubstr(",stopped,")))
          << "the header and one row";
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
      EXPECT_TRUE(text.starts_with("라몬디: ")) << text;
      EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    }
  }
}

// The player closes the window while a row is unsaved: the window stays with its calm screen,
// which a later key answers. Space keeps the row once its place takes it; Escape or a second
// close ends with 1 and one line naming the file.
TEST_F(EntryPointTest, ClosingTheWindowWithARowUnsavedAsksBeforeTheRowIsLost) {
  const fs::path logs = dir.path() / "session_logs";
  const fs::path file = logs / "quarlo_65_temporal_order_sessions.csv";
  write_file(dir.path() / "plain_file", "not a directory");
  const struct {
    const char* name;
    bool place_freed;         // the session file's place takes the row before the keys
    SDL_Keycode first, then;  // pressed on the screen, a moment apart; 0: a close instead
    int status;
  } cases[] = {
      {"tried again in vain, then ended", false, SDLK_SPACE, SDLK_ESCAPE, 1},
      {"the window closed once more", false, 0, 0, 1},
      {"tried again once the place takes it", true, SDLK_SPACE, SDLK_ESCAPE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs);
    fs::create_directories(file);  // a directory where the session file belongs
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(err[1], 2);
      ::close(err[0]);
      std::freopen("/dev/null", "w", stdout);
      ::alarm(60);
      setenv("XDG_DATA_HOME", (dir.path() / "plain_file/data").c_str(), 1);
      set_resource_base(dir.path());
      SDL_Init(SDL_INIT_VIDEO);
      drain_events();
      push_key(SDLK_SPACE);   // start
      push_key(SDLK_SPACE);   // leave the study screen
      push_key(SDLK_ESCAPE);  // leave, which closes the session
      push_event(window_event(SDL_WINDOWEVENT_CLOSE));
      push_quit();
      // The screen's keys come once the game's frame loop has ended.
      std::thread player([&c, &file] {
        std::this_thread::sleep_for(1500ms);
        if (c.place_freed) {
          fs::remove_all(file);
        }
        if (c.first == 0) {
          push_quit();
          return;
        }
        push_key(c.first);
        std::this_thread::sleep_for(500ms);
        push_key(c.then);
      });
      player.detach();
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
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << text;
    if (c.status == 0) {
      EXPECT_EQ(text, "");
      EXPECT_THAT(session_lines(file), ElementsAre(_, HasSubstr(",stopped,")));
    } else {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
      EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    }
  }
}

// One copy of the real program in a child process, played by commands sent to it: 'a' starts
// a game and answers its first question, 'e' leaves for the menu and quits.
class PlayedCopy {
 public:
  PlayedCopy(const fs::path& base, const fs::path& data) {
    int commands[2];
    if (::pipe(commands) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(commands[1]);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::alarm(60);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      set_resource_base(base);
      SDL_Init(SDL_INIT_VIDEO);
      drain_events();
      std::thread player([fd = commands[0]] {
        for (char command; ::read(fd, &command, 1) == 1;) {
          const std::vector<SDL_Keycode> keys =
              command == 'a' ? std::vector<SDL_Keycode>{SDLK_SPACE, SDLK_SPACE, SDLK_SPACE}
                             : std::vector<SDL_Keycode>{SDLK_ESCAPE};
          for (const SDL_Keycode key : keys) {
            push_key(key);
            std::this_thread::sleep_for(150ms);
          }
          if (command == 'e') {
            push_quit();
          }
        }
      });
      player.detach();
      ::_exit(run_desktop());
    }
    ::close(commands[0]);
    commands_ = commands[1];
  }
  ~PlayedCopy() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(commands_);
  }
  // Sends the command and gives the copy a moment to carry it out.
  void play(char command) {
    ASSERT_EQ(::write(commands_, &command, 1), 1);
    std::this_thread::sleep_for(900ms);
  }
  // The exit status once it has ended; -1 when killed.
  int wait() {
    int status = 0;
    ::waitpid(std::exchange(pid_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }

 private:
  pid_t pid_ = 0;
  int commands_ = -1;
};

// Two copies of the game playing in one folder, each keeping its own session: whichever ends,
// is killed while the other plays, or both, every session becomes one row, once; a journal an
// older version left is taken over too.
TEST_F(EntryPointTest, TwoCopiesInOneFolderEachKeepTheirSessionsRows) {
  const fs::path logs = dir.path() / "session_logs";
  const fs::path file = logs / "quarlo_65_temporal_order_sessions.csv";
  const fs::path data = dir.path() / "data";
  // Started at 10:00 by a program that is gone, with one right answer.
  const std::string older_journal =
      "quarlo_65_temporal_order journal 1\nowner=999999999:1\nsession=1\n"
      "started_at=1714644000000000\nlast_answer_at=1714644060000000\n"
      "duration_micros=60000000\nlanguage=ko\nlevels_cleared=0\ncorrect_actions=1\n"
      "wrong_actions=0\nhints_used=0\nrestarts=0\nscore=1\n";
  enum class Ends { quits, killed };
  const struct {
    const char* name;
    bool older_journal;
    Ends first, second;
    std::size_t rows;  // expected
  } cases[] = {
      {"both end", false, Ends::quits, Ends::quits, 2},
      {"one killed while the other plays", false, Ends::killed, Ends::quits, 2},
      {"both killed", false, Ends::killed, Ends::killed, 2},
      {"an older version's journal present", true, Ends::quits, Ends::quits, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(logs);
    fs::create_directories(logs);
    if (c.older_journal) {
      write_file(logs / "quarlo_65_temporal_order_journal.txt", older_journal);
    }
    {
      PlayedCopy first(dir.path(), data);
      PlayedCopy second(dir.path(), data);
      first.play('a');
      second.play('a');
      for (auto [copy, ends] : {std::pair{&first, c.first}, std::pair{&second, c.second}}) {
        if (ends == Ends::killed) {
          copy->kill();
        } else {
          copy->play('e');
          EXPECT_EQ(copy->wait(), 0);
        }
      }
    }
    // A later start takes over what the killed copies left; a second start finds nothing.
    for (int start = 0; start < 2; ++start) {
      PlayedCopy later(dir.path(), data);
      later.play('e');
      EXPECT_EQ(later.wait(), 0);
    }
    const std::vector<std::string> lines = session_lines(file);
    const std::size_t rows = lines.empty() ? 0 : lines.size() - 1;
    std::cout << "two copies, " << c.name << ": rows expected " << c.rows << ", got " << rows
              << std::endl;
    EXPECT_EQ(rows, c.rows);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_THAT(lines[i], HasSubstr(",stopped,"));
      std::vector<std::string> fields{""};
      for (const char ch : lines[i]) {
        if (ch == ',') {
          fields.emplace_back();
        } else {
          fields.back().push_back(ch);
        }
      }
      ASSERT_EQ(fields.size(), 12u) << lines[i];
      EXPECT_EQ(std::stoi(fields[7]) + std::stoi(fields[8]), 1) << "one answer each: " << lines[i];
    }
    EXPECT_TRUE(journals_in(logs).empty()) << "no journal left";
  }
}

// The program on a display of its own: an Xvfb server started for the test, and xdotool to
// press and to cut the program's connection.
class XDisplay {
 public:
  XDisplay() {
    if (!on_path("Xvfb") || !on_path("xdotool") || !on_path("xprop")) {
      return;
    }
    int ready[2];
    if (::pipe(ready) != 0) {
      return;
    }
    const std::string fd = std::to_string(ready[1]);
    // Without a reset when the last client goes, so that what a test sets on the root window
    // before the program starts stays there.
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
                          "1440x900x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    const int spawned =
        posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
    ::close(ready[1]);
    std::string number;
    char c;
    while (spawned == 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    ::close(ready[0]);
    if (spawned != 0) {
      server_ = 0;
    } else if (!number.empty()) {
      name_ = ":" + number;
    }
  }
  ~XDisplay() {
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Empty when the display could not be had.
  const std::string& name() const { return name_; }

  // Runs xdotool on this display; gives what it printed.
  std::string xdotool(const std::vector<std::string>& args) const { return tool("xdotool", args); }

  // Runs the X tool `name` (on PATH) on this display; gives what it printed.
  std::string tool(const std::string& name, const std::vector<std::string>& args) const {
    int out[2];
    if (::pipe(out) != 0) {
      return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> texts{name};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
      argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    std::string display = "DISPLAY=" + name_;
    // A UTF-8 locale, in which xdotool reads the Hangul it is given to type.
    std::string locale = "LC_ALL=C.UTF-8";
    char* env[] = {display.data(), locale.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, name.c_str(), &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    if (spawned == 0) {
      ::waitpid(pid, nullptr, 0);
    }
    return text;
  }

 private:
  static bool on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
      const std::size_t colon = std::min(rest.find(':'), rest.size());
      if (::access((std::string(rest.substr(0, colon)) + "/" + name).c_str(), X_OK) == 0) {
        return true;
      }
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return false;
  }

  pid_t server_ = 0;
  std::string name_;
};

// A session open in the window when the program is ended from outside: a hang-up or SIGTERM
// closes it through the quit event, SIGPIPE changes nothing; a lost display (the connection
// cut) ends the program inside Xlib, and the exit handler writes the row; after SIGKILL the
// next start writes it from the session's journal.
// The program's own entry plays two levels, a key at a time as a player presses them, each answer
// awaited in the answers file and its feedback let run out, then leaves at the summary: the
// session row counts both levels and each of the eight answers has its row beside it.
TEST_F(EntryPointTest, TwoLevelsPlayedLeaveTheirRowAndEightAnswerRows) {
  const fs::path logs = dir.path() / "session_logs";
  const fs::path answers = logs / "quarlo_65_temporal_order_answers.csv";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    ::alarm(120);  // a child that never ends fails the test instead of hanging it
    set_resource_base(dir.path());
    SDL_Init(SDL_INIT_VIDEO);  // events queue up only while SDL is up
    drain_events();
    std::thread player([&answers] {
      const auto rows = [&answers] {
        return fs::exists(answers) ? session_lines(answers).size() : std::size_t{0};
      };
      const auto press = [](SDL_Keycode key) {
        std::this_thread::sleep_for(600ms);
        push_key(key);
      };
      press(SDLK_SPACE);  // start
      for (int level = 0; level < 2; ++level) {
        press(SDLK_SPACE);  // leave the study screen
        for (int question = 0; question < 4; ++question) {
          const std::size_t before = rows();
          press(SDLK_SPACE);  // the focused option
          while (rows() == before) {
            std::this_thread::sleep_for(20ms);
          }
          std::this_thread::sleep_for(1800ms);  // the feedback's 1.2 s run out
        }
        press(level == 0 ? SDLK_SPACE : SDLK_ESCAPE);  // on to level 2; leave at its summary
      }
      press(SDLK_UNKNOWN);
      push_quit();
    });
    const int status = run_desktop();
    player.join();
    ::_exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::vector<std::string> sessions =
      session_lines(logs / "quarlo_65_temporal_order_sessions.csv");
  ASSERT_EQ(sessions.size(), 2u);
  const std::vector<std::string> row = split_fields(sessions[1]);
  EXPECT_EQ(row[1], "stopped");
  EXPECT_EQ(row[6], "2") << "levels_cleared";
  const std::vector<std::string> lines = session_lines(answers);
  ASSERT_EQ(lines.size(), 9u) << "the header and eight answers";
  int right = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = split_fields(lines[i]);
    ASSERT_EQ(fields.size(), 13u) << lines[i];
    EXPECT_EQ(fields[2], row[2]) << "joins its session's row";
    EXPECT_EQ(fields[4], std::to_string((i - 1) / 4 + 1)) << "the level";
    EXPECT_EQ(fields[5], std::to_string((i - 1) % 4 + 1)) << "the question";
    EXPECT_EQ(fields[9], "1") << "Space chose the first option, where the ring starts";
    right += fields[11] == "1";
  }
  EXPECT_EQ(row[7], std::to_string(right)) << "the rows agree with correct_actions";
}

TEST_F(EntryPointTest, ASessionOpenWhenTheProgramIsEndedFromOutsideIsWrittenAsStopped) {
  const XDisplay display;
  if (display.name().empty()) {
    GTEST_SKIP() << "Xvfb, xdotool and xprop are needed (scripts/lib/common.sh installs them)";
  }
  enum class End { hang_up, terminate, display_lost, broken_pipe, killed };
  for (const End end :
       {End::hang_up, End::terminate, End::display_lost, End::broken_pipe, End::killed}) {
    SCOPED_TRACE(static_cast<int>(end));
    fs::remove_all(dir.path() / "session_logs");
    const Outcome outcome = run(
        copy(), "x11",
        [&](pid_t pid) {
          std::string window = display.xdotool({"search", "--sync", "--pid", std::to_string(pid)});
          window = window.substr(0, window.find('\n'));
          display.xdotool({"mousemove", "--window", window, "200", "200", "click", "1"});
          std::this_thread::sleep_for(700ms);  // the press starts a game
          if (end == End::display_lost) {
            display.xdotool({"windowkill", window});
          } else if (end == End::broken_pipe) {
            ::kill(pid, SIGPIPE);  // changes nothing: the game plays on until SIGTERM
            std::this_thread::sleep_for(300ms);
            ::kill(pid, SIGTERM);
          } else {
            ::kill(pid, end == End::hang_up ? SIGHUP : end == End::killed ? SIGKILL : SIGTERM);
          }
        },
        {"DISPLAY=" + display.name(), user_data_env(),
         "LSAN_OPTIONS=print_suppressions=0:suppressions=" RAMONDI_SOURCE_DIR
         "/tests/desktop/x11_leaks.supp"});
    if (end == End::killed) {
      // Nothing runs at SIGKILL: the journal of the session is left, and the next start
      // writes its row as soon as its window shows.
      EXPECT_EQ(outcome.status, -1);
      EXPECT_FALSE(
          fs::exists(dir.path() / "session_logs" / "quarlo_65_temporal_order_sessions.csv"));
      const Outcome next =
          run(copy(), "offscreen", [](pid_t pid) { ::kill(pid, SIGTERM); }, {user_data_env()});
      EXPECT_EQ(next.status, 0) << next.err;
    } else if (end != End::display_lost) {
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_EQ(outcome.err, "");
    }
    EXPECT_THAT(
        session_lines(dir.path() / "session_logs" / "quarlo_65_temporal_order_sessions.csv"),
        ElementsAre(_, HasSubstr(",stopped,")))
        << outcome.err;
  }
}

// The window's place and size as xdotool gives them: x, y, width, height.
std::vector<int> geometry(const XDisplay& display, const std::string& window) {
  const std::string text = display.xdotool({"getwindowgeometry", "--shell", window});
  std::vector<int> values;
  for (const char* name : {"\nX=", "\nY=", "\nWIDTH=", "\nHEIGHT="}) {
    const std::size_t at = text.find(name);
    values.push_back(at == std::string::npos ? -1
                                             : std::atoi(text.c_str() + at + std::strlen(name)));
  }
  return values;
}

// The window on a display whose usable area (_NET_WORKAREA) is smaller than the play area: it
// fills that area, and once the window manager reports its borders (_NET_FRAME_EXTENTS), the
// area less them, its frame still in the area's corner.
TEST_F(EntryPointTest, TheWindowFitsTheDisplaysUsableAreaLessItsBorders) {
  const XDisplay display;
  if (display.name().empty()) {
    GTEST_SKIP() << "Xvfb, xdotool and xprop are needed (scripts/lib/common.sh installs them)";
  }
  display.tool("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                         "40, 30, 1200, 800"});
  std::vector<int> before, after;
  const Outcome outcome = run(
      copy(), "x11",
      [&](pid_t pid) {
        std::string window = display.xdotool({"search", "--sync", "--pid", std::to_string(pid)});
        window = window.substr(0, window.find('\n'));
        before = geometry(display, window);
        // Left, right, top, bottom; then the pointer leaves and enters the window, window events
        // on which the window fits the room afresh.
        display.tool("xprop", {"-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                               "_NET_FRAME_EXTENTS", "4, 6, 24, 2"});
        display.xdotool({"mousemove", "0", "0"});
        display.xdotool({"mousemove", "--window", window, "300", "300"});
        std::this_thread::sleep_for(700ms);
        after = geometry(display, window);
        ::kill(pid, SIGTERM);
      },
      {"DISPLAY=" + display.name(), user_data_env(),
       "LSAN_OPTIONS=print_suppressions=0:suppressions=" RAMONDI_SOURCE_DIR
       "/tests/desktop/x11_leaks.supp"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(before, (std::vector<int>{40, 30, 1200, 800}));
  EXPECT_EQ(after, (std::vector<int>{40, 30, 1190, 774}));
}

// Two people on one copy through the real program: a name typed on the keyboard, a game started
// as that player and left, then the first player chosen again; each one's row is in their own
// session file.
TEST_F(EntryPointTest, ASecondPlayerNamedOnTheKeyboardKeepsTheirRowsInTheirOwnFolder) {
  const XDisplay display;
  if (display.name().empty()) {
    GTEST_SKIP() << "Xvfb, xdotool and xprop are needed (scripts/lib/common.sh installs them)";
  }
  const Outcome outcome = run(
      copy(), "x11",
      [&](pid_t pid) {
        std::string window = display.xdotool({"search", "--sync", "--pid", std::to_string(pid)});
        window = window.substr(0, window.find('\n'));
        const auto keys = [&](std::initializer_list<const char*> names) {
          for (const char* name : names) {
            display.xdotool({"key", "--window", window, name});
            std::this_thread::sleep_for(300ms);
          }
        };
        // Hangul is typed through a key the X server is given for it, which only a window
        // with the focus sees.
        display.xdotool({"windowfocus", "--sync", window});
        const auto type = [&](const char* text) {
          display.xdotool({"type", "--delay", "120", text});
          std::this_thread::sleep_for(300ms);
        };
        keys({"s", "5", "n"});
        type("Anna");
        keys({"Return"});
        type("김영희");
        // 김영희 plays a game and leaves it; then Anna starts one.
        keys({"Return", "Escape", "Escape", "p", "2", "space", "Escape", "p", "2", "space"});
        ::kill(pid, SIGTERM);
      },
      {"DISPLAY=" + display.name(), user_data_env(),
       "LSAN_OPTIONS=print_suppressions=0:suppressions=" RAMONDI_SOURCE_DIR
       "/tests/desktop/x11_leaks.supp"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const fs::path logs = dir.path() / "session_logs";
  EXPECT_EQ(read_file(logs / "quarlo_65_temporal_order_players.txt"),
            "quarlo_65_temporal_order players 1\nplayer=1 Anna\nplayer=2 김영희\n");
  EXPECT_THAT(session_lines(logs / "players" / "2" / "quarlo_65_temporal_order_sessions.csv"),
              ElementsAre(_, HasSubstr(",stopped,")));
  EXPECT_THAT(session_lines(logs / "quarlo_65_temporal_order_sessions.csv"),
              ElementsAre(_, HasSubstr(",stopped,")));
}

}  // namespace
}  // namespace ramondi::testing
