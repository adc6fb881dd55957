// The last chance of the rows that no place took, when the player closes the window: instead of
// ending with them lost, the window stays and says so calmly, with the session file's place.
// Space tries them again; Escape or the window's close button ends the game without them.
#pragma once

#include <optional>
#include <string>

#include "engine/choice_engine.h"

namespace ramondi {

class UnsavedAtQuit {
 public:
  enum class Outcome { kept, let_go };

  // `failure`: why the last try at the rows failed, as the program's last line would say.
  UnsavedAtQuit(ChoiceGame& game, std::string failure);

  // Shows the screen, frame by frame, until the rows are kept or let go.
  Outcome run();
  // What one event does: Space or Enter tries the rows again (kept once they are written),
  // Escape or a quit lets them go; none while the screen stays.
  std::optional<Outcome> handle(const SDL_Event& event);
  // The screen as it stands, presented in the window.
  void draw();
  // With 읽어 주기 on, says what the screen says, in place of whatever was being said.
  void read_aloud();

  // Why the last try failed, naming the session file.
  const std::string& failure() const { return failure_; }
  bool retry_failed() const { return retry_failed_; }

 private:
  ChoiceGame& game_;
  std::string failure_;
  bool retry_failed_ = false;
};

}  // namespace ramondi
