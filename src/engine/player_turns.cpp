/*
 * Keeps the number of the player whose turn it is beside the roster, and turns that number into
 * session loggers and chooser pages. load() belongs before the other calls: it fills the roster
 * and makes the first listed player the current one. choose() then moves the turn, goes back to
 * the first page and returns the logger of the new player.
 */
#include "engine/player_turns.h"

#include <algorithm>
#include <utility>

namespace ramondi {

std::vector<std::filesystem::path> session_files(const SessionLogger& logger) {
  std::vector<std::filesystem::path> files{logger.file_path()};
  if (const auto& fallback = logger.fallback_dir()) {
    const std::filesystem::path file = *fallback / logger.file_path().filename();
    // Without this test a fallback equal to the log's own directory would list the same file
    // twice.
    if (file != files.front()) {
      files.push_back(file);
    }
  }
  return files;
}

PlayerTurns::PlayerTurns(std::string game_key, std::filesystem::path log_dir,
                         std::optional<std::filesystem::path> fallback_dir, SessionFileEnv& env,
                         LocalClock clock, SteadyClock steady_clock)
    : roster_(std::move(game_key), std::move(log_dir), std::move(fallback_dir), env),
      clock_(std::move(clock)),
      steady_clock_(std::move(steady_clock)) {}

void PlayerTurns::load() {
  roster_.load();
  const std::vector<Player> listed = roster_.listed();
  current_ = listed.empty() ? FIRST_PLAYER : listed.front().number;
  page = 0;
}

std::string PlayerTurns::current_name() const {
  const Player* player = roster_.find(current_);
  return shared() && player ? player->name : std::string();
}

int PlayerTurns::page_count() const {
  const int listed = static_cast<int>(roster_.listed().size());
  // Rounds up: 9 players at 8 a page give (9 + 7) / 8 = 2 pages. An empty list gives 0, raised to
  // 1 so that the clamp in page_players() keeps a valid range.
  return std::max(1, (listed + CHOOSER_PAGE_SIZE - 1) / CHOOSER_PAGE_SIZE);
}

std::vector<Player> PlayerTurns::page_players() const {
  const std::vector<Player> listed = roster_.listed();
  // `page` is a public field and may be out of range, so it is clamped for this read and left
  // unchanged. Page 1 of 9 players runs from 8 to 9, a single player.
  const auto first = static_cast<std::size_t>(std::clamp(page, 0, page_count() - 1)) *
                     static_cast<std::size_t>(CHOOSER_PAGE_SIZE);
  const std::size_t end = std::min(listed.size(), first + CHOOSER_PAGE_SIZE);
  return first < end ? std::vector<Player>(listed.begin() + static_cast<std::ptrdiff_t>(first),
                                           listed.begin() + static_cast<std::ptrdiff_t>(end))
                     : std::vector<Player>();
}

SessionLogger PlayerTurns::choose(int number) {
  // A list that no place takes only forgets who played last.
  roster_.chosen(number);
  current_ = number;
  page = 0;
  return logger();
}

SessionLogger PlayerTurns::logger_of(int number) const {
  return roster_.logger_for(number, clock_, steady_clock_);
}

}  // namespace ramondi
