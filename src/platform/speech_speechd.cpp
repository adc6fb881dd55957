// Read-aloud on Linux: speech-dispatcher through libspeechd, which Debian's espeak-ng module
// gives a Korean voice. A machine without a running speech-dispatcher gets one started, as
// the library does; where none can start, the game says nothing.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <libspeechd.h>

#include <cstdlib>
#include <string_view>

#include "platform/speech_backend.h"

namespace ramondi {

namespace {

class SpeechdBackend final : public SpeechBackend {
 public:
  ~SpeechdBackend() override {
    if (connection_) {
      spd_close(connection_);
    }
  }

  bool open() override {
    char* error = nullptr;
    connection_ = spd_open2("ramondi", "read_aloud", nullptr, SPD_MODE_THREADED, nullptr,
                            /*autospawn=*/1, &error);
    std::free(error);
    if (!connection_) {
      return false;
    }
    spd_set_language(connection_, "ko");
    return true;
  }

  bool has_korean_voice() override {
    SPDVoice** voices = spd_list_synthesis_voices(connection_);
    bool found = false;
    for (SPDVoice** voice = voices; voice && *voice; ++voice) {
      const std::string_view language = (*voice)->language ? (*voice)->language : "";
      found = found || language == "ko" || language.starts_with("ko-");
    }
    if (voices) {
      free_spd_voices(voices);
    }
    return found;
  }

  void say(const std::string& text) override { spd_say(connection_, SPD_TEXT, text.c_str()); }

  void cancel() override { spd_cancel(connection_); }

 private:
  SPDConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechBackend> system_speech_backend() {
  return std::make_unique<SpeechdBackend>();
}

}  // namespace ramondi

#endif
