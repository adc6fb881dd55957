/*
 * Turns a player's stored session files into one HTML text for the host page. Both exported
 * functions go through the numbered one, which looks the player up in the roster, gathers that
 * player's files and passes them on with the local day.
 */
#include "web_overlay/summary_export.h"

#include <exception>

#include "content/language.h"
#include "engine/game.h"
#include "engine/player_turns.h"
#include "platform/platform_utils.h"
#include "presentation/summary_figures.h"
#include "presentation/summary_page.h"
#include "session_log/session_records.h"
#include "web_overlay/records_export.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Keeps the linker from dropping functions that no C++ code calls.
#define RAMONDI_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define RAMONDI_EXPORT
#endif

namespace ramondi {

std::string summary_html_text(const std::vector<std::filesystem::path>& files,
                              std::string_view game_key, std::int64_t today,
                              std::optional<std::string> player) {
  const LanguageManager lang;
  try {
    return summary_html(read_summary_figures(files, game_key, today, lang, player), lang);
  } catch (const std::exception&) {
    // Starts from an empty record instead of the files; an exception thrown here still reaches the
    // caller.
    return summary_html(make_summary_figures(SessionRecords{}, today, player), lang);
  }
}

}  // namespace ramondi

extern "C" RAMONDI_EXPORT const char* ramondi_player_summary_html(int number) {
  // Static because the returned pointer must outlive the call; either export overwrites it.
  static std::string text;
  try {
    const std::string key(ramondi::Game::SESSION_NAME);
    const ramondi::PlayerRoster roster = ramondi::page_roster();
    const ramondi::Player* whose = roster.find(number);
    // With two listed, an unknown number 7 gets the first player's files but no name.
    const bool shared = whose && roster.listed().size() >= 2;
    text = ramondi::summary_html_text(
        ramondi::session_files(roster.logger_for(whose ? number : ramondi::FIRST_PLAYER)), key,
        ramondi::local_day(ramondi::local_now()),
        shared ? std::optional<std::string>(whose->name) : std::nullopt);
  } catch (const std::exception&) {
    text.clear();  // the page shows nothing to print for a reply it cannot use
  }
  return text.c_str();
}

extern "C" RAMONDI_EXPORT const char* ramondi_summary_html() {
  // The first player's files are the copy's own while nobody else shares it.
  return ramondi_player_summary_html(ramondi::FIRST_PLAYER);
}
