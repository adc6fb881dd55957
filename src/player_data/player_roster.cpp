/*
 * Keeps the roster of players in two kinds of text file and rebuilds it from them. Each load reads
 * the list for its order, then lets the name file in a player's folder overrule or complete what
 * the list said. Every change loads first, alters the vector in memory, then writes the player's
 * own file and the list as far as the change touches them. The helpers at the top turn lines and
 * files into players and refuse whatever does not parse. Failed writes come back as false, while
 * the vector keeps the change until the next load.
 */
#include "player_data/player_roster.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/utf8.h"
#include "session_log/side_file.h"
#include "session_log/whole_number.h"

namespace ramondi {

namespace {

// The leading space belongs to the text, as head() joins the game key and the format without
// adding one.
constexpr std::string_view LIST_FORMAT = " players 1";
constexpr std::string_view NAME_FORMAT = " player 1";
constexpr std::string_view LISTED_KEY = "player";
constexpr std::string_view REMOVED_KEY = "removed";
constexpr std::string_view NAME_KEY = "name";
constexpr std::string_view LISTED_FLAG = "listed";

std::string head(std::string_view game_key, std::string_view format) {
  return std::string(game_key) + std::string(format);
}

// A folder's or a line's number: decimal, 2 or more for a folder, without a leading zero.
std::optional<int> player_number(std::string_view digits) {
  // "12" gives 12, while "02" and "0" fail on their leading zero. A 1 passes here, as list lines
  // need it; take_folders() itself skips a folder of that number.
  int number = 0;
  if (digits.starts_with('0') || !parse_whole_number(digits, number) || number < FIRST_PLAYER) {
    return std::nullopt;
  }
  return number;
}

// A name as the files hold it: one that could have been given.
bool fit_name(std::string_view name) {
  // With no players to compare against, the taken check cannot fail here, so two entries with the
  // same name both load. A name with outer spaces is refused rather than trimmed.
  return !name.empty() && name_problem(name, {}) == NameProblem::none && trimmed_name(name) == name;
}

// One line of the list: its number, then a space and the name when there is one.
std::optional<Player> list_line(const KeyValue& entry) {
  if (entry.key != LISTED_KEY && entry.key != REMOVED_KEY) {
    return std::nullopt;
  }
  // Only the first space splits the value, so a name may hold spaces itself: "2 Kim Lee" is player
  // 2, "Kim Lee". Without a space, npos makes substr take the whole value as the number.
  const std::size_t space = entry.value.find(' ');
  const std::optional<int> number = player_number(entry.value.substr(0, space));
  if (!number) {
    return std::nullopt;
  }
  Player player{*number, {}, entry.key == REMOVED_KEY};
  if (space != std::string_view::npos) {
    const std::string_view name = entry.value.substr(space + 1);
    // A number followed by a space and nothing else fails here, because an empty name is not fit;
    // a nameless first player is written as the bare number.
    if (!fit_name(name)) {
      return std::nullopt;
    }
    player.name = std::string(name);
  }
  // Only the first player goes without a name.
  if (player.name.empty() && *number != FIRST_PLAYER) {
    return std::nullopt;
  }
  return player;
}

// What a folder's name file says of its player; none for a missing or damaged file.
std::optional<Player> name_file(std::string_view bytes, std::string_view game_key, int number) {
  const std::optional<std::vector<KeyValue>> entries =
      read_key_values(bytes, std::string_view(head(game_key, NAME_FORMAT)));
  // The order counts too: the name must come first and the flag second, with nothing after them.
  if (!entries || entries->size() != 2 || (*entries)[0].key != NAME_KEY ||
      (*entries)[1].key != LISTED_FLAG || !fit_name((*entries)[0].value)) {
    return std::nullopt;
  }
  const std::string_view listed = (*entries)[1].value;
  if (listed != "yes" && listed != "no") {
    return std::nullopt;
  }
  return Player{number, std::string((*entries)[0].value), listed == "no"};
}

// Counts decoded characters, not bytes: "박철수" is 9 bytes of UTF-8 but 3 characters.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += decode_utf8(text, pos).length) {
    ++count;
  }
  return count;
}

}  // namespace

