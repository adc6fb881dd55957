/*
 * Decides frame by frame how long feedback lasts: start() clears the last answer's counters,
 * holds_timer() spends held_, and the press tests compare frames_shown_ with their threshold.
 */
#include "engine/feedback_pace.h"

namespace ramondi {

void FeedbackPace::start(bool for_speech, bool for_press, int frames) {
  *this = FeedbackPace();
  for_speech_ = for_speech;
  for_press_ = for_press;
  frames_ = frames;
}

bool FeedbackPace::holds_timer(bool speaking) {
  // Leaves room for the fixed length, which still runs after the last hold.
  if (!for_speech_ || !speaking || held_ + frames_ >= FEEDBACK_SPEECH_MAX_FRAMES) {
    return false;
  }
  ++held_;
  return true;
}

bool FeedbackPace::takes_press(bool speaking) const {
  return for_press_ && (!for_speech_ || !speaking || frames_shown_ >= FEEDBACK_PRESS_AFTER_FRAMES);
}

bool FeedbackPace::needs_frames(bool speaking) const {
  return for_press_ && for_speech_ && speaking && frames_shown_ < FEEDBACK_PRESS_AFTER_FRAMES;
}

}  // namespace ramondi
