/*
 * Builds the day's summary page from the session files, writes it through the chosen logger and
 * tries to open it, keeping in line_ the sentence that tells how it went.
 */
#include "engine/print_summary.h"

#include <exception>

#include "presentation/records_view.h"
#include "presentation/summary_figures.h"
#include "presentation/summary_page.h"

namespace ramondi {

namespace {

std::string utf8_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace

void PrintSummary::make(const std::vector<std::filesystem::path>& files, std::int64_t today,
                        const LanguageManager& lang, std::optional<std::string> player,
                        SessionLogger* beside) {
  // Only the logger changes where the page is written; the figures come from `files` in either
  // case.
  SessionLogger& logger = beside ? *beside : logger_;
  std::filesystem::path written;
  try {
    const SummaryFigures figures =
        read_summary_figures(files, logger.game_key, today, lang, std::move(player));
    written = logger.write_side_file(summary_file_name(logger.game_key, today),
                                     summary_html(figures, lang));
  } catch (const std::exception&) {
    line_ = lang.get_text("summary_failed");
    return;
  }
  // A missing opener counts as a page not opened. The page is already written by now, so both
  // outcomes name where it lies.
  const bool opened = open_url_ && open_url_(path_url(std::filesystem::absolute(written)));
  // The folder and the name on lines of their own: a long path has no spaces to wrap at.
  line_ = fill_text(lang.get_text(opened ? "summary_saved_opened" : "summary_saved"),
                    {utf8_of(written.parent_path()), utf8_of(written.filename())});
}

}  // namespace ramondi
