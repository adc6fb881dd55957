#include "presentation/records_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/draw.h"
#include "presentation/senior_helpers.h"

namespace ramondi {

namespace {

constexpr const RecordsLayout& L = RECORDS_LAYOUT;
constexpr const MenuLayout& MENU = MENU_LAYOUT;

enum class Align { left, centre, right };

// One line of text whose top edge is at `top`, placed by `x` as `align` says.
void put_text(SDL_Surface* screen, const Font& font, const std::string& text, Color color, int x,
              int top, Align align) {
  if (text.empty()) {
    return;
  }
  const std::shared_ptr<SDL_Surface> line = font.render(text, color);
  const int left = align == Align::left     ? x
                   : align == Align::centre ? x - line->w / 2
                                            : x - line->w;
  blit_at(screen, line.get(), left, top);
}

void put_centred(SDL_Surface* screen, const Font& font, const std::string& text, Color color,
                 int cx, int cy) {
  put_text(screen, font, text, color, cx, cy - font.text_height() / 2, Align::centre);
}

// `pattern` filled with `path` when that fits in `width`, else with "…" and as much of the path's
// end as fits: the end of a folder's path is the part that names it.
std::string fit_path(const std::string& pattern, const std::string& path, const Font& font,
                     int width) {
  constexpr std::string_view ELLIPSIS = "…";
  std::size_t start = 0;
  std::string fitted = fill_text(pattern, {path});
  while (start < path.size() && font.text_width(fitted) > width) {
    // The next character's start: past its lead byte and its continuation bytes.
    do {
      ++start;
    } while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80);
    fitted = fill_text(pattern, {std::string(ELLIPSIS) + path.substr(start)});
  }
  return fitted;
}

// The records folder's line, or two where it is too long for one: the first broken after the
// last separator that fits, the second (the path's end) as fit_path keeps it.
std::vector<std::string> folder_lines(const std::string& pattern, const std::string& path,
                                      const Font& font, int width) {
  const std::string whole = fill_text(pattern, {path});
  if (font.text_width(whole) <= width) {
    return {whole};
  }
  std::size_t cut = 0;
  for (std::size_t at = path.find_first_of("/\\"); at != std::string::npos;
       at = path.find_first_of("/\\", at + 1)) {
    if (font.text_width(fill_text(pattern, {path.substr(0, at + 1)})) > width) {
      break;
    }
    cut = at + 1;
  }
  if (cut == 0) {
    return {fit_path(pattern, path, font, width)};
  }
  return {fill_text(pattern, {path.substr(0, cut)}), fit_path("{}", path.substr(cut), font, width)};
}

// A line centred on `cx` but kept inside `box` by the panel's padding, so that no label at
// either end touches the frame.
int inside_left(int cx, int width, Rect box) {
  return std::clamp(cx - width / 2, box.x + L.padding,
                    std::max(box.x + L.padding, box.right() - L.padding - width));
}

void put_inside(SDL_Surface* screen, const Font& font, const std::string& text, Color color, int cx,
                int top, Rect box) {
  if (!text.empty()) {
    put_text(screen, font, text, color, inside_left(cx, font.text_width(text), box), top,
             Align::left);
  }
}

void draw_box(const UIRenderer& ui, Rect box) {
  draw_fill_rounded_rect(ui.screen, box, ui.palette->WHITE, L.radius);
  draw_rounded_outline(ui.screen, box, ui.palette->PANEL_BORDER, L.radius, L.border);
}

// Every how many points a label fits beside the next, counting from the newest.
std::size_t label_step(double spacing, int widest) {
  if (spacing <= 0) {
    return 1;
  }
  return std::max<std::size_t>(
      1, static_cast<std::size_t>(std::ceil((widest + L.label_gap) / spacing)));
}

// The label under each point, empty where there is no room: every `step` days from the newest,
// with the year and the month at the first label and where they change. The step depends on the
// labels' widths and the labels on the step, so steps are tried from 1 up until `step_for` finds
// that they fit (how many times further apart they would need to be: 1 or less).
template <typename StepFor>
std::vector<std::string> date_labels(const std::vector<RecordsChartDay>& days, StepFor step_for) {
  const std::size_t count = days.size();
  std::vector<std::string> labels(count);
  for (std::size_t step = 1; step <= count; ++step) {
    std::string month;
    std::string year;
    for (std::size_t i = 0; i < count; ++i) {
      labels[i].clear();
      const RecordsChartDay& day = days[i];
      // A year turning between two labels is not lost when the day that turns it has none.
      if (!day.year_label.empty() && year.empty()) {
        year = day.year_label;
      }
      if ((count - 1 - i) % step != 0) {
        continue;
      }
      const bool new_year = !year.empty();
      labels[i] = (new_year ? year + " " : "") + (day.month_label == month && !new_year
                                                      ? day.day_label
                                                      : day.month_label + " " + day.day_label);
      month = day.month_label;
      year.clear();
    }
    if (step_for(labels) <= 1) {
      break;
    }
  }
  return labels;
}

void draw_button(SDL_Surface* screen, const Font& font, Rect button, const std::string& text,
                 Color color, const Palette& colors);

// The chart panel's box with its title at the left and the Tab button at the right.
void draw_panel_header(const UIRenderer& ui, const RecordsView& /*view*/, const RecordsBoxes& boxes,
                       const std::string& title, const std::string& turn) {
  draw_box(ui, boxes.chart);
  put_text(ui.screen, ui.font_small, title, ui.palette->HEADER, boxes.chart.x + 2 * L.padding,
           boxes.chart.y + L.padding + L.page_pad_y, Align::left);
  draw_button(ui.screen, ui.font_small, boxes.turn, turn, ui.palette->BLACK, *ui.palette);
}

// Between which tops a share's line may stand: under the totals, over the dates.
struct ShareRoom {
  int highest;
  int lowest;
  Rect chart;
};

bool overlaps(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Where a share's line goes: the first place over or under its point, ever further out, that
// keeps clear of the shares placed before it; over the point when none does.
int share_top(std::vector<Rect>& placed, const ShareRoom& room, int left, int width, int point_y,
              int line) {
  for (int out = 0; out < 4; ++out) {
    for (const bool over : {true, false}) {
      const int top = over ? point_y - L.dot_radius - (out + 1) * (line + L.value_gap)
                           : point_y + L.dot_radius + L.value_gap + out * (line + L.value_gap);
      const Rect rect{left - L.value_gap, top, width + 2 * L.value_gap, line};
      if (top < room.highest || top > room.lowest ||
          std::any_of(placed.begin(), placed.end(),
                      [&](const Rect& other) { return overlaps(rect, other); })) {
        continue;
      }
      placed.push_back(rect);
      return top;
    }
  }
  return std::max(room.highest, point_y - L.dot_radius - line - L.value_gap);
}

// The dates under the points, as many as fit beside each other inside the panel.
std::vector<std::string> chart_dates(const RecordsView& view, Rect plot, Rect chart,
                                     const Font& font) {
  const std::size_t count = view.days.size();
  return date_labels(view.days, [&](const std::vector<std::string>& labels) {
    // Where each label stands as drawn, kept inside the panel: neighbours must keep the gap.
    int last_right = std::numeric_limits<int>::min() / 2;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].empty()) {
        continue;
      }
      const int width = font.text_width(labels[i]);
      const int cx = static_cast<int>(std::lround(records_point(plot, i, count, 0).first));
      const int left = inside_left(cx, width, chart);
      if (left < last_right + L.label_gap) {
        return std::size_t{2};
      }
      last_right = left + width;
    }
    return std::size_t{1};
  });
}

