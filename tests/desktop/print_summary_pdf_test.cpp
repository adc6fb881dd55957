// The printable summary as a browser prints it: headless Chromium prints the page to PDF at its
// default margins, and poppler reads it back: one A4 page, every figure on it, no text under
// 11 pt, nothing in colour. The pictures of the pages stay in the build tree (summary-pdf/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/summary_figures.h"
#include "presentation/summary_page.h"
#include "session_log/session_records.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr std::string_view GAME = "quarlo_65_temporal_order";

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `command` in a shell, its output into `output`; the exit status.
int run(const std::string& command, const std::filesystem::path& output) {
  return std::system((command + " >'" + output.string() + "' 2>&1").c_str());
}

std::string without_spaces(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') {
      out += c;
    }
  }
  return out;
}

const std::int64_t TODAY = local_day(local_date_time({2027, 1, 4, 12, 0, 0}));

std::string started(int days_back, int hour, int minute) {
  const CivilTime date = civil_day(TODAY - days_back);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", date.year, date.month, date.day,
                hour, minute);
  return text;
}

// Five weeks of a player's month: most mornings, some afternoons twice, a week away, a few
// sessions left early; the shares rise a little and fall back as real ones do.
std::string month_of_play() {
  std::string rows = session_header();
  constexpr int SHARES[] = {55, 60, 58, 66, 70, 62, 68, 72, 65, 75, 70, 78, 74, 69, 80, 76, 73};
  int n = 0;
  for (int back = 34; back >= 0; --back) {
    if ((back >= 14 && back <= 20) || back % 5 == 3) {
      continue;  // a week with the family, and a day off now and then
    }
    for (int sitting = 0; sitting < (back % 3 == 0 ? 2 : 1); ++sitting, ++n) {
      const int answers = 8 + (n % 3) * 4;
      const int right = answers * SHARES[n % std::size(SHARES)] / 100;
      rows +=
          session_row(started(back, 9 + sitting * 6, (n * 7) % 60), right, answers - right,
                      n % 6 == 5 ? "stopped" : "completed", std::string(GAME), 420 + (n % 4) * 180);
    }
  }
  return rows;
}

struct Printed {
  std::filesystem::path pdf;
  std::string info;
  std::string text;
  std::string boxes;  // pdftotext -bbox: every word with its box
};

class PrintedSummary : public ::testing::Test {
 protected:
  TempDir dir;
  const std::filesystem::path keep = std::filesystem::current_path() / "summary-pdf";

  Printed print(const std::string& name, const std::string& html) {
    std::filesystem::create_directories(keep);
    const std::filesystem::path page = dir.path() / (name + ".html");
    std::ofstream(page, std::ios::binary) << html;
    Printed printed{keep / (name + ".pdf"), {}, {}, {}};
    std::filesystem::remove(printed.pdf);
    const std::filesystem::path log = dir.path() / "log.txt";
    const int status = run("chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
                               (dir.path() / "profile").string() + "' --print-to-pdf='" +
                               printed.pdf.string() + "' 'file://" + page.string() + "'",
                           log);
    EXPECT_EQ(status, 0) << file_text(log);
    EXPECT_EQ(run("pdfinfo '" + printed.pdf.string() + "'", dir.path() / "info.txt"), 0);
    printed.info = file_text(dir.path() / "info.txt");
    EXPECT_EQ(run("pdftotext -layout '" + printed.pdf.string() + "' -", dir.path() / "text.txt"),
              0);
    printed.text = file_text(dir.path() / "text.txt");
    EXPECT_EQ(run("pdftotext -bbox '" + printed.pdf.string() + "' -", dir.path() / "bbox.txt"), 0);
    printed.boxes = file_text(dir.path() / "bbox.txt");
    EXPECT_EQ(run("pdftoppm -png -r 80 -singlefile '" + printed.pdf.string() + "' '" +
                      (keep / name).string() + "'",
                  log),
              0)
        << file_text(log);
    return printed;
  }
};

// The heights of the words inside the page's own area (the browser's date, title, address and
// page number stand in the margins above and below it), in points.
std::vector<double> word_heights(const std::string& boxes) {
  std::vector<double> heights;
  std::size_t at = 0;
  while ((at = boxes.find("<word xMin=\"", at)) != std::string::npos) {
    double x0, y0, x1, y1;
    if (std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                    &x0, &y0, &x1, &y1) == 4 &&
        y0 > 40 && y1 < 800) {
      heights.push_back(y1 - y0);
    }
    ++at;
  }
  return heights;
}

