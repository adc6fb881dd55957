// Test doubles of the speech and sound seams: they record, in order, what the game had said
// and played, and reach no service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"
#include "platform/speech.h"

namespace ramondi::testing {

// Marks a stop among the recorded texts.
inline constexpr std::string_view STOPPED = "<stop>";

class RecordingSpeech final : public Speech {
 public:
  std::vector<std::string> said;  // each text, and STOPPED where speech was silenced
  KoreanVoice voice = KoreanVoice::found;
  bool talking = false;  // what speaking() answers

  void speak(std::string_view text) override { said.emplace_back(text); }
  void stop() override { said.emplace_back(STOPPED); }
  bool speaking() override { return talking; }
  KoreanVoice korean_voice() override { return voice; }
};

class RecordingSound final : public Sound {
 public:
  std::vector<Tone> played;
  void play(Tone tone) override { played.push_back(tone); }
};

}  // namespace ramondi::testing