void draw_chart(const UIRenderer& ui, const RecordsView& view, const RecordsBoxes& boxes) {
  SDL_Surface* screen = ui.screen;
  const Palette& colors = *ui.palette;
  const Font& font = ui.font_small;
  const Rect chart = boxes.chart;
  const Rect plot = boxes.plot;
  draw_panel_header(ui, view, boxes, view.chart_title, ui.lang->get_text("records_by_kind_open"));
  put_text(screen, font, view.totals, colors.BLACK, chart.x + 2 * L.padding, boxes.totals_top,
           Align::left);

  for (const int percent : {0, 50, 100}) {
    const int y = plot.bottom() - plot.height * percent / 100;
    draw_fill_rounded_rect(screen, {plot.x, y - L.grid_width / 2, plot.width, L.grid_width},
                           percent == 0 ? colors.PANEL_BORDER : colors.LIGHT_GRAY, 0);
    // A wider font (the compiled-in one) keeps its label inside the box, nearer the plot.
    const std::string label = std::to_string(percent) + "%";
    const int right = std::max(plot.x - L.padding, chart.x + L.padding + font.text_width(label));
    put_text(screen, font, label, colors.DARK_GRAY, right, y - font.text_height() / 2,
             Align::right);
  }

  const std::size_t count = view.days.size();
  if (count == 0) {
    return;
  }
  for (std::size_t i = 1; i < count; ++i) {
    const auto [x0, y0] = records_point(plot, i - 1, count, view.days[i - 1].share);
    const auto [x1, y1] = records_point(plot, i, count, view.days[i].share);
    draw_line_aa(screen, x0, y0, x1, y1, L.line_width, colors.HEADER);
  }
  // Under the points, every so many days the date: the month where it changes, so that the
  // labels fit beside each other; over them the shares, when they all fit, else the newest.
  const std::vector<std::string> dates = chart_dates(view, plot, chart, font);
  int widest_percent = 0;
  for (const RecordsChartDay& day : view.days) {
    widest_percent = std::max(widest_percent, font.text_width(day.percent));
  }
  // Where neighbours' shares would touch, they go without the % sign that the scale shows.
  const bool dense = label_step(static_cast<double>(plot.width) / count, widest_percent) > 1;
  const ShareRoom room{boxes.totals_top + font.text_height() + L.value_gap,
                       plot.bottom() + L.padding - font.text_height(), chart};
  std::vector<Rect> placed;
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t i = count - 1 - n;  // the newest first, so that it keeps its place
    const auto [x, y] = records_point(plot, i, count, view.days[i].share);
    draw_dot_aa(screen, x, y, L.dot_radius, colors.HEADER);
    const int cx = static_cast<int>(std::lround(x));
    const std::string& share = dense ? view.days[i].number : view.days[i].percent;
    const int width = font.text_width(share);
    const int left = inside_left(cx, width, chart);
    const int top = share_top(placed, room, left, width, static_cast<int>(y), font.text_height());
    put_text(screen, font, share, colors.BLACK, left, top, Align::left);
    put_inside(screen, font, dates[i], colors.BLACK, cx, plot.bottom() + L.padding, chart);
  }
}

