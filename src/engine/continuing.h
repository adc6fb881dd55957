// Continuing (이어서 하기): the level a new game can start from, the one after the furthest level
// summary reached, kept in the progress file beside the session file (progress_file.h), and the
// menu's words for it. The engine owns one and starts the game it offers.
#pragma once

#include <optional>
#include <string>

#include "content/language.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

class Continuing {
 public:
  // Reads and writes beside `logger`'s session file, which outlives it; touches no file here.
  explicit Continuing(SessionLogger& logger) : logger_(logger) {}

  // Takes the level kept beside the logger's session file, 1 to `total_levels`; none where the
  // file is missing or unusable.
  void read(int total_levels);
  // The kept level, 1 to the number of levels; none: nothing kept.
  const std::optional<int>& level() const { return level_; }
  // Whether the menu offers to continue: a kept level of 2 or more.
  bool offered() const { return level_ && *level_ >= 2; }
  // The index, from 0, of the level a continued game starts at; only while offered().
  int start_index() const { return *level_ - 1; }
  // Keeps `level` (none: the game was finished, nothing to continue) and writes it. A level
  // below the one kept changes nothing, so a game from level 1 again loses no way back. A
  // place that refuses the file leaves the level kept for this run alone.
  void keep(std::optional<int> level);
  // The desktop menu's continue button's text; empty while nothing is offered.
  std::string label(const LanguageManager& lang) const;

 private:
  SessionLogger& logger_;
  std::optional<int> level_;
};

}  // namespace ramondi
