// Who plays now, among the people sharing one copy (player_roster.h), and the chooser's pages.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "player_data/player_roster.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

// The session files the records read of a logger's player: its own and its fallback's.
std::vector<std::filesystem::path> session_files(const SessionLogger& logger);

// Players on one page of the chooser.
inline constexpr int CHOOSER_PAGE_SIZE = 8;

class PlayerTurns {
 public:
  // Touches no file; the dirs and clocks are the first player's logger's.
  PlayerTurns(std::string game_key, std::filesystem::path log_dir,
              std::optional<std::filesystem::path> fallback_dir, SessionFileEnv& env,
              LocalClock clock, SteadyClock steady_clock);

  // Reads who shares the copy; the one who played last is the one playing until another is
  // chosen. Never throws.
  void load();
  // Whether two or more are on the list, so that the game asks who plays.
  bool shared() const { return roster_.listed().size() >= 2; }
  int current() const { return current_; }
  // The name of the one playing; empty while nobody else shares the copy.
  std::string current_name() const;

  // The chooser's page in view, and how many there are.
  int page = 0;
  int page_count() const;
  // The listed players on the page in view, the one who played last first.
  std::vector<Player> page_players() const;

  // `number` plays from now on, first in the list from now on; the logger of their files.
  SessionLogger choose(int number);
  // The logger of the one playing, and of any player, with the clocks of the game's own.
  SessionLogger logger() const { return logger_of(current_); }
  SessionLogger logger_of(int number) const;
  // The list itself, for the players screen.
  PlayerRoster& roster() { return roster_; }
  const PlayerRoster& roster() const { return roster_; }

 private:
  PlayerRoster roster_;
  LocalClock clock_;
  SteadyClock steady_clock_;
  int current_ = FIRST_PLAYER;
};

}  // namespace ramondi
