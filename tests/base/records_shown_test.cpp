// The records screen's state on its own, without a window or an engine: its keys turn the
// sessions' page a row or a page at a time within the list and the chart's panel, and the
// browser's records leave the folder and the summary alone.
#include "engine/records_shown.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/layout.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr const char* GAME = "quarlo_65_temporal_order";

class RecordsShownTest : public ::testing::Test {
 protected:
  RecordsShown shown(bool desktop) {
    return RecordsShown({lang, metrics, logger, turns, clock},
                        {desktop, [this](const std::string&) { return ++urls_opened, true; }});
  }
  // The records of `sessions` sessions, as a read that ended gives them.
  static RecordsRead sessions(int count) {
    RecordsRead read;
    read.records.latest.assign(static_cast<std::size_t>(count), RecordedSession{});
    return read;
  }

  TempDir dir;
  LanguageManager lang;
  ScreenMetrics metrics = make_screen_metrics(1440, 900);
  LocalClock clock = [] { return LocalDateTime{}; };
  SessionLogger logger{GAME, dir.path()};
  PlayerTurns turns{GAME, dir.path(), std::nullopt, system_session_file_env(), clock, steady_now};
  int urls_opened = 0;
};

TEST_F(RecordsShownTest, TheKeysTurnThePageARowOrAPageAtATimeWithinTheList) {
  const int page = RECORDS_LAYOUT.latest_rows;
  const struct {
    const char* name;
    int sessions;
    std::vector<SDL_Keycode> keys;
    int first_row;
  } cases[] = {
      {"a row down", 10, {SDLK_DOWN}, 1},
      {"a page down", 10, {SDLK_PAGEDOWN}, page},
      {"no further than the last page",
       10,
       {SDLK_PAGEDOWN, SDLK_PAGEDOWN, SDLK_PAGEDOWN},
       10 - page},
      {"back up to the newest", 10, {SDLK_PAGEDOWN, SDLK_UP, SDLK_PAGEUP}, 0},
      {"one page: nowhere to go", page, {SDLK_DOWN, SDLK_PAGEDOWN}, 0},
  };
  for (const auto& c : cases) {
    RecordsShown records = shown(true);
    records.show(sessions(c.sessions));
    for (const SDL_Keycode key : c.keys) {
      EXPECT_TRUE(records.key(key, nullptr)) << c.name;
    }
    EXPECT_EQ(records.first_row(), c.first_row) << c.name;
  }
}

TEST_F(RecordsShownTest, TabTurnsTheChartsPanelAndOtherKeysAreLeftToTheEngine) {
  RecordsShown records = shown(true);
  ASSERT_FALSE(records.by_kind());
  EXPECT_TRUE(records.key(SDLK_TAB, nullptr));
  EXPECT_TRUE(records.by_kind());
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_a, SDLK_SPACE, SDLK_LEFT}) {
    EXPECT_FALSE(records.key(key, nullptr)) << SDL_GetKeyName(key) << ": the engine's table";
  }
}

TEST_F(RecordsShownTest, TheBrowsersRecordsOpenNoFolder) {
  for (const bool desktop : {false, true}) {
    RecordsShown records = shown(desktop);
    records.take_files({dir.path() / "quarlo_65_temporal_order_sessions.csv"});
    records.open();
    EXPECT_TRUE(records.key(SDLK_o, nullptr)) << "O is the records' own key in both builds";
    EXPECT_EQ(urls_opened, desktop ? 1 : 0)
        << (desktop ? "the desktop opens the folder"
                    : "the browser keeps its records in the page's storage");
  }
}

}  // namespace
}  // namespace ramondi::testing
