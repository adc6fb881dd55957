// font: desktop only (its characters stay out of the browser's font, which never shows them).
// The people who share one copy of the game, and where each one's files lie.
//
// The first player's files are those beside the session file, as in a copy nobody shares. Every
// further player has a folder of their own beside them, `players/<number>/`, holding the same
// files under the same names, and a file naming them:
//
//   quarlo_65_temporal_order player 1
//   name=박철수
//   listed=yes
//
// (`listed=no`: taken off the list, their files kept). The first player's name file lies beside
// the session file, written once a second player comes. The list itself, the one who played
// last first, is `<game key>_players.txt` beside the session file:
//
//   quarlo_65_temporal_order players 1
//   player=2 박철수
//   player=1 김영희
//   removed=3 이순자
//
// The list keeps the order; each folder's own file keeps its name, so that a list that two
// copies wrote at once, or one lost or damaged, is made whole again from the folders: a folder
// that the list misses joins it, and what a folder says of its player wins over the list. Both
// files are side files (side_file.h), read forgivingly and written in one step.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session_log/session_file_env.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

inline constexpr std::string_view PLAYERS_FILE_SUFFIX = "_players.txt";
inline constexpr std::string_view PLAYER_NAME_FILE_SUFFIX = "_player.txt";
inline constexpr std::string_view PLAYERS_FOLDER = "players";
inline constexpr std::size_t PLAYERS_FILE_MAX_BYTES = 64 * 1024;
inline constexpr std::size_t PLAYER_NAME_FILE_MAX_BYTES = 256;
// A name's length in characters, after its outer spaces are trimmed.
inline constexpr std::size_t PLAYER_NAME_MAX_CHARS = 12;
inline constexpr int FIRST_PLAYER = 1;

struct Player {
  int number = FIRST_PLAYER;  // names the folder; the first player's files need none
  std::string name;           // empty: the first player, before anyone else came
  bool removed = false;       // off the chooser's list, every file kept
  friend bool operator==(const Player&, const Player&) = default;
};

// Why a name cannot be taken, if it cannot.
enum class NameProblem { none, blank, taken, unfit };

// The name without the spaces around it.
std::string trimmed_name(std::string_view name);
// Whether a character may stand in a name: a Hangul syllable, a Latin letter, a digit, a space.
bool name_character(char32_t code_point);
// What is wrong with `name`, taken trimmed, as the name of player `number`: nothing left, a name
// another listed or removed player has, more than PLAYER_NAME_MAX_CHARS characters or a
// character that names do not hold.
NameProblem name_problem(std::string_view name, const std::vector<Player>& players, int number = 0);

// `players/<number>` under `dir`, or `dir` itself for the first player.
std::filesystem::path player_dir(const std::filesystem::path& dir, int number);

class PlayerRoster {
 public:
  // Touches no file. `log_dir` and `fallback_dir` are the first player's, as the logger's.
  PlayerRoster(std::string game_key, std::filesystem::path log_dir,
               std::optional<std::filesystem::path> fallback_dir, SessionFileEnv& env);

  // Reads the list and the folders afresh. A list missing or damaged is made again from the
  // folders and written back when anything else is there than the first player. When files
  // edited by hand take everyone off, the first in the list stays on. Never throws.
  void load();
  // Every player, the one who played last first, with those taken off the list.
  const std::vector<Player>& players() const { return players_; }
  // Those on the list, in its order.
  std::vector<Player> listed() const;
  const Player* find(int number) const;

  // Each change reads the list afresh, makes the change and writes it; false when no place
  // took the files, the change then showing in players() until the next read. A name is taken
  // trimmed.
  // Adds a player with a folder of their own; their number, or none when `name` has a problem.
  std::optional<int> add(std::string_view name, bool& kept);
  bool rename(int number, std::string_view name);
  // Off the list or back on it; the last one listed stays.
  bool set_removed(int number, bool removed);
  // `number` played now: first in the list.
  bool chosen(int number);

  // The logger of a player's rows and side files: `log_dir` and `fallback_dir` for the first,
  // their folders under both for the others.
  SessionLogger logger_for(int number, LocalClock clock = local_now,
                           SteadyClock steady_clock = steady_now) const;

 private:
  void read_list();
  void take_folders();
  // Claims the next free folder number where the list lives, by making its name file anew.
  std::optional<int> claim_folder();
  bool write_player(const Player& player);
  bool write_list();
  std::vector<std::filesystem::path> places() const;

  std::string game_key_;
  std::filesystem::path log_dir_;
  std::optional<std::filesystem::path> fallback_dir_;
  SessionFileEnv* env_;
  SessionLogger first_;  // reads and writes the list beside the first player's files
  std::vector<Player> players_;
};

}  // namespace ramondi
