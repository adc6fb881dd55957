// The desktop's real sound and speech: SDL's disk audio driver takes down what the game plays;
// on Linux a PulseAudio daemon of the test's own, with a null sink whose monitor parec records,
// takes down what speech-dispatcher and espeak-ng say for the game; on Windows SAPI 5 answers
// through its seam without holding up the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

#include "platform/sound.h"
#include "platform/speech.h"
#include "support/engine_fixture.h"
#include "support/env_guard.h"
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