// The answers' tables in the chart's panel: the share per kind of question, then the median
// time per week, each a row of names over a row of values, wrapped where the width ends.
int draw_table(const UIRenderer& ui, const std::vector<RecordsCell>& cells, Rect inner, int top,
               std::size_t max_columns) {
  const Font& font = ui.font_small;
  int widest = 0;
  for (const RecordsCell& cell : cells) {
    widest = std::max({widest, font.text_width(cell.name), font.text_width(cell.value)});
  }
  const std::size_t fit = static_cast<std::size_t>(
      std::max(1, (inner.width + L.label_gap) / std::max(1, widest + L.label_gap)));
  const std::size_t columns = std::min({cells.size(), fit, max_columns});
  const int line = font.text_height();
  for (std::size_t first = 0; first < cells.size(); first += columns) {
    for (std::size_t c = 0; c < columns && first + c < cells.size(); ++c) {
      const int cx = inner.x + static_cast<int>((2 * c + 1) * inner.width / (2 * columns));
      put_text(ui.screen, font, cells[first + c].name, ui.palette->DARK_GRAY, cx, top,
               Align::centre);
      put_text(ui.screen, font, cells[first + c].value, ui.palette->BLACK, cx, top + line,
               Align::centre);
    }
    top += 2 * line + L.row_gap;
  }
  return top;
}

void draw_answer_tables(const UIRenderer& ui, const RecordsView& view, const RecordsBoxes& boxes) {
  const Font& font = ui.font_small;
  const Rect chart = boxes.chart;
  draw_panel_header(ui, view, boxes, view.kinds_title, ui.lang->get_text("records_by_day_open"));
  const Rect inner{chart.x + 2 * L.padding, chart.y, chart.width - 4 * L.padding, chart.height};
  int top = boxes.totals_top;
  if (view.kinds.empty() && view.weeks.empty()) {
    put_text(ui.screen, font, view.kinds_empty, ui.palette->DARK_GRAY, inner.x, top, Align::left);
    return;
  }
  top = draw_table(ui, view.kinds, inner, top, view.kinds.size());
  put_text(ui.screen, font, view.weeks_title, ui.palette->HEADER, inner.x, top + L.padding,
           Align::left);
  draw_table(ui, view.weeks, inner, top + L.padding + font.text_height() + L.row_gap, 6);
}

void draw_button(SDL_Surface* screen, const Font& font, Rect button, const std::string& text,
                 Color color, const Palette& colors) {
  draw_fill_rounded_rect(screen, button, colors.WHITE, button.height / 2);
  draw_rounded_outline(screen, button, colors.PANEL_BORDER, button.height / 2, MENU.button_border);
  put_centred(screen, font, text, color, button.centerx(), button.centery());
}

