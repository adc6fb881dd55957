/*
 * Keeps the level to continue from as a headed text file, and reads it back. Writing builds the
 * text and hands it to the logger; reading checks header, key and range in turn, and a failure at
 * any step gives no level. The logger's game key both names the file and forms the expected
 * header.
 */
#include "player_data/progress_file.h"

#include <utility>
#include <vector>

#include "session_log/side_file.h"
#include "session_log/whole_number.h"

namespace ramondi {

namespace {

// Part of the header that reading expects, so changing it makes files already written read as no
// level.
constexpr std::string_view FORMAT = " progress 1";
constexpr std::string_view LEVEL_KEY = "continue_level";

std::string header(std::string_view game_key) {
  return std::string(game_key) + std::string(FORMAT);
}

std::string file_name(const SessionLogger& logger) {
  return side_file_name(logger.game_key, PROGRESS_FILE_SUFFIX);
}

}  // namespace

std::string progress_text(std::string_view game_key, std::optional<int> level) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (level) {
    // The range is not checked here: 0 would be written, then read back as no level.
    entries.emplace_back(LEVEL_KEY, std::to_string(*level));
  }
  return key_values_text(header(game_key), entries);
}

std::optional<int> parse_progress(std::string_view text, std::string_view game_key,
                                  int total_levels) {
  const std::optional<std::vector<KeyValue>> entries =
      read_key_values(text, std::string_view(header(game_key)));
  // A file of the header alone has no entries and ends here too, before `front()` is reached.
  if (!entries || entries->size() != 1 || entries->front().key != LEVEL_KEY) {
    return std::nullopt;
  }
  // With 65 levels, "12" gives 12, while "012" and "66" give none.
  const std::string_view digits = entries->front().value;
  int level = 0;
  // A leading zero or sign is no level the game writes: damage, not a level.
  if (digits.starts_with('0') || !parse_whole_number(digits, level) || level < 1 ||
      level > total_levels) {
    return std::nullopt;
  }
  return level;
}

std::optional<int> read_progress(const SessionLogger& logger, int total_levels) {
  const std::optional<std::string> text =
      logger.read_side_file(file_name(logger), PROGRESS_MAX_BYTES);
  return text ? parse_progress(*text, logger.game_key, total_levels) : std::nullopt;
}

void write_progress(SessionLogger& logger, std::optional<int> level) {
  logger.write_side_file(file_name(logger), progress_text(logger.game_key, level));
}

}  // namespace ramondi
