// The printable summary as one self-contained HTML page: its texts in plain Korean made from the
// figures, a bar chart of the weekly shares as inline SVG with every value written on it, the
// system's fonts, no script and nothing fetched. Its style sheet fits it on one A4 page, portrait,
// at a browser's default margins, black on white, no text below 11 pt. Both builds print this
// same page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/language.h"
#include "presentation/summary_figures.h"

namespace ramondi {

// The sentences written from the figures, in the page's order: how often, how well, the weeks
// without play, the kinds of question. A trend needs two weeks with answers; an empty record
// gets one sentence that says so.
std::vector<std::string> summary_sentences(const SummaryFigures& figures,
                                           const LanguageManager& lang);

// The whole page, from <!doctype html> on.
std::string summary_html(const SummaryFigures& figures, const LanguageManager& lang);

// "<game_key>_summary_2027-01-04.html" for the day `today`.
std::string summary_file_name(std::string_view game_key, std::int64_t today);

// `text` with &, <, >, " and ' written as character references.
std::string html_escape(std::string_view text);

}  // namespace ramondi
