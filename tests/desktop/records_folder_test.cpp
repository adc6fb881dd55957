// The records screen names the folder its rows come from, and O or its "O: 기록 폴더 열기" button
// opens that folder in the system's file manager: the URL handed to the system is observed.
#include "engine/records_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/game.h"
#include "presentation/records_screen.h"
#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/events.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";

std::string one_row() {
  return session_header() +
         "quarlo_65_temporal_order,completed,2026-12-18T10:00:00,2026-12-18T10:05:00,300,ko,1,3,1,"
         "0,0,3\r\n";
}

struct OpenedUrls {
  std::vector<std::string> urls;
  bool accept = true;
  OpenUrl opener() {
    return [this](const std::string& url) {
      urls.push_back(url);
      return accept;
    };
  }
};

TEST(RecordsFolderOnTheScreen, TheScreenNamesTheFolderAndOAndItsButtonOpenIt) {
  TempDir dir;
  // A UTF-8 name on every system (a narrow literal is read in the code page on Windows).
  const fs::path folder = dir.path() / fs::path(u8"라몬디 기록 2");
  fs::create_directories(folder);
  write_file(folder / SESSIONS, one_row());
  OpenedUrls opened;
  EngineOptions options = test_options(folder);
  options.open_url = opened.opener();
  Game game(std::move(options));
  push_key(SDLK_o);
  run_frame(game);
  EXPECT_TRUE(opened.urls.empty()) << "O does nothing on the menu";

  game._open_records();
  run_frame(game);
  EXPECT_EQ(game.records.folder().folder(), fs::absolute(folder));
  const RecordsBoxes boxes = records_boxes(game.metrics, game.ui_renderer->font_small);
  EXPECT_TRUE(has_ink(game.screen, boxes.folder, COLORS.BACKGROUND)) << "the folder's line";
  EXPECT_TRUE(has_color(game.screen, boxes.folder_button, COLORS.WHITE)) << "its button";
  EXPECT_LE(boxes.folder_button.bottom(), boxes.chart.y) << "in the title's row";
  EXPECT_LE(boxes.folder_button.right(), game.metrics.SCREEN_WIDTH);

  push_key(SDLK_o);
  run_frame(game);
  push_click(boxes.folder_button.centerx(), boxes.folder_button.centery());
  run_frame(game);
  const std::string url = path_url(fs::absolute(folder));
  EXPECT_EQ(opened.urls, (std::vector<std::string>{url, url}));
  EXPECT_TRUE(url.ends_with("/%EB%9D%BC%EB%AA%AC%EB%94%94%20%EA%B8%B0%EB%A1%9D%202")) << url;
  EXPECT_EQ(game.state, GameState::RECORDS) << "a press on the button stays on the records";
  drain_events();
}

// The title, the folder's line and the two buttons share one row: on the largest and the
// smallest play area none covers another, each button holds its label, and the line has room for
// its words and the end of the path.
class RecordsTitleRow : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RecordsTitleRow, TitleFolderLineAndButtonsLieSideBySide) {
  const auto [width, height] = GetParam();
  TempDir dir;
  write_file(dir.path() / SESSIONS, one_row());
  Game game(test_options(dir.path(), width, height));
  game._open_records();
  run_frame(game);
  const RecordsBoxes boxes = records_boxes(game.metrics, game.ui_renderer->font_small);
  const Font& small = game.ui_renderer->font_small;
  const LanguageManager& lang = game.language_manager;
  EXPECT_LE(
      RECORDS_LAYOUT.side + game.ui_renderer->font_large.text_width(lang.get_text("records_title")),
      boxes.folder.x - RECORDS_LAYOUT.page_gap)
      << "the title ends before the folder's line";
  EXPECT_LE(boxes.folder.right(), boxes.folder_button.x) << "the line ends before its button";
  EXPECT_LE(boxes.folder_button.right(), boxes.summary_button.x) << "the two buttons apart";
  EXPECT_LE(boxes.summary_button.right(), game.metrics.SCREEN_WIDTH);
  EXPECT_LE(boxes.summary_button.bottom(), boxes.chart.y);
  EXPECT_LE(small.text_width(lang.get_text("records_folder_open")), boxes.folder_button.width - 20);
  EXPECT_LE(small.text_width(lang.get_text("summary_open")), boxes.summary_button.width - 20);
  // The line takes two lines where one is too short: its words, then the end of the path.
  EXPECT_GE(boxes.folder.width, small.text_width(fill_text(lang.get_text("records_folder"), {""})))
      << "room for the line's words";
  EXPECT_GE(boxes.folder.width, small.text_width("…/session_logs")) << "and the folder's own name";
  EXPECT_TRUE(has_color(game.screen, boxes.summary_button, COLORS.WHITE));
  EXPECT_TRUE(has_color(game.screen, boxes.folder_button, COLORS.WHITE));
  drain_events();
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordsTitleRow,
                         ::testing::Values(std::tuple{1440, 900}, std::tuple{1100, 740}));

