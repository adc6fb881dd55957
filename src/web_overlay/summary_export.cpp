#include "web_overlay/summary_export.h"

#include <exception>

#include "content/language.h"
#include "engine/game.h"
#include "platform/platform_utils.h"
#include "presentation/summary_figures.h"
#include "presentation/summary_page.h"
#include "session_log/session_records.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define RAMONDI_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define RAMONDI_EXPORT
#endif

namespace ramondi {

std::string summary_html_text(const std::vector<std::filesystem::path>& files,
                              std::string_view game_key, std::int64_t today) {
  const LanguageManager lang;
  try {
    return summary_html(make_summary_figures(read_session_records(files, game_key), today), lang);
  } catch (const std::exception&) {
    return summary_html(make_summary_figures(SessionRecords{}, today), lang);
  }
}

}  // namespace ramondi

extern "C" RAMONDI_EXPORT const char* ramondi_summary_html() {
  static std::string text;
  try {
    const std::string file_name =
        std::string(ramondi::Game::SESSION_NAME) + std::string(ramondi::SESSION_FILE_SUFFIX);
    text = ramondi::summary_html_text(
        {std::filesystem::path(ramondi::get_resource_path("session_logs")) / file_name},
        ramondi::Game::SESSION_NAME, ramondi::local_day(ramondi::local_now()));
  } catch (const std::exception&) {
    text.clear();  // the page shows nothing to print for a reply it cannot use
  }
  return text.c_str();
}
