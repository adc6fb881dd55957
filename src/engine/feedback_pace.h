// How long an answer's feedback stays when the player's settings ask for time: while 읽어 주기
// is on, until its words have been heard, and after a wrong answer with 정답 보여 주기 on,
// until a press. With both off it never holds, and the feedback keeps its fixed frames.
#pragma once

#include "content/constants.h"

namespace ramondi {

// The most an answer's feedback is kept for its speech, its fixed frames included.
inline constexpr int FEEDBACK_SPEECH_MAX_FRAMES = 10 * FPS;
// While read-aloud speaks, a press that would move on is taken after this many frames.
inline constexpr int FEEDBACK_PRESS_AFTER_FRAMES = 2 * FPS;

class FeedbackPace {
 public:
  // At an answer: `for_speech`, whether 읽어 주기 is on; `for_press`, a wrong answer while 정답
  // 보여 주기 is on. `frames` is the feedback's fixed length.
  void start(bool for_speech, bool for_press, int frames);
  // Each frame of the feedback, its timer run out or not.
  void count_frame() { ++frames_shown_; }
  // One frame of the feedback's timer: whether it starts again from its fixed length rather than
  // counting down, which it does while speech goes on, until the feedback has lasted its
  // longest.
  bool holds_timer(bool speaking);
  int frames() const { return frames_; }
  // Whether the feedback, its timer run out, stays until a press.
  bool waits_for_press() const { return for_press_; }
  // Whether a press now ends the feedback: while read-aloud speaks, only after a while.
  bool takes_press(bool speaking) const;
  // Whether frames must go on to reach a later answer of holds_timer or takes_press.
  bool needs_frames(bool speaking) const;
  // The feedback is over.
  void end() { *this = FeedbackPace(); }

 private:
  bool for_speech_ = false;
  bool for_press_ = false;
  int frames_ = 0;        // the feedback's fixed length
  int held_ = 0;          // frames the timer was held
  int frames_shown_ = 0;  // frames since the answer
};

}  // namespace ramondi