std::string trimmed_name(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  // For " a b " the first and last other characters are at 1 and 3, so the length is 3 - 1 + 1 =
  // 3, giving "a b"; inner spaces stay.
  return std::string(name.substr(first, name.find_last_not_of(' ') - first + 1));
}

bool name_character(char32_t c) {
  // This range holds the composed syllables only, so a single jamo such as U+3131 is refused. Line
  // breaks and '=' are refused as well, which keeps a name within its one key=value line.
  constexpr char32_t HANGUL_FIRST = 0xAC00, HANGUL_LAST = 0xD7A3;
  return (c >= HANGUL_FIRST && c <= HANGUL_LAST) || (c >= U'a' && c <= U'z') ||
         (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ';
}

// The default `number` of 0 belongs to no player, so every name counts as another's. Passing a
// player's own number lets them keep their name. The comparison is exact: "Kim" and "kim" are two
// names.
NameProblem name_problem(std::string_view name, const std::vector<Player>& players, int number) {
  const std::string trimmed = trimmed_name(name);
  if (trimmed.empty()) {
    return NameProblem::blank;
  }
  if (char_count(trimmed) > PLAYER_NAME_MAX_CHARS) {
    return NameProblem::unfit;
  }
  for (std::size_t pos = 0; pos < trimmed.size();) {
    const Utf8Char c = decode_utf8(trimmed, pos);
    if (!c.valid || !name_character(c.code_point)) {
      return NameProblem::unfit;
    }
    pos += c.length;
  }
  const bool taken = std::any_of(players.begin(), players.end(), [&](const Player& player) {
    return player.number != number && player.name == trimmed;
  });
  return taken ? NameProblem::taken : NameProblem::none;
}

std::filesystem::path player_dir(const std::filesystem::path& dir, int number) {
  if (number == FIRST_PLAYER) {
    return dir;
  }
  return dir / std::filesystem::path(PLAYERS_FOLDER) / std::to_string(number);
}

// Members are initialised in the order of their declaration, and first_ is built from the three
// before it, since the parameters have been moved from by then. Those three must stay declared
// ahead of first_. `env` is kept as a pointer and must outlive the roster.
PlayerRoster::PlayerRoster(std::string game_key, std::filesystem::path log_dir,
                           std::optional<std::filesystem::path> fallback_dir, SessionFileEnv& env)
    : game_key_(std::move(game_key)),
      log_dir_(std::move(log_dir)),
      fallback_dir_(std::move(fallback_dir)),
      env_(&env),
      first_(game_key_, log_dir_, fallback_dir_, local_now, env) {
  players_.push_back({});
}

void PlayerRoster::load() {
  read_list();
  // Copied after read_list(), so the comparison below sees only what the folders changed or the
  // first entry put back on the list. A lone first player causes no write.
  const std::vector<Player> before = players_;
  take_folders();
  // Files edited by hand may take everyone off; someone must be there to play.
  if (listed().empty()) {
    players_.front().removed = false;
  }
  if (players_ != before && players_.size() > 1) {
    write_list();
  }
}

void PlayerRoster::read_list() {
  players_.clear();
  const std::optional<std::string> bytes =
      first_.read_side_file(side_file_name(game_key_, PLAYERS_FILE_SUFFIX), PLAYERS_FILE_MAX_BYTES);
  const std::optional<std::vector<KeyValue>> entries =
      bytes ? read_key_values(*bytes, std::string_view(head(game_key_, LIST_FORMAT)))
            : std::nullopt;
  for (const KeyValue& entry : entries.value_or(std::vector<KeyValue>{})) {
    // A line that is not the list's is passed over: the folders give back what it stood for.
    const std::optional<Player> player = list_line(entry);
    // The first line for a number wins and later duplicates are dropped, which keeps numbers
    // unique in players_.
    if (player && !find(player->number)) {
      players_.push_back(*player);
    }
  }
  // Guarantees that players_ is never empty after this call, which load() relies on when it takes
  // front().
  if (!find(FIRST_PLAYER)) {
    players_.push_back({});
  }
}

void PlayerRoster::take_folders() {
  // The first player is included from the start because their name file lies beside the session
  // file, where the folder search below does not look.
  std::vector<int> numbers{FIRST_PLAYER};
  for (const std::filesystem::path& place : places()) {
    std::vector<std::filesystem::path> names;
    env_->list_directory(place / std::filesystem::path(PLAYERS_FOLDER), names);
    for (const std::filesystem::path& name : names) {
      if (const std::optional<int> number = player_number(path_to_utf8(name));
          number && *number != FIRST_PLAYER) {
        numbers.push_back(*number);
      }
    }
  }
  // A number found in both places is handled once, and players the list misses are appended in
  // rising order.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (const int number : numbers) {
    const std::optional<std::string> bytes = logger_for(number).read_side_file(
        side_file_name(game_key_, PLAYER_NAME_FILE_SUFFIX), PLAYER_NAME_FILE_MAX_BYTES);
    const std::optional<Player> own = bytes ? name_file(*bytes, game_key_, number) : std::nullopt;
    const auto listed = std::find_if(players_.begin(), players_.end(),
                                     [number](const Player& p) { return p.number == number; });
    // A listed player whose name file is missing or damaged keeps what the list said.
    if (listed != players_.end()) {
      if (own) {
        *listed = *own;
      }
    } else if (own) {
      players_.push_back(*own);
    } else if (number != FIRST_PLAYER) {
      // A folder whose name was lost still holds someone's files: it is listed under its
      // number, to be named again.
      players_.push_back({number, std::to_string(number), false});
    }
  }
}

