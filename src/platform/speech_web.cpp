// Read-aloud in the browser: the page's speechSynthesis, each utterance in Korean ("ko-KR", set
// before it is spoken) with a Korean voice where the browser lists one. The browser speaks on its
// own, so nothing here waits.
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <string>

#include "platform/speech.h"

// clang-format off
// No backslash in these bodies: the macro hands them on as C text, where one would be an escape.
EM_JS(void, ramondi_js_speak, (const char* text, int length), {
  try {
    var synth = window.speechSynthesis;
    if (!synth || typeof SpeechSynthesisUtterance === "undefined") {
      return;
    }
    var utterance = new SpeechSynthesisUtterance(UTF8ToString(text, length));
    utterance.lang = "ko-KR";
    var voices = synth.getVoices() || [];
    for (var i = 0; i < voices.length; i++) {
      var lang = String(voices[i].lang).toLowerCase();
      if (lang === "ko" || lang.indexOf("ko-") === 0 || lang.indexOf("ko_") === 0) {
        try {
          utterance.voice = voices[i];
        } catch (e) {
          // Not a voice the browser made; the language alone chooses one.
        }
        break;
      }
    }
    synth.speak(utterance);
  } catch (e) {
    // The game goes on without its voice.
  }
});

EM_JS(void, ramondi_js_stop_speaking, (), {
  try {
    if (window.speechSynthesis) {
      window.speechSynthesis.cancel();
    }
  } catch (e) {
  }
});

EM_JS(int, ramondi_js_speaking, (), {
  try {
    var synth = window.speechSynthesis;
    return synth && (synth.speaking || synth.pending) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// 0 while the browser lists no voice yet (it loads them later), 1 a Korean one, 2 none, 3 no
// speech at all.
EM_JS(int, ramondi_js_korean_voice, (), {
  try {
    var synth = window.speechSynthesis;
    if (!synth || typeof SpeechSynthesisUtterance === "undefined") {
      return 3;
    }
    var voices = synth.getVoices() || [];
    if (voices.length === 0) {
      return 0;
    }
    for (var i = 0; i < voices.length; i++) {
      var lang = String(voices[i].lang).toLowerCase();
      if (lang === "ko" || lang.indexOf("ko-") === 0 || lang.indexOf("ko_") === 0) {
        return 1;
      }
    }
    return 2;
  } catch (e) {
    return 2;
  }
});
// clang-format on

namespace ramondi {

namespace {

class BrowserSpeech final : public Speech {
 public:
  void speak(std::string_view text) override {
    ramondi_js_speak(text.data(), static_cast<int>(text.size()));
  }
  void stop() override { ramondi_js_stop_speaking(); }
  bool speaking() override { return ramondi_js_speaking() != 0; }
  KoreanVoice korean_voice() override {
    switch (ramondi_js_korean_voice()) {
      case 0:
        return KoreanVoice::unknown;
      case 1:
        return KoreanVoice::found;
      case 3:
        return KoreanVoice::no_service;
      default:
        return KoreanVoice::missing;
    }
  }
};

}  // namespace

std::unique_ptr<Speech> make_system_speech() {
  return std::make_unique<BrowserSpeech>();
}

}  // namespace ramondi

#endif