// The page line and the buttons to newer and older sessions; a button that leads nowhere is
// drawn in grey.
void draw_pages(const UIRenderer& ui, const RecordsView& view, const RecordsBoxes& boxes) {
  const Font& font = ui.font_small;
  const Palette& colors = *ui.palette;
  const bool newer = view.first_row > 0;
  const bool older = view.first_row + view.rows.size() < view.session_count;
  draw_button(ui.screen, font, boxes.previous, view.previous_page,
              newer ? colors.BLACK : colors.LIGHT_GRAY, colors);
  draw_button(ui.screen, font, boxes.next, view.next_page, older ? colors.BLACK : colors.LIGHT_GRAY,
              colors);
  put_text(ui.screen, font, view.page, colors.DARK_GRAY, boxes.previous.x - L.page_gap,
           boxes.previous.centery() - font.text_height() / 2, Align::right);
}

int header_height(const Font& font) {
  return font.text_height() + 2 * L.page_pad_y;
}

void draw_sessions(const UIRenderer& ui, const RecordsView& view, const RecordsBoxes& boxes) {
  SDL_Surface* screen = ui.screen;
  const Palette& colors = *ui.palette;
  const Font& font = ui.font_small;
  const Rect box = boxes.sessions;
  draw_box(ui, box);
  const int inner_x = box.x + 2 * L.padding;
  const int inner_w = box.width - 4 * L.padding;
  const int header_text = box.y + L.padding + L.page_pad_y;
  put_text(screen, font, view.latest_title, colors.HEADER, inner_x, header_text, Align::left);
  if (view.page.empty()) {
    put_text(screen, font, view.notice, colors.DARK_GRAY, box.right() - 2 * L.padding, header_text,
             Align::right);
  } else {
    draw_pages(ui, view, boxes);
  }
  const int step = font.text_height() + L.row_gap;
  int top = box.y + L.padding + header_height(font) + L.row_gap / 2;
  for (std::size_t i = 0; i < view.rows.size() && i < static_cast<std::size_t>(L.latest_rows);
       ++i) {
    const RecordsRow& row = view.rows[i];
    if (i % 2 == 0) {
      // Every other row on a tint, so that the eye keeps to a row across its width.
      draw_fill_rounded_rect(screen, {box.x + L.padding, top, box.width - 2 * L.padding, step},
                             colors.SOFT_BLUE, L.radius / 2);
    }
    const int text_top = top + L.row_gap / 2;
    const std::string* cells[] = {&row.when,  &row.minutes, &row.right,
                                  &row.wrong, &row.levels,  &row.result};
    for (std::size_t c = 0; c < std::size(cells); ++c) {
      const Color color = c == 5           ? (row.completed ? colors.SUCCESS : colors.DARK_GRAY)
                          : row.no_answers ? colors.DARK_GRAY
                          : c == 3         ? colors.ERROR
                                           : colors.BLACK;
      put_text(screen, font, *cells[c], color, inner_x + inner_w * L.columns[c] / 1000, text_top,
               Align::left);
    }
    top += step;
  }
}

}  // namespace

RecordsBoxes records_boxes(const ScreenMetrics& metrics, const Font& font_small) {
  const int line = font_small.text_height();
  const int width = metrics.SCREEN_WIDTH - 2 * L.side;
  const int header = header_height(font_small);
  const int sessions_height =
      2 * L.padding + header + L.row_gap / 2 + L.latest_rows * (line + L.row_gap);
  const Rect sessions{L.side, metrics.SCREEN_HEIGHT - L.hint_room - sessions_height, width,
                      sessions_height};
  const Rect summary_button{sessions.right() - L.summary_button_width, L.title_y - header / 2,
                            L.summary_button_width, header};
  const Rect folder_button{summary_button.x - L.page_gap - L.folder_button_width, summary_button.y,
                           L.folder_button_width, header};
  // Two lines of the path at most, around the title's middle.
  const Rect folder{L.side + L.title_room, L.title_y - line,
                    folder_button.x - L.page_gap - L.side - L.title_room, 2 * line};
  const Rect next{sessions.right() - L.padding - L.page_button_width, sessions.y + L.padding,
                  L.page_button_width, header};
  const Rect previous{next.x - L.page_gap - L.page_button_width, next.y, L.page_button_width,
                      header};
  const Rect chart{L.side, L.top, width, sessions.y - L.gap - L.top};
  const Rect turn{chart.right() - L.padding - L.turn_button_width, chart.y + L.padding,
                  L.turn_button_width, header};
  const int totals_top = turn.bottom();
  // Room above the plot for the header and the totals, below it for the dates.
  const int plot_top = totals_top + line + L.value_gap + L.dot_radius;
  const int plot_bottom = chart.bottom() - L.padding - line - L.padding;
  const int plot_left = chart.x + L.axis_room;
  const int plot_right = chart.right() - 2 * L.padding;
  return {chart,         {plot_left, plot_top, plot_right - plot_left, plot_bottom - plot_top},
          sessions,      previous,
          next,          folder,
          folder_button, summary_button,
          turn,          totals_top};
}

