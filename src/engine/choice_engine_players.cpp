// The records of each player, when several people share one copy of the game.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/choice_engine.h"

namespace ramondi {

// ---- The records of each player ----------------------------------------------------------------

void ChoiceGame::_switch_records(int step) {
  // A read still on its way is the records of the player shown until now: taken first, it can
  // no longer stand in for the next one's.
  _take_records(std::chrono::minutes(1));
  // The players on the list, then everyone's lines.
  std::vector<int> order;
  for (const Player& player : player_screens.turns().roster().listed()) {
    order.push_back(player.number);
  }
  order.push_back(0);
  const auto at = std::find(order.begin(), order.end(), records_player);
  const int count = static_cast<int>(order.size());
  const int index = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  records_player = order[static_cast<std::size_t>(((index + step) % count + count) % count)];
  records_first_row = 0;
  const std::int64_t today = local_day(local_clock());
  records_overview.clear();
  for (const Player& player : player_screens.turns().roster().listed()) {
    const SessionLogger logger = player_screens.turns().roster().logger_for(player.number);
    const SessionRecords read = read_session_records(session_files(logger), logger.game_key);
    if (player.number == records_player) {
      records = read;
    }
    records_overview.push_back(
        overview_line(player.name, player_overview(read, today), language_manager));
  }
  _read_records_answers();
  records_folder.locate(_records_files_shown());
  print_summary.clear();
}

std::vector<std::filesystem::path> ChoiceGame::_records_files_shown() const {
  if (!player_screens.turns().shared() || records_player == 0 ||
      records_player == player_screens.turns().current()) {
    return records_files;
  }
  return session_files(player_screens.turns().roster().logger_for(records_player));
}

std::optional<std::string> ChoiceGame::_records_player_name() const {
  const Player* whose = player_screens.turns().shared()
                            ? player_screens.turns().roster().find(records_player)
                            : nullptr;
  return whose ? std::optional<std::string>(whose->name) : std::nullopt;
}

bool ChoiceGame::_records_player_press(PointerPos pointer) {
  if (!player_screens.turns().shared()) {
    return false;
  }
  for (const bool next : {false, true}) {
    const std::string text =
        language_manager.get_text(next ? "records_next_player" : "records_previous_player");
    if (records_player_rect(metrics, ui_renderer->font_small, text, next)
            .contains(pointer.x, pointer.y)) {
      _switch_records(next ? 1 : -1);
      return true;
    }
  }
  return false;
}

}  // namespace ramondi
