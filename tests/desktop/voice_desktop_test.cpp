// The desktop's real sound and speech: SDL's disk audio driver takes down what the game plays;
// on Linux a PulseAudio daemon of the test's own, with a null sink whose monitor parec records,
// takes down what speech-dispatcher and espeak-ng say for the game; on Windows SAPI 5 answers
// through its seam without holding up the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/speech.h"
#include "support/engine_fixture.h"
#include "support/env_guard.h"
#include "support/fake_content.h"
#include "support/files.h"

#if defined(__linux__)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace ramondi::testing {
namespace {

using namespace std::chrono_literals;

// Samples whose size shows a sound rather than silence or dither.
constexpr int LOUD = 600;

int loud_samples(const std::filesystem::path& raw) {
  std::ifstream in(raw, std::ios::binary);
  int loud = 0;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    loud += sample > LOUD || sample < -LOUD ? 1 : 0;
  }
  return loud;
}

template <typename Done>
bool wait_for(Done done, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A game whose settings file turns on the given line, playing the real SDL sound.
std::unique_ptr<Game> game_with(const TempDir& dir, std::string_view settings) {
  write_file(dir.path() / "quarlo_65_temporal_order_settings.txt", settings);
  EngineOptions options = test_options(dir.path());
  options.sound = make_sdl_sound();
  return std::make_unique<Game>(std::move(options));
}

TEST(SoundDesktop, AnAnswerWritesATonesSamplesAndNoneWhileSoundIsOff) {
  const EnvGuard driver("SDL_AUDIODRIVER");
  const EnvGuard file("SDL_DISKAUDIOFILE");
  for (const bool on : {true, false}) {
    TempDir dir;
    const std::filesystem::path raw = dir.path() / "audio.raw";
    set_env("SDL_AUDIODRIVER", "disk");
    set_env("SDL_DISKAUDIOFILE", raw.string());
    {
      std::unique_ptr<Game> game =
          game_with(dir, on ? "high_contrast=off\nsound=on\nread_aloud=off\nshow_answer=off\n"
                            : "high_contrast=off\nsound=off\nread_aloud=off\nshow_answer=off\n");
      game->_start_new_game();
      game->_advance_study();
      const auto before = std::chrono::steady_clock::now();
      game->_handle_choice(correct_option(*game));
      EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms) << "a tone never holds a frame";
      // The driver writes as a device would play, in real time. Windows may keep the file from
      // being read while it is written, so it is read again once the device is closed.
      if (on) {
        wait_for([&] { return loud_samples(raw) > 2000; }, 5s);
      }
    }
    EXPECT_EQ(std::filesystem::exists(raw), on) << "sound off: the audio device is never opened";
    if (on) {
      EXPECT_GT(loud_samples(raw), 2000) << "the disk driver wrote silence";
    }
  }
}

TEST(SoundDesktop, TonesAreShortSoftAndEachItsOwn) {
  const auto right = tone_samples(Tone::right, 44100);
  const auto wrong = tone_samples(Tone::wrong, 44100);
  const auto chime = tone_samples(Tone::level_end, 44100);
  for (const auto* tone : {&right, &wrong, &chime}) {
    ASSERT_FALSE(tone->empty());
    EXPECT_LT(tone->size(), 44100u) << "under a second";
    const auto [low, high] = std::minmax_element(tone->begin(), tone->end());
    EXPECT_LT(std::max(-static_cast<int>(*low), static_cast<int>(*high)), 32767 / 2) << "soft";
    EXPECT_LT(std::abs(tone->front()) + std::abs(tone->back()), 200) << "no click at the ends";
  }
  EXPECT_NE(right, wrong);
  EXPECT_GT(chime.size(), right.size()) << "the level's end rings on a little longer";
}

#if defined(__linux__)

// A program of the test's own, in the background, ended (by its id) when the test ends.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // Its warnings (a daemon run as root, no D-Bus) are not the test's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
      pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&quiet);
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A Speech that notes each text and stop it hands on to the real one: the texts sent.
class NotingSpeech final : public Speech {
 public:
  explicit NotingSpeech(std::unique_ptr<Speech> real) : real_(std::move(real)) {}
  std::vector<std::string> sent;
  void speak(std::string_view text) override {
    sent.emplace_back(text);
    real_->speak(text);
  }
  void stop() override {
    sent.emplace_back("<stop>");
    real_->stop();
  }
  bool speaking() override { return real_->speaking(); }
  KoreanVoice korean_voice() override { return real_->korean_voice(); }

 private:
  std::unique_ptr<Speech> real_;
};

