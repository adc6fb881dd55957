// The printable summary for the browser's host page: the very page the desktop writes to a file,
// made from the same records, handed over as HTML text through an exported function.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ramondi {

// The summary of the given session files and the answers files beside them for the day `today`,
// naming `player` where players are kept; a failure on the way gives the page of an empty record,
// which still says what the page is and is not.
std::string summary_html_text(const std::vector<std::filesystem::path>& files,
                              std::string_view game_key, std::int64_t today,
                              std::optional<std::string> player = std::nullopt);

}  // namespace ramondi

// For the host page: the summary of the game's stored session and answers files for today, as one
// HTML document in UTF-8, valid until the next call.
extern "C" const char* ramondi_summary_html();
// The same of player `number` of those sharing the copy, named while others share it; an
// unknown number: the first player's.
extern "C" const char* ramondi_player_summary_html(int number);
