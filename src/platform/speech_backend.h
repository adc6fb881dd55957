// A desktop speech service's own calls, which may block or hang: the threaded form makes them on
// a thread of its own, so the game never waits on them.
#pragma once

#include <memory>
#include <string>

#include "platform/speech.h"

namespace ramondi {

class SpeechBackend {
 public:
  virtual ~SpeechBackend() = default;
  // Connects to the service; false when there is none. Called first, once.
  virtual bool open() = 0;
  virtual bool has_korean_voice() = 0;
  // Queues the text after what is being said.
  virtual void say(const std::string& text) = 0;
  // Silences what is being said and what is queued.
  virtual void cancel() = 0;
  // Whether the service is still saying or holding something it was given.
  virtual bool speaking() = 0;
};

// The Speech over `backend`, whose calls run in order on a thread started at the first use. An
// end of the game waits a moment for that thread, and leaves it when it hangs.
std::unique_ptr<Speech> threaded_speech(std::unique_ptr<SpeechBackend> backend);

// This platform's desktop service: speech-dispatcher on Linux, SAPI 5 on Windows; null
// elsewhere.
std::unique_ptr<SpeechBackend> system_speech_backend();

}  // namespace ramondi
