#include "engine/continuing.h"

#include <exception>

#include "player_data/progress_file.h"
#include "presentation/records_view.h"

namespace ramondi {

void Continuing::read(int total_levels) {
  level_ = read_progress(logger_, total_levels);
}

void Continuing::keep(std::optional<int> level) {
  if (level && level_ && *level <= *level_) {
    return;
  }
  level_ = level;
  try {
    write_progress(logger_, level);
  } catch (const std::exception&) {
    // Only the way back to this level is lost, and only once the program ends; the game and
    // its rows go on.
  }
}

std::string Continuing::label(const LanguageManager& lang) const {
  if (!offered()) {
    return {};
  }
  return fill_text(lang.get_text("continue_open"), {std::to_string(*level_)});
}

}  // namespace ramondi
