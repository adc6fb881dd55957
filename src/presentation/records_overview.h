// font: desktop only (its characters stay out of the browser's font, which never shows them).
// The records of everyone sharing one copy, one line per player, for a carer: the last day
// played, the sessions and answers of the last seven days and their share right.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/language.h"
#include "presentation/ui.h"
#include "session_log/session_records.h"

namespace ramondi {

// Days that count as "the last seven": today and the six before.
inline constexpr std::int64_t OVERVIEW_DAYS = 7;

struct PlayerOverview {
  std::optional<std::int64_t> last_day;  // of the newest session; none: never played
  std::int64_t sessions = 0;             // of the last seven days
  std::int64_t correct = 0;              // their answers
  std::int64_t wrong = 0;
};

// What a player's records say of the last seven days up to `today` (days since 1970-01-01).
PlayerOverview player_overview(const SessionRecords& records, std::int64_t today);
// "김영희 님 · 마지막 1월 4일 · 최근 7일 3번, 24문제 · 맞힌 비율 75%".
std::string overview_line(const std::string& name, const PlayerOverview& overview,
                          const LanguageManager& lang);

// The title at the top and the lines under it, one a player.
void draw_records_overview(const UIRenderer& ui, const std::string& title,
                           const std::vector<std::string>& lines);
// The buttons to the players before and after, at the left and right ends of the bottom line.
Rect records_player_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text,
                         bool next);

}  // namespace ramondi