// A PulseAudio of the test's own with a null sink whose monitor is recorded, and the runtime
// directory in which the speech-dispatcher the game starts finds it.
class OwnAudio {
 public:
  explicit OwnAudio(const TempDir& dir)
      : runtime_("XDG_RUNTIME_DIR"),
        pulse_("PULSE_SERVER"),
        address_("SPEECHD_ADDRESS"),
        recording(dir.path() / "speech.raw") {
    unset_env("SPEECHD_ADDRESS");
    set_env("XDG_RUNTIME_DIR", (dir.path() / "run").string());
    std::filesystem::create_directories(dir.path() / "run");
    const std::string socket = (dir.path() / "pulse.sock").string();
    set_env("PULSE_SERVER", "unix:" + socket);
    daemon_.emplace(std::vector<std::string>{
        "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
        "--disallow-exit", "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
        "--load=module-null-sink sink_name=null"});
    if (!daemon_->started() ||
        !wait_for([] { return std::system("pactl info >/dev/null 2>&1") == 0; }, 10s)) {
      return;
    }
    recorder_.emplace(std::vector<std::string>{
        "sh", "-c",
        "exec parec -d null.monitor --raw --format=s16le --rate=16000 --channels=1 > '" +
            recording.string() + "'"});
    std::this_thread::sleep_for(300ms);
    ready = true;
  }
  static std::optional<std::string> missing_program() {
    for (const char* program : {"pulseaudio", "parec", "pactl", "speech-dispatcher"}) {
      if (!installed(program)) {
        return program;
      }
    }
    return std::nullopt;
  }

 private:
  EnvGuard runtime_, pulse_, address_;
  std::optional<Child> daemon_;
  std::optional<Child> recorder_;

 public:
  const std::filesystem::path recording;
  bool ready = false;
};

// Loud samples heard from now until the speech has ended.
int heard_until_silent(Speech& speech, const std::filesystem::path& recording) {
  const int before = loud_samples(recording);
  wait_for([&] { return speech.speaking(); }, 2s);
  wait_for([&] { return !speech.speaking(); }, 60s);
  std::this_thread::sleep_for(300ms);  // the sink's last buffer
  return loud_samples(recording) - before;
}

// A study screen of three events and a question of four options, in short Korean.
std::unique_ptr<FakeContent> short_korean_level() {
  Trial trial;
  trial.prompt = "가장 먼저 한 일은?";
  trial.options = {"세수", "아침", "산책", "약"};
  trial.correct_index = 0;
  trial.answer = "세수";
  FakeLevel level{{{"있었던 일", {"1. 세수", "2. 아침", "3. 산책"}, ""}}, {trial}};
  return std::make_unique<FakeContent>(std::vector<FakeLevel>{level}, 2);
}

// Every line of a study screen and of a question is heard to its end: the screen's sound is
// as long as its lines' spoken one by one, where the default priority kept the last line alone.
TEST(ReadAloudLinux, EveryLineOfAStudyAndAQuestionScreenIsHeardToItsEnd) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "libspeechd's replies do not come under AddressSanitizer";
#endif
  if (const auto program = OwnAudio::missing_program()) {
    GTEST_SKIP() << *program << " is needed (scripts/lib/common.sh installs it)";
  }
  TempDir dir;
  OwnAudio audio(dir);
  if (!audio.ready) {
    GTEST_SKIP() << "PulseAudio does not start here";
  }
  write_file(dir.path() / "quarlo_65_temporal_order_settings.txt",
             "high_contrast=off\nsound=off\nread_aloud=on\nshow_answer=off\n");
  EngineOptions options = test_options(dir.path(), 1440, 900, short_korean_level());
  auto noting = std::make_unique<NotingSpeech>(make_system_speech());
  NotingSpeech& sent = *noting;
  options.speech = std::move(noting);
  Game game(std::move(options));
  ASSERT_TRUE(wait_for([&] { return game.speech->korean_voice() != KoreanVoice::unknown; }, 20s));
  ASSERT_EQ(game.speech->korean_voice(), KoreanVoice::found) << "espeak-ng speaks Korean";
  for (const bool study : {true, false}) {
    game._start_new_game();
    if (!study) {
      game._advance_study();
    }
    sent.sent.clear();
    run_frame(game, false);
    const std::vector<std::string> lines(sent.sent.begin() + 1, sent.sent.end());
    ASSERT_EQ(sent.sent.front(), "<stop>");
    const int whole = heard_until_silent(*game.speech, audio.recording);
    int one_by_one = 0;
    for (const std::string& line : lines) {
      game.speech->speak(line);
      one_by_one += heard_until_silent(*game.speech, audio.recording);
    }
    std::printf("%s screen: %zu lines sent: ", study ? "study" : "question", lines.size());
    for (const std::string& line : lines) {
      std::printf("[%s] ", line.c_str());
    }
    std::printf("\n  heard whole %.2f s, its lines one by one %.2f s\n", whole / 16000.0,
                one_by_one / 16000.0);
    EXPECT_EQ(lines.size(), study ? 5u : 5u) << "title or question, three events or four options";
    EXPECT_GT(whole, one_by_one * 8 / 10) << "a line was cut off by the next";
    game._leave_game();
  }
  // A wrong answer's feedback, frames at the real rate: it stays while its line is heard, then
  // for its fixed frames.
  game._start_new_game();
  game._advance_study();
  run_frame(game, false);
  wait_for([&] { return !game.speech->speaking(); }, 30s);
  game._handle_choice(1);
  int frames = 0;
  const auto answered = std::chrono::steady_clock::now();
  while (game.state == GameState::FEEDBACK && frames < 20 * FPS) {
    run_frame(game, false);
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / FPS));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - answered).count();
  std::printf("wrong answer's feedback with read-aloud: %d frames, %.2f s\n", frames, seconds);
  EXPECT_GT(frames, FEEDBACK_DURATION + FPS / 2) << "its line was heard before it went";
  EXPECT_LE(frames, FEEDBACK_SPEECH_MAX_FRAMES);
}

