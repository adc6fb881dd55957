// The game's few sounds, made in code and played through SDL audio.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ramondi {

enum class Tone { right, wrong, level_end };

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts the tone, cutting short the one still playing; returns at once.
  virtual void play(Tone tone) = 0;
};

// Sound through SDL audio (its SDL_AUDIODRIVER rules), the device opened at the first tone and
// never before. Where SDL has no audio the game stays silent and says nothing.
std::unique_ptr<Sound> make_sdl_sound();

// The samples of a tone, mono signed 16-bit at `rate` samples a second: a soft rising pair of
// notes for a right answer, a low gentle falling one for a wrong one, a small chime of three
// notes for a level's end; each fades in and out, so that no click is heard.
std::vector<std::int16_t> tone_samples(Tone tone, int rate);

}  // namespace ramondi
