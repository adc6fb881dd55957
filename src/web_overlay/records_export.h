// The records for the browser's host page: the same reader and texts as the desktop screen,
// handed over as one JSON text that the page only places, through an exported function.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/language.h"
#include "player_data/player_roster.h"
#include "presentation/records_view.h"
#include "web_overlay/json_writer.h"

namespace ramondi {

// The view as JSON: its texts, the column names of the page's tables, and per day and per
// session the texts to show (a day also its share from 0 to 1 and its counts).
JsonObject records_json(const RecordsView& view, const LanguageManager& lang);

// The records of the given session files as JSON (and as its text); a failure on the way gives
// the records of a file that cannot be read.
JsonObject records_json_object(const std::vector<std::filesystem::path>& files,
                               std::string_view game_key);
std::string records_json_text(const std::vector<std::filesystem::path>& files,
                              std::string_view game_key);

// Who shares the browser's copy, as its stored session directory says.
PlayerRoster page_roster();

// The records of player `number` of the roster (an unknown number: the first player's). While
// two or more are listed, after the records' keys: "player" (the number), "whose" ("기록 · 김영희
// 님"), "overviewTitle" and "overview", a line for each listed player (records_overview.h) on
// the seven days up to `today`. With one player, the records alone, as ramondi_records_json.
JsonObject player_records_json(const PlayerRoster& roster, int number, std::string_view game_key,
                               std::int64_t today);

}  // namespace ramondi

// For the host page: the records of the game's stored session file (the first player's) as JSON
// text in UTF-8, valid until the next call.
extern "C" const char* ramondi_records_json();

// For the host page: the records of player `number` (player_records_json) as JSON text in
// UTF-8, valid until the next call.
extern "C" const char* ramondi_player_records_json(int number);