std::pair<double, double> records_point(Rect plot, std::size_t index, std::size_t count,
                                        double share) {
  const double x =
      plot.x + (static_cast<double>(index) + 0.5) * plot.width / static_cast<double>(count);
  const double y = plot.bottom() - std::clamp(share, 0.0, 1.0) * plot.height;
  return {x, y};
}

void draw_records(const UIRenderer& ui, const RecordsView& view, bool by_kind) {
  const Palette& colors = *ui.palette;
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  const int h = ui.metrics.SCREEN_HEIGHT;
  put_text(ui.screen, ui.font_large, view.title, colors.BLACK, L.side,
           L.title_y - ui.font_large.text_height() / 2, Align::left);
  const RecordsBoxes boxes = records_boxes(ui.metrics, ui.font_small);
  if (view.empty) {
    const Rect middle{L.side, L.top, ui.metrics.SCREEN_WIDTH - 2 * L.side, h - L.top - L.hint_room};
    draw_wrapped_text(ui.screen, view.notice, ui.font_medium, colors.BLACK, middle);
  } else {
    if (by_kind) {
      draw_answer_tables(ui, view, boxes);
    } else {
      draw_chart(ui, view, boxes);
    }
    draw_sessions(ui, view, boxes);
  }
  if (!view.folder.empty()) {
    const std::vector<std::string> lines =
        folder_lines(view.folder, view.folder_path, ui.font_small, boxes.folder.width);
    const int line = ui.font_small.text_height();
    int top = L.title_y - static_cast<int>(lines.size()) * line / 2;
    for (const std::string& text : lines) {
      put_text(ui.screen, ui.font_small, text, colors.DARK_GRAY, boxes.folder.x, top, Align::left);
      top += line;
    }
    draw_menu_button(ui.screen, boxes.folder_button, ui.font_small, view.open_folder, colors);
  }
  // The header has no room for a notice beside the page buttons; it takes the hint's place.
  const bool notice_below = !view.empty && !view.page.empty() && !view.notice.empty();
  if (!notice_below && !view.whose.empty()) {
    put_centred(ui.screen, ui.font_small, view.whose, colors.BLACK, cx, h - L.hint_dy);
    return;
  }
  put_centred(ui.screen, ui.font_small, notice_below ? view.notice : ui.lang->get_text("press_esc"),
              colors.DARK_GRAY, cx, h - L.hint_dy);
}

Rect records_summary_button(const ScreenMetrics& metrics, const Font& font_small) {
  return records_boxes(metrics, font_small).summary_button;
}

void draw_records_summary(const UIRenderer& ui, const std::string& line) {
  const Palette& colors = *ui.palette;
  draw_button(ui.screen, ui.font_small, records_summary_button(ui.metrics, ui.font_small),
              ui.lang->get_text("summary_open"), colors.BLACK, colors);
  if (line.empty()) {
    return;
  }
  const RecordsBoxes boxes = records_boxes(ui.metrics, ui.font_small);
  const Rect box{boxes.chart.x + L.summary_box_inset, boxes.chart.y + L.summary_box_inset / 2,
                 boxes.chart.width - 2 * L.summary_box_inset,
                 boxes.chart.height - L.summary_box_inset};
  draw_fill_rounded_rect(ui.screen, box, colors.WHITE, L.radius);
  draw_rounded_outline(ui.screen, box, colors.HEADER, L.radius, 2 * L.border);
  draw_wrapped_text(ui.screen, line, ui.font_small, colors.BLACK,
                    {box.x + 2 * L.padding, box.y + L.padding, box.width - 4 * L.padding,
                     box.height - 2 * L.padding});
}

void draw_menu_button(SDL_Surface* screen, Rect button, const Font& font, const std::string& text,
                      const Palette& colors) {
  draw_button(screen, font, button, text, colors.BLACK, colors);
}

}  // namespace ramondi
