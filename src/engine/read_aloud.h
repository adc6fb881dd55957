// Read-aloud: what each screen says (screen_words, a table by state in read_aloud.cpp), apart
// from noticing that the screen changed (ReadAloud). The engine owns one and calls it each frame
// while 읽어 주기 is on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "content/constants.h"
#include "platform/speech.h"

namespace ramondi {

class ChoiceGame;

// What a screen says: its lines in reading order, and the line of the option or toggle the
// ring is on (empty where the screen has none).
struct ScreenWords {
  std::vector<std::string> lines;
  std::string focused;
};

// The words of the game's current screen, in the build's own words: the browser's name the
// page's buttons, the desktop's its keys and presses.
ScreenWords screen_words(const ChoiceGame& game);

// "보기 2: 밥을 먹었습니다", an option as it is read, counted from 1.
std::string spoken_option(const ChoiceGame& game, int index);

class ReadAloud {
 public:
  // The screen shown (the engine's screen identity), the ring's place and the settings' states.
  struct Moment {
    std::tuple<GameState, int, bool, std::uint64_t> screen;
    int focus = 0;
    int choices = 0;
    bool operator==(const Moment&) const = default;
  };
  using Words = std::function<ScreenWords()>;

  // A new screen silences what is still being said and queues each of its lines, so every line
  // is heard to its end; a ring or toggle that moved on the same screen silences the rest and
  // says its line alone. The same moment says nothing.
  void follow(const Moment& moment, const Words& words, Speech& speech);
  // The key A: the screen once more from its first line.
  void say_again(const Words& words, Speech& speech);
  // 읽어 주기 is off: the next follow() says its screen whole.
  void forget() { said_for_.reset(); }

 private:
  std::optional<Moment> said_for_;
};

}  // namespace ramondi
