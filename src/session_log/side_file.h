// The small files kept beside the session file (the open session's journal, the player's
// progress and settings): how they are named, and their one key=value format.
//
// Written, a side file is UTF-8 lines, each ended by LF: a first line of its own when its format
// has one (the game and the format's version), then key=value lines. Read, what a hand edit
// leaves is taken as written: a leading byte-order mark, CR LF line ends and a last line
// without its line break.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ramondi {

// `<game key><suffix>`: the name of the session file or of a side file beside it.
std::string side_file_name(std::string_view game_key, std::string_view suffix);

struct KeyValue {
  std::string_view key;
  std::string_view value;
  friend bool operator==(const KeyValue&, const KeyValue&) = default;
};

// The lines of a side file's bytes, the byte-order mark and the line ends left out.
std::vector<std::string_view> side_file_lines(std::string_view bytes);
// The key=value lines of a side file whose first line is `head` (none: a format without one),
// each split at its first '='. None when the first line differs or a line holds no '='.
std::optional<std::vector<KeyValue>> read_key_values(std::string_view bytes,
                                                     std::optional<std::string_view> head);
// A side file's bytes: `head` unless it is empty, then a key=value line for each entry.
std::string key_values_text(std::string_view head,
                            const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace ramondi
