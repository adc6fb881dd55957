#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#ifdef __EMSCRIPTEN__
// Brings in what SDL's Web Audio output needs of Emscripten (web_audio_library.js).
extern "C" void ramondi_js_web_audio_deps();
#endif

namespace ramondi {

namespace {

struct Note {
  double start_s;
  double length_s;
  double hertz;
};

// Well under full scale: a tone to hear beside the screen, not over the room.
constexpr double LOUDNESS = 0.22;
constexpr double FADE_IN_S = 0.012;
constexpr int SAMPLE_RATE = 44100;

std::vector<Note> notes_of(Tone tone) {
  switch (tone) {
    case Tone::right:
      return {{0.0, 0.12, 659.25}, {0.10, 0.20, 880.0}};  // E5, A5
    case Tone::wrong:
      return {{0.0, 0.18, 246.94}, {0.15, 0.28, 196.0}};  // B3, G3
    case Tone::level_end:
      return {{0.0, 0.30, 523.25}, {0.14, 0.30, 659.25}, {0.28, 0.50, 783.99}};  // C5, E5, G5
  }
  return {};
}

class SdlSound final : public Sound {
 public:
  ~SdlSound() override {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
    }
    if (opened_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  void play(Tone tone) override {
    if (!open()) {
      return;
    }
    const std::vector<std::int16_t>& samples = tones_[static_cast<std::size_t>(tone)];
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  }

 private:
  bool open() {
    if (tried_) {
      return device_ != 0;
    }
    tried_ = true;
#ifdef __EMSCRIPTEN__
    ramondi_js_web_audio_deps();
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return false;
    }
    opened_ = true;
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    // No changes allowed: SDL converts to what the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      return false;
    }
    for (const Tone tone : {Tone::right, Tone::wrong, Tone::level_end}) {
      tones_[static_cast<std::size_t>(tone)] = tone_samples(tone, SAMPLE_RATE);
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool tried_ = false;
  bool opened_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::array<std::vector<std::int16_t>, 3> tones_;
};

}  // namespace

std::vector<std::int16_t> tone_samples(Tone tone, int rate) {
  const std::vector<Note> notes = notes_of(tone);
  double end_s = 0;
  for (const Note& note : notes) {
    end_s = std::max(end_s, note.start_s + note.length_s);
  }
  std::vector<double> mix(static_cast<std::size_t>(end_s * rate) + 1, 0.0);
  for (const Note& note : notes) {
    const auto first = static_cast<std::size_t>(note.start_s * rate);
    const auto count = static_cast<std::size_t>(note.length_s * rate);
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      // A quick rise, then a bell-like fall to nothing at the note's end.
      const double rise = std::min(1.0, t / FADE_IN_S);
      const double fall = std::pow(1.0 - t / note.length_s, 2.0);
      mix[first + i] += rise * fall * std::sin(2 * std::numbers::pi * note.hertz * t);
    }
  }
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const double value = std::clamp(mix[i] * LOUDNESS, -1.0, 1.0);
    samples[i] = static_cast<std::int16_t>(std::lround(value * 32767));
  }
  return samples;
}

std::unique_ptr<Sound> make_sdl_sound() {
  return std::make_unique<SdlSound>();
}

}  // namespace ramondi
