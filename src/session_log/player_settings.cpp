/*
 * Turns the settings file's bytes into choices and back, where a name's index in SETTING_NAMES is
 * also its choice's index in `on`, and the first mismatch while parsing discards whatever was read
 * before it.
 */
#include "session_log/player_settings.h"

#include <algorithm>

namespace ramondi {

PlayerSettings parse_player_settings(const std::optional<std::string>& bytes) {
  if (!bytes || bytes->size() > SETTINGS_FILE_MAX_BYTES) {
    return {};
  }
  PlayerSettings settings;
  // Needed beside `on`, where a choice that is off looks the same as one not yet read.
  std::array<bool, SETTING_COUNT> seen{};
  std::string_view rest(*bytes);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      return {};
    }
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return {};
    }
    const auto name = std::find(SETTING_NAMES.begin(), SETTING_NAMES.end(), line.substr(0, equals));
    // Everything after the first "=" is the value, so "sound=on=" gives "on=" and is refused.
    const std::string_view value = line.substr(equals + 1);
    if (name == SETTING_NAMES.end() || (value != "on" && value != "off")) {
      return {};
    }
    const auto index = static_cast<std::size_t>(name - SETTING_NAMES.begin());
    if (seen[index]) {
      return {};
    }
    seen[index] = true;
    settings.on[index] = value == "on";
  }
  if (!std::all_of(seen.begin(), seen.end(), [](bool s) { return s; })) {
    return {};
  }
  return settings;
}

std::string player_settings_text(const PlayerSettings& settings) {
  std::string text;
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    text += std::string(SETTING_NAMES[i]) + (settings.on[i] ? "=on\n" : "=off\n");
  }
  return text;
}

}  // namespace ramondi
