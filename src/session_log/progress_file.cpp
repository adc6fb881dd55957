/*
 * Writes and reads the level to continue from, with both directions building the header and file
 * name through the same helpers so that they agree, and the logger doing the file access.
 */
#include "session_log/progress_file.h"

namespace ramondi {

namespace {

constexpr std::string_view FORMAT = " progress 1\n";
constexpr std::string_view LEVEL_KEY = "continue_level=";

std::string header(std::string_view game_key) {
  return std::string(game_key) + std::string(FORMAT);
}

std::string file_name(const SessionLogger& logger) {
  return logger.game_key + std::string(PROGRESS_FILE_SUFFIX);
}

}  // namespace

std::string progress_text(std::string_view game_key, std::optional<int> level) {
  std::string text = header(game_key);
  if (level) {
    text += std::string(LEVEL_KEY) + std::to_string(*level) + "\n";
  }
  return text;
}

std::optional<int> parse_progress(std::string_view text, std::string_view game_key,
                                  int total_levels) {
  const std::string head = header(game_key);
  if (text.substr(0, head.size()) != head) {
    return std::nullopt;
  }
  text.remove_prefix(head.size());
  // A file of the header alone stops at the first test, so back() is not called on an empty view.
  if (text.substr(0, LEVEL_KEY.size()) != LEVEL_KEY || text.back() != '\n') {
    return std::nullopt;
  }
  // Cuts off the key and the line feed: "continue_level=12\n" has 18 characters, and 18 - 15 - 1
  // leaves the two digits. A second line would leave its bytes in here and fail the checks below.
  const std::string_view digits = text.substr(LEVEL_KEY.size(), text.size() - LEVEL_KEY.size() - 1);
  // Two digits at most: more can only be damage, and cannot overflow.
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') {
    return std::nullopt;
  }
  int level = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    level = level * 10 + (c - '0');
  }
  if (level < 1 || level > total_levels) {
    return std::nullopt;
  }
  return level;
}

std::optional<int> read_progress(const SessionLogger& logger, int total_levels) {
  const std::optional<std::string> text =
      logger.read_side_file(file_name(logger), PROGRESS_MAX_BYTES);
  return text ? parse_progress(*text, logger.game_key, total_levels) : std::nullopt;
}

// With no level the header alone is written over the old file; the file is not removed.
void write_progress(SessionLogger& logger, std::optional<int> level) {
  logger.write_side_file(file_name(logger), progress_text(logger.game_key, level));
}

}  // namespace ramondi