// Black on white: every pixel of the page drawn at 30 dpi is a grey, within a rounding's width.
void expect_no_colour(const std::filesystem::path& pdf, const std::filesystem::path& dir) {
  ASSERT_EQ(
      run("pdftoppm -r 30 -singlefile '" + pdf.string() + "' '" + (dir / "grey").string() + "'",
          dir / "ppm.txt"),
      0);
  const std::string ppm = file_text(dir / "grey.ppm");
  int width = 0, height = 0, max = 0, header = 0;
  ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &header), 3);
  const std::string pixels = ppm.substr(static_cast<std::size_t>(header) + 1);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 3);
  int coloured = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    const auto r = static_cast<unsigned char>(pixels[i]);
    const auto g = static_cast<unsigned char>(pixels[i + 1]);
    const auto b = static_cast<unsigned char>(pixels[i + 2]);
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 8;
  }
  EXPECT_EQ(coloured, 0);
}

void expect_one_a4_page(const Printed& printed) {
  EXPECT_NE(printed.info.find("Pages:           1\n"), std::string::npos) << printed.info;
  EXPECT_NE(printed.info.find("(A4)"), std::string::npos) << printed.info;
}

// A font of 11 pt gives words at least about 11 × 1.1 points high in poppler's boxes (ascent and
// descent); a 10 pt line would fall under it.
void expect_nothing_under_eleven_points(const Printed& printed) {
  const std::vector<double> heights = word_heights(printed.boxes);
  ASSERT_FALSE(heights.empty());
  for (const double height : heights) {
    EXPECT_GE(height, 12.0);
  }
}

TEST_F(PrintedSummary, AMonthOfPlayFitsOneA4PageWithEveryFigure) {
  const LanguageManager lang;
  const SummaryFigures figures =
      make_summary_figures(summarize_session_text(month_of_play(), GAME), TODAY);
  const Printed printed = print("month", summary_html(figures, lang));
  expect_one_a4_page(printed);
  expect_nothing_under_eleven_points(printed);
  expect_no_colour(printed.pdf, dir.path());
  const std::string text = without_spaces(printed.text);
  std::vector<std::string> figures_shown = summary_sentences(figures, lang);
  ASSERT_EQ(figures.weeks.size(), 4u);
  for (const SummaryWeek& week : figures.weeks) {
    if (week.tally.sessions > 0) {
      // Once in the table, once over the week's bar.
      const std::string percent = std::to_string(week.tally.percent()) + "%";
      EXPECT_NE(printed.text.find(percent), printed.text.rfind(percent)) << percent;
      figures_shown.push_back(std::to_string(week.tally.sessions) + "번");
      figures_shown.push_back(std::to_string(week.tally.days_played) + "일");
    }
  }
  figures_shown.push_back("전체 맞힌 비율: " + std::to_string(figures.total.percent()) + "%");
  figures_shown.push_back("이 주에는 하지 않으셨습니다.");
  figures_shown.push_back("안 함");
  figures_shown.push_back("의사와 상의해 보세요.");
  for (const std::string& shown : figures_shown) {
    EXPECT_NE(text.find(without_spaces(shown)), std::string::npos) << shown;
  }
}

TEST_F(PrintedSummary, WithAPlayerAndKindsOfQuestionItStillFitsOnePage) {
  const LanguageManager lang;
  const std::vector<SummaryKind> kinds = {{"가장 먼저 한 일", 40, 10},
                                          {"가장 나중에 한 일", 30, 20},
                                          {"몇 번째로 한 일", 20, 20},
                                          {"바로 앞에 한 일", 25, 25},
                                          {"바로 뒤에 한 일", 22, 18}};
  const SummaryFigures figures =
      make_summary_figures(summarize_session_text(month_of_play(), GAME), TODAY, "김순자", kinds);
  const Printed printed = print("month-kinds", summary_html(figures, lang));
  expect_one_a4_page(printed);
  expect_nothing_under_eleven_points(printed);
  const std::string text = without_spaces(printed.text);
  for (const char* shown : {"김순자 님의 기록", "바로 뒤에 한 일", "55%", "꼭 알아 두세요"}) {
    EXPECT_NE(text.find(without_spaces(shown)), std::string::npos) << shown;
  }
}

TEST_F(PrintedSummary, AnEmptyRecordPrintsItsNotesOnOnePage) {
  const LanguageManager lang;
  const Printed printed =
      print("empty", summary_html(make_summary_figures(SessionRecords{}, TODAY), lang));
  expect_one_a4_page(printed);
  expect_nothing_under_eleven_points(printed);
  const std::string text = without_spaces(printed.text);
  for (const char* shown :
       {"아직 기록이 없습니다.", "이 요약은 진단이 아닙니다.", "시험이 아닙니다."}) {
    EXPECT_NE(text.find(without_spaces(shown)), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace ramondi::testing
