/*
 * Writes the summary's figures as one HTML page with its styles and chart inside it. summary_html
 * joins the parts in reading order: heading, sentences, tables and chart, notes. Each part is
 * built as a string from the inside out, with texts escaped where they enter an element and
 * finished markup passed on unchanged. A percentage exists only where there are answers, so the
 * checks for empty weeks, kinds and periods come before the functions that work one out.
 */
#include "presentation/summary_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "presentation/records_view.h"

namespace ramondi {

namespace {

// Every size in points, so that the print is as the page says; the chart's units are points too.
// A4 less a browser's default margins leaves about 190 × 277 mm; the page keeps well inside.
constexpr std::string_view SUMMARY_CSS = R"(@page { size: A4 portrait; }
.summary { box-sizing: border-box; max-width: 180mm; margin: 0 auto; color: #000;
  background: #fff; font-family: "Malgun Gothic", "Noto Sans CJK KR", "Noto Sans KR",
  "Apple SD Gothic Neo", "Nanum Gothic", sans-serif; font-size: 12pt; line-height: 1.3; }
.summary * { color: #000; }
.summary h1 { font-size: 19pt; margin: 0 0 2pt; }
.summary h2 { font-size: 14pt; margin: 7pt 0 3pt; padding-bottom: 1pt;
  border-bottom: 1.5pt solid #000; }
.summary p { margin: 2pt 0; }
.summary .period { font-size: 12pt; }
.summary table { width: 100%; border-collapse: collapse; }
.summary th, .summary td { border: 0.75pt solid #000; padding: 1pt 5pt; text-align: left;
  font-size: 12pt; font-weight: normal; }
.summary th { font-weight: bold; }
.summary td.number { text-align: right; }
.summary tr.total td { font-weight: bold; }
.summary figure { margin: 4pt 0 0; }
.summary figcaption { font-size: 11pt; }
.summary svg { display: block; }
.summary .said p { margin: 3pt 0; }
.summary .notes { margin-top: 9pt; padding: 3pt 8pt 4pt; border: 1.5pt solid #000; }
.summary .notes h2 { margin-top: 2pt; border: none; }
.summary .notes ul { margin: 0; padding-left: 14pt; }
@media screen { .summary { padding: 10mm 0; } }
@media print { .summary { max-width: none; } .summary section { break-inside: avoid; } }
)";

// The chart, in points: a bar per week over a plot from 0 to 100 %.
struct ChartLayout {
  // The margins leave a plot of 436 by 70 points, from x 44 to 480 and from y 22 down to 92. The
  // offsets of the labels in chart_grid and chart_svg are fitted to these margins and to the font
  // size, so change them together.
  int width = 480;
  int height = 126;
  int left = 44;    // room for "100%"
  int top = 22;     // room for the value over a full bar
  int bottom = 34;  // room for the week's two lines
  int font = 12;
  double bar_share = 0.5;  // of each week's slot
};
constexpr ChartLayout CHART{};

// Passes month and day of the first day, then of the last; the year is left out.
std::string week_label(const SummaryWeek& week, const LanguageManager& lang) {
  const CivilTime first = civil_day(week.first_day);
  const CivilTime last = civil_day(week.last_day);
  return fill_text(lang.get_text("summary_week"),
                   {std::to_string(first.month), std::to_string(first.day),
                    std::to_string(last.month), std::to_string(last.day)});
}

std::string date_of(std::int64_t day, const LanguageManager& lang) {
  return korean_date(civil_day(day), lang);
}

std::string percent_text(int percent) {
  return std::to_string(percent) + "%";
}

// The two texts take different values: the one for a shorter period begins with its first date,
// the other has three values and no date.
std::string how_often(const SummaryFigures& f, const LanguageManager& lang) {
  const std::string time = played_time(f.total.seconds, lang);
  if (f.since_first_session) {
    return fill_text(lang.get_text("summary_said_since"),
                     {date_of(f.first_day, lang), std::to_string(f.total.days_played),
                      std::to_string(f.total.sessions), time});
  }
  return fill_text(lang.get_text("summary_said_weeks"),
                   {std::to_string(f.total.days_played), std::to_string(f.total.sessions), time});
}

// The first and the last week with answers; named 첫 주 and 마지막 주 when they are the period's.
std::string how_well(const SummaryFigures& f, const LanguageManager& lang) {
  // Needs at least one week with answers, since front() and back() are taken unchecked.
  // summary_sentences sees to that by returning early when the total holds no sessions; a session
  // is counted only if it has answers.
  const std::vector<const SummaryWeek*> weeks = weeks_with_answers(f);
  // A single week shows no trend, so only its share is told.
  if (weeks.size() == 1) {
    return fill_text(lang.get_text("summary_said_one_week"),
                     {std::to_string(weeks.front()->tally.percent())});
  }
  const SummaryWeek& first = *weeks.front();
  const SummaryWeek& last = *weeks.back();
  // Compares addresses, not dates, which works because weeks_with_answers points into f.weeks
  // itself; copies would never match. With answers in the second and the fourth of four weeks, the
  // first is named by its dates and the last as the last week.
  const std::string first_name = &first == &f.weeks.front()
                                     ? lang.get_text("summary_said_first_week")
                                     : week_label(first, lang);
  const std::string last_name =
      &last == &f.weeks.back() ? lang.get_text("summary_said_last_week") : week_label(last, lang);
  return fill_text(lang.get_text("summary_said_trend"),
                   {first_name, std::to_string(first.tally.percent()), last_name,
                    std::to_string(last.tally.percent())});
}

// Lists the weeks without a session, parted by commas. An empty result means there were none, and
// summary_sentences then drops the line.
std::string gaps(const SummaryFigures& f, const LanguageManager& lang) {
  std::string weeks;
  for (const SummaryWeek& week : f.weeks) {
    if (week.tally.sessions == 0) {
      weeks += (weeks.empty() ? "" : ", ") + week_label(week, lang);
    }
  }
  return weeks.empty() ? std::string() : fill_text(lang.get_text("summary_said_gaps"), {weeks});
}

// Borrows the tally's rounding, so that kinds and weeks round alike. The values go in by position,
// the three zeros standing for sessions, seconds and days played, so a new order of SummaryTally's
// fields must be followed here. The kind must have answers.
int kind_percent(const SummaryKind& kind) {
  return SummaryTally{0, 0, 0, kind.correct, kind.wrong}.percent();
}

// Keeps kinds without answers away from kind_percent, which would divide by zero. The pointers
// lead into f.kinds and the order stays as given.
std::vector<const SummaryKind*> kinds_with_answers(const SummaryFigures& f) {
  std::vector<const SummaryKind*> kinds;
  for (const SummaryKind& kind : f.kinds) {
    if (kind.correct + kind.wrong > 0) {
      kinds.push_back(&kind);
    }
  }
  return kinds;
}

std::string best_and_hardest(const SummaryFigures& f, const LanguageManager& lang) {
  std::vector<const SummaryKind*> kinds = kinds_with_answers(f);
  // One kind alone has nothing to be compared with.
  if (kinds.size() < 2) {
    return {};
  }
  // Of equal shares, the one listed first.
  std::stable_sort(kinds.begin(), kinds.end(), [](const SummaryKind* a, const SummaryKind* b) {
    // Highest share first, compared after rounding as the reader sees it: 2 of 3 and 67 of 100 are
    // both 67 and count as equal.
    return kind_percent(*a) > kind_percent(*b);
  });
  // The list is sorted, so equal ends mean that all shares are equal and no kind stands out.
  if (kind_percent(*kinds.front()) == kind_percent(*kinds.back())) {
    return {};
  }
  return fill_text(lang.get_text("summary_said_kinds"),
                   {kinds.front()->name, std::to_string(kind_percent(*kinds.front())),
                    kinds.back()->name, std::to_string(kind_percent(*kinds.back()))});
}

// Puts attributes and inner text in as they are, so that finished elements can be nested. Plain
// text must go through escaped_tag, or through html_escape when it is part of an attribute.
std::string tag(std::string_view name, std::string_view attributes, std::string_view inner) {
  std::string out = "<" + std::string(name);
  if (!attributes.empty()) {
    out += " " + std::string(attributes);
  }
  return out + ">" + std::string(inner) + "</" + std::string(name) + ">";
}

// Escapes the text alone; the attributes are still the caller's to escape. Don't pass finished
// markup as text, or its tags would show on the page.
std::string escaped_tag(std::string_view name, std::string_view attributes, std::string_view text) {
  return tag(name, attributes, html_escape(text));
}

// One decimal is enough for positions in points and keeps the markup short: a bar 54.5 wide is
// written as 54.5, a height of 35 as 35.0.
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// `y` is the text's baseline, not its top, and `anchor` says whether the text starts, is centred
// or ends at `x`. `extra` is set right after a closing quote, so it must be empty or begin with a
// space.
std::string svg_text(double x, double y, std::string_view anchor, std::string_view extra,
                     std::string_view text) {
  return escaped_tag("text",
                     "x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" +
                         std::string(anchor) + "\" font-size=\"" + std::to_string(CHART.font) +
                         "\"" + std::string(extra),
                     text);
}

std::string chart_grid() {
  const double plot_h = CHART.height - CHART.top - CHART.bottom;
  const double bottom = CHART.height - CHART.bottom;
  std::string svg;
  for (const int percent : {0, 50, 100}) {
    // SVG's y grows downwards, so a share is taken off the bottom: 0 % lies at 92, 50 % at 57 and
    // 100 % at 22. chart_svg uses the same sums for its bars; change both together or the bars no
    // longer meet the lines.
    const double y = bottom - plot_h * percent / 100;
    svg += "<line x1=\"" + std::to_string(CHART.left) + "\" x2=\"" + std::to_string(CHART.width) +
           "\" y1=\"" + number(y) + "\" y2=\"" + number(y) + "\" stroke=\"#000\" stroke-width=\"" +
           (percent == 0 ? "1.5" : "0.5") + "\"" +
           (percent == 0 ? "" : " stroke-dasharray=\"3 3\"") + "/>";
    // The label ends 6 points left of the plot. Its baseline is 4 points below the line, which
    // brings the middle of the digits about level with it.
    svg += svg_text(CHART.left - 6, y + 4, "end", "", percent_text(percent));
  }
  return svg;
}

// A bar per week, its share written over it; a week without answers says so where its bar would
// stand. Under each, the week's first and last day.
std::string chart_svg(const SummaryFigures& f, const LanguageManager& lang) {
  const double plot_w = CHART.width - CHART.left;
  const double plot_h = CHART.height - CHART.top - CHART.bottom;
  const double bottom = CHART.height - CHART.bottom;
  // The width is shared among the weeks there are: four get 109 points each, two get 218. The 1
  // avoids dividing by zero when there are none.
  const double slot = plot_w / static_cast<double>(std::max<std::size_t>(1, f.weeks.size()));
  // The grid comes first because SVG paints in the order of the markup, and the bars are to cover
  // the lines.
  std::string svg = chart_grid();
  for (std::size_t i = 0; i < f.weeks.size(); ++i) {
    const SummaryWeek& week = f.weeks[i];
    // The middle of the week's slot: with four weeks 98.5 for the first and 207.5 for the second.
    const double cx = CHART.left + slot * (static_cast<double>(i) + 0.5);
    if (week.tally.has_answers()) {
      // A week at 50 % gets a bar 35 high, from 57 down to 92, with its value at 52. At 100 % the
      // value's baseline is at 17, still inside the top margin.
      const double h = plot_h * week.tally.percent() / 100.0;
      const double w = slot * CHART.bar_share;
      svg += "<rect x=\"" + number(cx - w / 2) + "\" y=\"" + number(bottom - h) + "\" width=\"" +
             number(w) + "\" height=\"" + number(h) +
             "\" fill=\"#bbb\" stroke=\"#000\" stroke-width=\"1\"/>";
      svg += svg_text(cx, bottom - h - 5, "middle", " font-weight=\"bold\"",
                      percent_text(week.tally.percent()));
    } else {
      // No share can be worked out here; the words stand just above the 0 % line, so the week
      // isn't taken for one at 0 %.
      svg += svg_text(cx, bottom - 6, "middle", "", lang.get_text("summary_not_played_short"));
    }
    const CivilTime first = civil_day(week.first_day);
    const CivilTime last = civil_day(week.last_day);
    // The two lines under the bar have their baselines at 106 and 121, inside the chart's height
    // of 126.
    svg += svg_text(cx, bottom + 14, "middle", "",
                    fill_text(lang.get_text("summary_week_first"),
                              {std::to_string(first.month), std::to_string(first.day)}));
    svg += svg_text(cx, bottom + 29, "middle", "",
                    fill_text(lang.get_text("summary_week_last"),
                              {std::to_string(last.month), std::to_string(last.day)}));
  }
  const std::string size = std::to_string(CHART.width) + "pt";
  // The size in points and the viewBox have the same numbers, so one unit of the drawing prints as
  // one point and the chart's font size matches the page's. The label is escaped here because tag
  // leaves attributes as they are.
  return tag("svg",
             "width=\"" + size + "\" height=\"" + std::to_string(CHART.height) +
                 "pt\" viewBox=\"0 0 " + std::to_string(CHART.width) + " " +
                 std::to_string(CHART.height) + "\" role=\"img\" aria-label=\"" +
                 html_escape(lang.get_text("summary_chart_caption")) + "\"",
             svg);
}

// The class is what the stylesheet aligns to the right; other cells stay on the left.
std::string cell(std::string_view text, bool number_cell = false) {
  return escaped_tag("td", number_cell ? "class=\"number\"" : "", text);
}

std::string week_row(std::string_view attributes, const std::string& label, const SummaryTally& t,
                     const LanguageManager& lang) {
  // One cell across the four columns after the label, which also keeps percent() from being asked
  // without answers. The 4 goes with the five headings in weeks_table: a new column means changing
  // the headings, this span and the cells below.
  if (t.sessions == 0) {
    return tag(
        "tr", attributes,
        cell(label) + escaped_tag("td", "colspan=\"4\"", lang.get_text("summary_not_played")));
  }
  return tag(
      "tr", attributes,
      cell(label) +
          cell(fill_text(lang.get_text("summary_sessions"), {std::to_string(t.sessions)}), true) +
          cell(played_time(t.seconds, lang), true) +
          cell(fill_text(lang.get_text("summary_days"), {std::to_string(t.days_played)}), true) +
          cell(percent_text(t.percent()), true));
}

std::string weeks_table(const SummaryFigures& f, const LanguageManager& lang) {
  std::string head;
  for (const std::string_view key :
       {"summary_column_week", "summary_column_sessions", "summary_column_time",
        "summary_column_days", "summary_column_share"}) {
    head += escaped_tag("th", "scope=\"col\"", lang.get_text(key));
  }
  std::string rows;
  for (const SummaryWeek& week : f.weeks) {
    rows += week_row("", week_label(week, lang), week.tally, lang);
  }
  // The total goes through the same row function as the weeks, so its cells line up with theirs;
  // only the class, which makes it bold, differs.
  rows += week_row("class=\"total\"", lang.get_text("summary_total"), f.total, lang);
  return tag("table", "", tag("thead", "", tag("tr", "", head)) + tag("tbody", "", rows));
}

std::string kinds_table(const SummaryFigures& f, const LanguageManager& lang) {
  std::string head;
  for (const std::string_view key :
       {"summary_column_kind", "summary_column_answers", "summary_column_share"}) {
    head += escaped_tag("th", "scope=\"col\"", lang.get_text(key));
  }
  std::string rows;
  // Rows keep the order of f.kinds and are not sorted by share. figures_html leaves the whole
  // section out when this list would be empty.
  for (const SummaryKind* kind : kinds_with_answers(f)) {
    rows += tag("tr", "",
                cell(kind->name) +
                    cell(fill_text(lang.get_text("summary_answers"),
                                   {std::to_string(kind->correct + kind->wrong)}),
                         true) +
                    cell(percent_text(kind_percent(*kind)), true));
  }
  return tag("table", "", tag("thead", "", tag("tr", "", head)) + tag("tbody", "", rows));
}

// The title is plain text and gets escaped; `inner` must already be markup.
std::string section(std::string_view attributes, const std::string& title,
                    const std::string& inner) {
  return tag("section", attributes, escaped_tag("h2", "", title) + inner);
}

std::string header_html(const SummaryFigures& f, const LanguageManager& lang) {
  std::string out = escaped_tag("h1", "", lang.get_text("summary_title"));
  // Where no player is given the line is left out altogether. The name goes through escaped_tag,
  // so signs such as < in it show as typed.
  if (f.player) {
    out += escaped_tag("p", "class=\"player\"",
                       fill_text(lang.get_text("summary_player"), {*f.player}));
  }
  // The day it was made beside the period, where a reader looks for both.
  out +=
      escaped_tag("p", "class=\"period\"",
                  fill_text(lang.get_text("summary_period"),
                            {date_of(f.first_day, lang), date_of(f.last_day, lang)}) +
                      " · " + fill_text(lang.get_text("summary_made"), {date_of(f.today, lang)}));
  return out;
}

// Only for a period with sessions: the overall share is worked out without a check of its own, and
// summary_html makes that check before it calls this.
std::string figures_html(const SummaryFigures& f, const LanguageManager& lang) {
  std::string out = section("", lang.get_text("summary_often"), weeks_table(f, lang));
  const std::string overall =
      fill_text(lang.get_text("summary_overall"),
                {std::to_string(f.total.percent()), std::to_string(f.total.correct + f.total.wrong),
                 std::to_string(f.total.correct)});
  out += section("", lang.get_text("summary_well"),
                 escaped_tag("p", "class=\"overall\"", overall) +
                     tag("figure", "",
                         chart_svg(f, lang) + escaped_tag("figcaption", "",
                                                          lang.get_text("summary_chart_caption"))));
  // Without this check a heading would stand over a table with no rows.
  if (!kinds_with_answers(f).empty()) {
    out += section("", lang.get_text("summary_kinds"), kinds_table(f, lang));
  }
  return out;
}

// Depends on no figures, so the notes stand on each page, also on one without records.
std::string notes_html(const LanguageManager& lang) {
  std::string items;
  for (const std::string_view key : {"summary_note_practice", "summary_note_diagnosis",
                                     "summary_note_days", "summary_note_doctor"}) {
    items += escaped_tag("li", "", lang.get_text(key));
  }
  return section("class=\"notes\"", lang.get_text("summary_notes"), tag("ul", "", items));
}

}  // namespace

std::vector<std::string> summary_sentences(const SummaryFigures& f, const LanguageManager& lang) {
  // Asked before the next check, because without records the total is empty too and the other
  // sentence would be given instead.
  if (f.no_records) {
    return {lang.get_text("summary_said_empty")};
  }
  if (f.total.sessions == 0) {
    return {lang.get_text("summary_said_nothing")};
  }
  // These two always have something to say once there are sessions, and how_well relies on the
  // checks above. The two that follow may come back empty and are then left out.
  std::vector<std::string> said{how_often(f, lang), how_well(f, lang)};
  for (const std::string& line : {gaps(f, lang), best_and_hardest(f, lang)}) {
    if (!line.empty()) {
      said.push_back(line);
    }
  }
  return said;
}

// The sentences come first and are there in each case, as summary_sentences never returns an empty
// list. The tables and the chart follow only when there are sessions.
std::string summary_html(const SummaryFigures& f, const LanguageManager& lang) {
  std::string said;
  for (const std::string& line : summary_sentences(f, lang)) {
    said += escaped_tag("p", "", line);
  }
  std::string body = header_html(f, lang);
  body += section("class=\"said\"", lang.get_text("summary_words"), said);
  if (f.total.sessions > 0) {
    body += figures_html(f, lang);
  }
  body += notes_html(lang);
  // The stylesheet goes in unescaped: browsers don't decode entities inside a style element, so
  // the quotes round the font names would be lost.
  return "<!doctype html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
         escaped_tag("title", "", lang.get_text("summary_title")) + "\n<style>\n" +
         std::string(SUMMARY_CSS) + "</style>\n</head>\n<body>\n" +
         tag("main", "class=\"summary\"", body) + "\n</body>\n</html>\n";
}

// Month and day are padded to two digits, so March 5 ends in 03-05 and one game's files sort by
// date when sorted by name. The key is used as it is, so it must be fit for a file name.
std::string summary_file_name(std::string_view game_key, std::int64_t today) {
  const CivilTime date = civil_day(today);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  return std::string(game_key) + "_summary_" + buffer + ".html";
}

// Goes over the source once, so the & of an entity just written is not escaped again. Calling it
// twice on one text would do that, and < would show as its entity. The quotes are replaced too, so
// the result also fits inside an attribute. Other bytes pass unchanged; in UTF-8 none of the five
// signs occurs within a longer character, so Korean text stays whole.
std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace ramondi
