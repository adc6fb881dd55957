// The player's choices of the settings screen and the small text file beside the session file
// that keeps them across starts.
//
// The file holds exactly four lines, each a name, "=" and "on" or "off", in any order, read as
// every side file is (side_file.h: a byte-order mark, CR LF and a missing last line end taken):
//
//   high_contrast=off
//   sound=on
//   read_aloud=off
//   show_answer=off
//
// Anything else (a missing or repeated name, another value, another line, more than
// SETTINGS_FILE_MAX_BYTES) is a damaged file, which means every choice off.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "session_log/shared_session_logger.h"

namespace ramondi {

// The settings screen's four toggles, in its order.
enum class Setting { high_contrast, sound, read_aloud, show_answer };
inline constexpr std::size_t SETTING_COUNT = 4;

// Every choice off: the first start of a new player.
struct PlayerSettings {
  std::array<bool, SETTING_COUNT> on{};

  bool is_on(Setting setting) const { return on[static_cast<std::size_t>(setting)]; }
  void flip(Setting setting) {
    bool& choice = on[static_cast<std::size_t>(setting)];
    choice = !choice;
  }
  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// The names of the four lines, in the toggles' order.
inline constexpr std::array<std::string_view, SETTING_COUNT> SETTING_NAMES{
    "high_contrast", "sound", "read_aloud", "show_answer"};

// Beside the session file of the game `<game key>_sessions.csv`: `<game key>_settings.txt`.
inline constexpr std::string_view SETTINGS_FILE_SUFFIX = "_settings.txt";
inline constexpr std::size_t SETTINGS_FILE_MAX_BYTES = 256;

// The choices kept beside the logger's session file; every choice off when there are none.
PlayerSettings read_player_settings(const SessionLogger& logger);
// Replaces the kept choices in one step; throws when no place takes them.
void write_player_settings(SessionLogger& logger, const PlayerSettings& settings);

// The choices a file's bytes hold; every choice off for none (a missing file) or damaged bytes.
PlayerSettings parse_player_settings(const std::optional<std::string>& bytes);
// The file's bytes for the choices, the four lines in the toggles' order.
std::string player_settings_text(const PlayerSettings& settings);

}  // namespace ramondi