TEST(ReadAloudLinux, SpeechDispatcherSaysTheGamesKoreanThroughItsOwnAudio) {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer libspeechd's threaded connection never answers the list of voices,
  // which the game leaves unwaited on; the plain build runs this test against the real service.
  GTEST_SKIP() << "libspeechd's replies do not come under AddressSanitizer";
#endif
  for (const char* program : {"pulseaudio", "parec", "pactl", "speech-dispatcher"}) {
    if (!installed(program)) {
      GTEST_SKIP() << program << " is needed (scripts/lib/common.sh installs it)";
    }
  }
  TempDir dir;
  // A speech-dispatcher and a PulseAudio of the test's own: their sockets lie in this runtime
  // directory, and speech-dispatcher, started by the game, plays to this PulseAudio.
  const EnvGuard runtime("XDG_RUNTIME_DIR");
  const EnvGuard pulse("PULSE_SERVER");
  const EnvGuard address("SPEECHD_ADDRESS");
  const EnvGuard driver("SDL_AUDIODRIVER");
  unset_env("SPEECHD_ADDRESS");
  set_env("XDG_RUNTIME_DIR", (dir.path() / "run").string());
  std::filesystem::create_directories(dir.path() / "run");
  const std::string socket = (dir.path() / "pulse.sock").string();
  set_env("PULSE_SERVER", "unix:" + socket);
  const Child daemon({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--use-pid-file=no", "--disallow-exit",
                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                      "--load=module-null-sink sink_name=null"});
  ASSERT_TRUE(daemon.started());
  if (!wait_for([] { return std::system("pactl info >/dev/null 2>&1") == 0; }, 10s)) {
    GTEST_SKIP() << "PulseAudio does not start here";
  }
  const std::filesystem::path recording = dir.path() / "speech.raw";
  const Child recorder({"sh", "-c",
                        "exec parec -d null.monitor --raw --format=s16le --rate=16000 "
                        "--channels=1 > '" +
                            recording.string() + "'"});
  std::this_thread::sleep_for(300ms);
  {
    write_file(dir.path() / "quarlo_65_temporal_order_settings.txt",
               "high_contrast=off\nsound=off\nread_aloud=on\nshow_answer=off\n");
    EngineOptions options = test_options(dir.path());
    options.speech = make_system_speech();
    Game game(std::move(options));
    const auto before = std::chrono::steady_clock::now();
    run_frame(game);  // the menu: its title and start line
    EXPECT_LT(std::chrono::steady_clock::now() - before, 200ms) << "speaking never holds a frame";
    EXPECT_TRUE(wait_for([&] { return game.speech->korean_voice() != KoreanVoice::unknown; }, 20s));
    EXPECT_EQ(game.speech->korean_voice(), KoreanVoice::found) << "espeak-ng speaks Korean";
    EXPECT_TRUE(wait_for([&] { return loud_samples(recording) > 4000; }, 20s))
        << "nothing was heard from speech-dispatcher";
    const int heard = loud_samples(recording);
    game._start_new_game();  // a new screen interrupts the menu's lines and says its own
    run_frame(game);
    EXPECT_TRUE(wait_for([&] { return loud_samples(recording) > heard + 4000; }, 20s));
  }
  // The speech-dispatcher the game started leaves on its own once no client is left (its
  // timeout); the test's runtime directory goes with the test.
}

TEST(ReadAloudLinux, WithoutASpeechServiceTheGameStartsAndSaysNothing) {
  TempDir dir;
  const EnvGuard address("SPEECHD_ADDRESS");
  // A socket that no speech-dispatcher serves, which the library will not start one for.
  set_env("SPEECHD_ADDRESS", "unix_socket:" + (dir.path() / "none.sock").string());
  std::unique_ptr<Speech> speech = make_system_speech();
  const auto before = std::chrono::steady_clock::now();
  speech->speak("맞았습니다.");
  speech->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
  EXPECT_TRUE(wait_for([&] { return speech->korean_voice() == KoreanVoice::no_service; }, 10s));
}

#elif defined(_WIN32)

TEST(ReadAloudWindows, SapiAnswersThroughItsSeamWithoutHoldingUpTheGame) {
  std::unique_ptr<Speech> speech = make_system_speech();
  const auto before = std::chrono::steady_clock::now();
  speech->speak("맞았습니다.");
  speech->stop();
  speech->speak("단계를 마쳤습니다.");
  EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
  // Wine's SAPI may have no voice at all; either answer is fine, as long as one comes.
  EXPECT_TRUE(wait_for([&] { return speech->korean_voice() != KoreanVoice::unknown; }, 20s));
}

#endif

}  // namespace
}  // namespace ramondi::testing
