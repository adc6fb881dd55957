// The records screen opened (RecordsShown holds what it shows), and what the menu shows of the
// kept progress.
#include "engine/choice_engine.h"
#include "presentation/records_view.h"

namespace ramondi {

void ChoiceGame::_open_records() {
  state = GameState::RECORDS;
  if (records.open()) {
    redraw_needed = true;
  }
}

std::string ChoiceGame::_continue_label() const {
  if (!can_continue()) {
    return {};
  }
  return fill_text(language_manager.get_text("continue_open"), {std::to_string(*continue_level)});
}

}  // namespace ramondi