TEST(RecordsFolderOnTheScreen, AFolderTheSystemWouldNotOpenIsSaidOnTheScreen) {
  TempDir dir;
  write_file(dir.path() / SESSIONS, one_row());
  OpenedUrls opened;
  opened.accept = false;
  EngineOptions options = test_options(dir.path());
  options.open_url = opened.opener();
  Game game(std::move(options));
  game._open_records();
  run_frame(game);
  const RecordsBoxes boxes = records_boxes(game.metrics, game.ui_renderer->font_small);
  const SurfacePtr before =
      make_surface(game.metrics.SCREEN_WIDTH, game.metrics.SCREEN_HEIGHT, COLORS.BACKGROUND);
  SDL_BlitSurface(game.screen, nullptr, before.get(), nullptr);
  push_key(SDLK_o);
  run_frame(game);
  EXPECT_TRUE(game.records.folder().failed());
  const auto changed = first_difference(before.get(), game.screen);
  ASSERT_TRUE(changed.has_value()) << "the line says the folder could not be opened";
  EXPECT_TRUE(boxes.folder.contains(changed->first, changed->second));
  game.state = GameState::MENU;
  game._open_records();
  EXPECT_FALSE(game.records.folder().failed()) << "opened again, the screen starts afresh";
  drain_events();
}

// The folder named is the one the rows come from: the first session file that exists, in the
// order the records read them (beside the program, then the per-user folder); without any, the
// first of their folders that exists, where the first row will go.
TEST(RecordsFolderOnTheScreen, TheFolderIsTheFirstFileThatExistsElseTheFirstFolder) {
  struct Case {
    const char* name;
    bool first_dir, first_file, second_dir, second_file;
    const char* expected;
  };
  const Case cases[] = {
      {"rows in both", true, true, true, true, "first"},
      {"rows only in the per-user folder", true, false, true, true, "second"},
      {"rows only beside the program", true, true, true, false, "first"},
      {"no rows, the per-user folder alone exists", false, false, true, false, "second"},
      {"no rows, both folders exist", true, false, true, false, "first"},
      {"nothing exists", false, false, false, false, "first"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path first = dir.path() / "first" / SESSIONS;
    const fs::path second = dir.path() / "second" / SESSIONS;
    for (const auto& [path, has_dir, has_file] :
         {std::tuple{first, c.first_dir, c.first_file}, {second, c.second_dir, c.second_file}}) {
      if (has_dir) {
        fs::create_directories(path.parent_path());
      }
      if (has_file) {
        write_file(path, one_row());
      }
    }
    RecordsFolder folder([](const std::string&) { return true; });
    folder.locate({first, second});
    EXPECT_EQ(folder.folder(), dir.path() / c.expected) << c.name;
  }
}

}  // namespace
}  // namespace ramondi::testing
