/*
 * Converts the settings to text and back, and keeps that text in a side file named after the
 * logger's game key. Both directions pair SETTING_NAMES[i] with on[i], so the two must keep the
 * same order. Reading takes a file whole or falls back to the defaults.
 */
#include "player_data/player_settings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "session_log/side_file.h"

namespace ramondi {

PlayerSettings parse_player_settings(const std::optional<std::string>& bytes) {
  if (!bytes || bytes->size() > SETTINGS_FILE_MAX_BYTES) {
    return {};
  }
  const std::optional<std::vector<KeyValue>> entries = read_key_values(*bytes, std::nullopt);
  // Four entries, with the checks below for unknown and repeated names, mean each setting is named
  // once. With `sound` twice, the second finds seen[1] already true.
  if (!entries || entries->size() != SETTING_COUNT) {
    return {};
  }
  PlayerSettings settings;
  std::array<bool, SETTING_COUNT> seen{};
  for (const KeyValue& entry : *entries) {
    const auto name = std::find(SETTING_NAMES.begin(), SETTING_NAMES.end(), entry.key);
    if (name == SETTING_NAMES.end() || (entry.value != "on" && entry.value != "off")) {
      // A fresh value, not `settings`: toggles already read from a damaged file are dropped.
      return {};
    }
    const auto index = static_cast<std::size_t>(name - SETTING_NAMES.begin());
    if (seen[index]) {
      return {};
    }
    seen[index] = true;
    settings.on[index] = entry.value == "on";
  }
  return settings;
}

PlayerSettings read_player_settings(const SessionLogger& logger) {
  return parse_player_settings(logger.read_side_file(
      side_file_name(logger.game_key, SETTINGS_FILE_SUFFIX), SETTINGS_FILE_MAX_BYTES));
}

void write_player_settings(SessionLogger& logger, const PlayerSettings& settings) {
  logger.write_side_file(side_file_name(logger.game_key, SETTINGS_FILE_SUFFIX),
                         player_settings_text(settings));
}

std::string player_settings_text(const PlayerSettings& settings) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    entries.emplace_back(SETTING_NAMES[i], settings.on[i] ? "on" : "off");
  }
  return key_values_text({}, entries);
}

}  // namespace ramondi