std::vector<Player> PlayerRoster::listed() const {
  std::vector<Player> on_list;
  std::copy_if(players_.begin(), players_.end(), std::back_inserter(on_list),
               [](const Player& player) { return !player.removed; });
  return on_list;
}

// The pointer leads into players_, so it must not be kept across a load or a change; null when the
// number is unknown.
const Player* PlayerRoster::find(int number) const {
  const auto found = std::find_if(players_.begin(), players_.end(),
                                  [number](const Player& p) { return p.number == number; });
  return found == players_.end() ? nullptr : &*found;
}

std::optional<int> PlayerRoster::add(std::string_view name, bool& kept) {
  load();
  kept = false;
  if (name_problem(name, players_) != NameProblem::none) {
    return std::nullopt;
  }
  const std::optional<int> claimed = claim_folder();
  int number = 0;
  if (claimed) {
    number = *claimed;
  } else {
    // No place took a folder, so the player gets the highest number plus one in memory alone, and
    // `kept` stays false.
    for (const Player& player : players_) {
      number = std::max(number, player.number);
    }
    ++number;
  }
  players_.push_back({number, trimmed_name(name), false});
  // The player's file goes first: if only the list then fails, the next load can still find the
  // player through the folder.
  kept = claimed && write_player(players_.back()) && write_list();
  return number;
}

std::optional<int> PlayerRoster::claim_folder() {
  int number = FIRST_PLAYER;
  // Removed players count as well, so their numbers are not given out again. Gaps stay open: with
  // 1, 2 and 5 the search starts at 6.
  for (const Player& player : players_) {
    number = std::max(number, player.number);
  }
  const std::string file = side_file_name(game_key_, PLAYER_NAME_FILE_SUFFIX);
  for (const std::filesystem::path& place : places()) {
    // Two copies adding at once: the one whose file is made first has the number, and the
    // other goes on to the next.
    for (int next = number + 1;; ++next) {
      const std::filesystem::path dir = player_dir(place, next);
      std::error_code error = env_->create_directories(dir);
      std::unique_ptr<SessionFile> made =
          error ? nullptr : env_->create_new(dir / std::filesystem::path(file), error);
      if (made) {
        // The claimed file is still empty here. Until write_player() fills it, a load finds no
        // name in it and shows the number instead.
        made->close();
        return next;
      }
      // Only an existing file leads to the next number; any other error gives up this place and
      // tries the next one.
      if (error != std::errc::file_exists) {
        break;
      }
    }
  }
  return std::nullopt;
}

