// The level a player continues from, kept beside the session file in a small file of its own:
//
//   quarlo_65_temporal_order progress 1
//   continue_level=12
//
// The first line names the game and the format's version; the second, when there is a level to
// continue from, gives it (1 to the number of levels). A file of the header alone says there is
// none. Each line ends with LF, and is read as every side file is (side_file.h). Whatever else the
// file holds (nothing, other bytes, another game's name, a number out of range) reads as no level:
// a wrong level is worse than none.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "session_log/shared_session_logger.h"

namespace ramondi {

inline constexpr std::string_view PROGRESS_FILE_SUFFIX = "_progress.txt";
inline constexpr std::size_t PROGRESS_MAX_BYTES = 256;

// The file's bytes for `level`, or for no level.
std::string progress_text(std::string_view game_key, std::optional<int> level);
// The level in `text`, when it is a progress file of `game_key` naming 1 to `total_levels`.
std::optional<int> parse_progress(std::string_view text, std::string_view game_key,
                                  int total_levels);

// The level kept beside the logger's session file; none when there is no usable file.
std::optional<int> read_progress(const SessionLogger& logger, int total_levels);
// Replaces the kept level (none: nothing to continue) in one step; throws when no place takes it.
void write_progress(SessionLogger& logger, std::optional<int> level);

}  // namespace ramondi
