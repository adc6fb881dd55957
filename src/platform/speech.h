// Read-aloud through the platform's own speech service: speech-dispatcher on Linux, SAPI 5 on
// Windows, the browser's speechSynthesis. Never through the game's SDL audio. A call never waits
// on the service: one that fails or hangs is left, and the game says nothing.
#pragma once

#include <memory>
#include <string_view>

namespace ramondi {

// Whether the service has a Korean voice, as far as it has told yet; no_service: there is no
// speech service to ask at all.
enum class KoreanVoice { unknown, found, missing, no_service };

class Speech {
 public:
  virtual ~Speech() = default;
  // Says `text` in Korean after what is being said; returns at once.
  virtual void speak(std::string_view text) = 0;
  // Silences what is being said and what waits to be said; returns at once.
  virtual void stop() = 0;
  // Whether something given to speak() is still being said or waits to be, as far as the
  // service has told; returns at once.
  virtual bool speaking() = 0;
  // Asking may start the service, so that a later answer knows.
  virtual KoreanVoice korean_voice() = 0;
};

// The program a player installs for read-aloud where the service is a program of its own
// (speech-dispatcher on Linux); empty where it comes with the system.
std::string_view speech_service_program();

// The platform's service, reached only once it is first used; where there is none (macOS, or
// a build without it), one that says nothing and has no Korean voice.
std::unique_ptr<Speech> make_system_speech();

}  // namespace ramondi