bool PlayerRoster::rename(int number, std::string_view name) {
  load();
  // Searched after load(), which rebuilds players_ and would leave an earlier iterator dangling.
  const auto player = std::find_if(players_.begin(), players_.end(),
                                   [number](const Player& p) { return p.number == number; });
  if (player == players_.end() || name_problem(name, players_, number) != NameProblem::none) {
    return false;
  }
  player->name = trimmed_name(name);
  return write_player(*player) && write_list();
}

bool PlayerRoster::set_removed(int number, bool removed) {
  load();
  const auto player = std::find_if(players_.begin(), players_.end(),
                                   [number](const Player& p) { return p.number == number; });
  // Asking for the state the player already has gives false without writing. The limit applies
  // only to taking off; putting back on is not bound by it.
  if (player == players_.end() || player->removed == removed || (removed && listed().size() <= 1)) {
    return false;
  }
  player->removed = removed;
  return write_player(*player) && write_list();
}

bool PlayerRoster::chosen(int number) {
  load();
  const auto player = std::find_if(players_.begin(), players_.end(),
                                   [number](const Player& p) { return p.number == number; });
  if (player == players_.end()) {
    return false;
  }
  // Moves the player to the front and keeps the order of the rest: choosing 3 in 1, 2, 3 gives 3,
  // 1, 2.
  std::rotate(players_.begin(), player, player + 1);
  return players_.size() == 1 || write_list();
}

bool PlayerRoster::write_player(const Player& player) {
  // Nothing to store for a nameless first player, which counts as success so that callers go on to
  // the list.
  if (player.name.empty()) {
    return true;
  }
  const std::string file = side_file_name(game_key_, PLAYER_NAME_FILE_SUFFIX);
  SessionLogger logger = logger_for(player.number);
  // Where the folder was claimed, not a second copy elsewhere.
  logger.read_side_file(file, PLAYER_NAME_FILE_MAX_BYTES);
  try {
    logger.write_side_file(
        file, key_values_text(head(game_key_, NAME_FORMAT),
                              {{std::string(NAME_KEY), player.name},
                               {std::string(LISTED_FLAG), player.removed ? "no" : "yes"}}));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool PlayerRoster::write_list() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Player& player : players_) {
    std::string value = std::to_string(player.number);
    // A nameless player is written as the bare number, the form list_line() accepts for the first
    // player alone.
    if (!player.name.empty()) {
      value += " " + player.name;
    }
    entries.emplace_back(player.removed ? REMOVED_KEY : LISTED_KEY, value);
  }
  try {
    first_.write_side_file(side_file_name(game_key_, PLAYERS_FILE_SUFFIX),
                           key_values_text(head(game_key_, LIST_FORMAT), entries));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

SessionLogger PlayerRoster::logger_for(int number, LocalClock clock,
                                       SteadyClock steady_clock) const {
  // Both directories get the same player folder beneath them, so each player's logger has the same
  // choice of places as the first player's.
  std::optional<std::filesystem::path> fallback;
  if (fallback_dir_) {
    fallback = player_dir(*fallback_dir_, number);
  }
  return SessionLogger(game_key_, player_dir(log_dir_, number), fallback, std::move(clock), *env_,
                       std::move(steady_clock));
}

std::vector<std::filesystem::path> PlayerRoster::places() const {
  std::vector<std::filesystem::path> dirs{log_dir_};
  // The same path given twice is listed once, so that claiming and searching do not visit it
  // again. The order matters: claim_folder() tries the log directory first.
  if (fallback_dir_ && *fallback_dir_ != log_dir_) {
    dirs.push_back(*fallback_dir_);
  }
  return dirs;
}

}  // namespace ramondi
