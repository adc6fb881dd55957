// The records screen's printable summary on the desktop: Y or its button writes the day's page
// beside the session file and hands it to the system's browser, and the screen says where it
// lies; a disk that refuses it, or a system that opens nothing, gets a calm line instead.
#include "engine/print_summary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "presentation/records_screen.h"
#include "presentation/summary_page.h"
#include "support/engine_fixture.h"
#include "support/faulty_session_env.h"
#include "support/pixels.h"
#include "support/recording_voice.h"

namespace ramondi::testing {
namespace {

// Records what the game asked to open; says it could not when told to.
struct RecordingOpener {
  bool refuse = false;
  std::vector<std::string> opened;  // the URLs
  OpenUrl open_url() {
    return [this](const std::string& url) {
      opened.push_back(url);
      return !refuse;
    };
  }
};

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A game whose session file already holds two sessions of today, on its records screen.
struct SummaryGame {
  TempDir dir;
  RecordingOpener opener;
  FaultySessionEnv env;
  std::unique_ptr<Game> game;

  SummaryGame() {
    EngineOptions options = test_options(dir.path());
    options.open_url = opener.open_url();
    options.session_file_env = &env;
    const std::string today = format_local_date_time(options.clock());
    std::ofstream(dir.path() / (std::string(Game::SESSION_NAME) + "_sessions.csv"),
                  std::ios::binary)
        << session_header() << session_row(today, 6, 2) << session_row(today, 3, 1);
    game = std::make_unique<Game>(std::move(options));
    push_key(SDLK_r);
    run_frame(*game);
  }
  std::filesystem::path page_path() const {
    return dir.path() / summary_file_name(Game::SESSION_NAME, local_day(game->local_clock()));
  }
};

TEST(PrintSummary, YWritesTheDaysPageBesideTheSessionFileAndOpensIt) {
  SummaryGame s;
  ASSERT_EQ(s.game->state, GameState::RECORDS);
  EXPECT_EQ(s.game->records.print_summary().line(), "");
  push_key(SDLK_y);
  run_frame(*s.game);
  EXPECT_EQ(s.game->state, GameState::RECORDS) << "the records stay on the screen";
  ASSERT_EQ(s.opener.opened,
            std::vector<std::string>{path_url(std::filesystem::absolute(s.page_path()))});
  const std::string page = file_text(s.page_path());
  EXPECT_EQ(page.rfind("<!doctype html>", 0), 0u);
  EXPECT_NE(page.find("1일에 걸쳐 2번, 모두 10분 하셨습니다."), std::string::npos);
  EXPECT_NE(page.find("전체 맞힌 비율: 75% (12문제 중 9문제)"), std::string::npos);
  EXPECT_EQ(s.game->records.print_summary().line(),
            "인쇄용 요약을 열었습니다. 그 화면에서 인쇄하시면 됩니다.\n저장한 곳: " +
                s.dir.path().string() + "\n" + s.page_path().filename().string());

  // Made again the same day, the page is replaced, not added beside.
  push_key(SDLK_y);
  run_frame(*s.game);
  EXPECT_EQ(s.opener.opened.size(), 2u);
  EXPECT_EQ(file_text(s.page_path()), page);
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(s.dir.path())) {
    pages += entry.path().extension() == ".html";
  }
  EXPECT_EQ(pages, 1);

  // Leaving the screen drops the line; the next visit starts without it.
  push_key(SDLK_ESCAPE);
  run_frame(*s.game);
  push_key(SDLK_r);
  run_frame(*s.game);
  EXPECT_EQ(s.game->records.print_summary().line(), "");
}

TEST(PrintSummary, ItsButtonDoesWhatYDoes) {
  SummaryGame s;
  const Rect button = records_summary_button(s.game->metrics, s.game->ui_renderer->font_small);
  EXPECT_TRUE(has_ink(s.game->screen, button, COLORS.WHITE)) << "the button's label is drawn";
  push_click(button.centerx(), button.centery());
  run_frame(*s.game);
  EXPECT_EQ(s.game->state, GameState::RECORDS) << "a press on it does not go back";
  EXPECT_EQ(s.opener.opened.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(s.page_path()));
  // The line is drawn over the chart, in a box of its own.
  const RecordsBoxes boxes = records_boxes(s.game->metrics, s.game->ui_renderer->font_small);
  EXPECT_TRUE(has_color(s.game->screen, boxes.chart, COLORS.HEADER));
}

TEST(PrintSummary, APageTheSystemDoesNotOpenIsStillSavedAndTheScreenSaysWhere) {
  SummaryGame s;
  s.opener.refuse = true;
  push_key(SDLK_y);
  run_frame(*s.game);
  EXPECT_TRUE(std::filesystem::exists(s.page_path()));
  EXPECT_EQ(s.game->records.print_summary().line(),
            "인쇄용 요약을 저장했지만 열지 못했습니다.\n저장한 곳: " + s.dir.path().string() +
                "\n" + s.page_path().filename().string());
}

TEST(PrintSummary, AFullDiskGetsACalmLineAndTheGameGoesOn) {
  SummaryGame s;
  s.env.fault = FaultySessionEnv::Fault::full_disk;
  s.env.faulty_dir = s.dir.path();
  push_key(SDLK_y);
  EXPECT_NO_THROW(run_frame(*s.game));
  EXPECT_EQ(s.game->records.print_summary().line(),
            "인쇄용 요약을 저장하지 못했습니다. 잠시 뒤에 다시 해 주세요.");
  EXPECT_TRUE(s.opener.opened.empty()) << "nothing half written is opened";
  EXPECT_FALSE(std::filesystem::exists(s.page_path()));
  s.env.fault = FaultySessionEnv::Fault::none;
  push_key(SDLK_y);
  run_frame(*s.game);
  EXPECT_EQ(s.opener.opened.size(), 1u) << "once the disk takes it again, so does the page";
}

// With 읽어 주기 on, what became of the page is said; the folder and the name are for the eye.
TEST(PrintSummary, ReadAloudSaysWhatBecameOfThePage) {
  SummaryGame s;
  s.game->settings_panel.choices.on[static_cast<std::size_t>(Setting::read_aloud)] = true;
  auto& speech = static_cast<RecordingSpeech&>(*s.game->speech);
  run_frame(*s.game);
  speech.said.clear();
  push_key(SDLK_y);
  run_frame(*s.game);
  EXPECT_EQ(speech.said,
            std::vector<std::string>{"인쇄용 요약을 열었습니다. 그 화면에서 인쇄하시면 됩니다."});
}

TEST(PrintSummary, YDoesNothingOffTheRecordsScreen) {
  SummaryGame s;
  push_key(SDLK_ESCAPE);
  run_frame(*s.game);
  ASSERT_EQ(s.game->state, GameState::MENU);
  push_key(SDLK_y);
  run_frame(*s.game);
  EXPECT_EQ(s.game->state, GameState::MENU);
  EXPECT_TRUE(s.opener.opened.empty());
}

TEST(PageUrl, WritesEveryPathAsABrowserReadsIt) {
#ifdef _WIN32
  EXPECT_EQ(path_url(std::filesystem::path(u8"C:\\Users\\김 씨\\a#1.html")),
            "file:///C:/Users/%EA%B9%80%20%EC%94%A8/a%231.html");
#else
  EXPECT_EQ(path_url("/home/a b/기록.html"), "file:///home/a%20b/%EA%B8%B0%EB%A1%9D.html");
  EXPECT_EQ(path_url("/tmp/x#1%.html"), "file:///tmp/x%231%25.html");
#endif
}

}  // namespace
}  // namespace ramondi::testing
