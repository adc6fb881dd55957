// The records screen as the desktop draws it, at both ends of the play area's sizes, and its
// texts in Korean conventions.
#include "presentation/records_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/platform_utils.h"
#include "presentation/draw.h"
#include "support/engine_fixture.h"
#include "support/env_guard.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

constexpr Color BG = COLORS.BACKGROUND;

struct Size {
  int width, height;
};

void PrintTo(const Size& s, std::ostream* out) {
  *out << s.width << " x " << s.height;
}

RecordedSession session(int day, int hour, int minute, int correct, int wrong, bool completed) {
  const std::int64_t seconds = (std::int64_t{day} * 86'400 + hour * 3600 + minute * 60);
  return {{seconds * 1'000'000}, 754, correct, wrong, completed};
}

// Four days whose shares are 0, 1/2, 1 and 1/4, and five sessions.
SessionRecords four_days() {
  SessionRecords records;
  const std::int64_t first = 20'802;  // 2026-12-18 less three days
  records.days = {{first, 0, 4}, {first + 1, 2, 2}, {first + 2, 5, 0}, {first + 3, 1, 3}};
  for (int i = 0; i < 5; ++i) {
    records.latest.push_back(session(20'805, 15 - i, 5, 1, 3, i % 2 == 0));
  }
  records.totals = {5, 4, 20, 0, 8};
  return records;
}

class RecordsScreen : public ::testing::TestWithParam<Size> {
 protected:
  const Size& s = GetParam();
  LanguageManager lang;
  SurfacePtr screen = make_surface(s.width, s.height, BG);
  UIRenderer ui{screen.get(), lang, make_screen_metrics(s.width, s.height)};
  RecordsBoxes boxes = records_boxes(ui.metrics, ui.font_small);
};

TEST_P(RecordsScreen, BoxesFitTheScreenAndTheChartIsReadable) {
  for (const Rect box : {boxes.chart, boxes.sessions}) {
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.right(), s.width);
    EXPECT_LE(box.bottom(), s.height);
  }
  EXPECT_LT(boxes.chart.bottom(), boxes.sessions.y);
  EXPECT_LT(boxes.sessions.bottom(), s.height - ui.font_small.text_height());
  EXPECT_TRUE(boxes.chart.contains(boxes.plot.x, boxes.plot.y));
  EXPECT_TRUE(boxes.chart.contains(boxes.plot.right() - 1, boxes.plot.bottom() - 1));
  // From a metre away: the 0-100 % scale spans a good part of the screen.
  EXPECT_GE(boxes.plot.height, s.height / 6);
}

TEST_P(RecordsScreen, PointsLieWhereTheSharesPutThemJoinedByALine) {
  const RecordsView view = make_records_view(four_days(), lang);
  draw_records(ui, view);
  const Rect plot = boxes.plot;
  for (std::size_t i = 0; i < view.days.size(); ++i) {
    const auto [x, y] = records_point(plot, i, view.days.size(), view.days[i].share);
    EXPECT_NEAR(x, plot.x + (i + 0.5) * plot.width / 4.0, 1e-9);
    EXPECT_NEAR(y, plot.bottom() - view.days[i].share * plot.height, 1e-9);
    EXPECT_EQ(pixel(screen.get(), static_cast<int>(x), static_cast<int>(y)), COLORS.HEADER)
        << "day " << i;
  }
  // 0 % on the bottom edge, 100 % on the top edge.
  EXPECT_EQ(records_point(plot, 0, 4, 0.0).second, plot.bottom());
  EXPECT_EQ(records_point(plot, 2, 4, 1.0).second, plot.y);
  // Halfway between the first two points the line runs.
  const auto [x0, y0] = records_point(plot, 0, 4, 0.0);
  const auto [x1, y1] = records_point(plot, 1, 4, 0.5);
  EXPECT_EQ(pixel(screen.get(), static_cast<int>((x0 + x1) / 2), static_cast<int>((y0 + y1) / 2)),
            COLORS.HEADER);
  // Nothing of the chart spills out of its box: the margins beside it stay bare.
  const Rect chart = boxes.chart;
  EXPECT_FALSE(has_ink(screen.get(), {0, chart.y, chart.x, chart.height}, BG));
  EXPECT_FALSE(
      has_ink(screen.get(), {chart.right(), chart.y, s.width - chart.right(), chart.height}, BG));
  EXPECT_FALSE(
      has_ink(screen.get(), {0, chart.bottom(), s.width, boxes.sessions.y - chart.bottom()}, BG));
  // Dates under the points, shares over them (four fit), rows in the sessions' box.
  EXPECT_TRUE(
      has_ink(screen.get(), {static_cast<int>(x0) - 20, plot.bottom() + 14, 40, 20}, COLORS.WHITE));
  EXPECT_TRUE(has_color(screen.get(), boxes.sessions, COLORS.SOFT_BLUE));
  EXPECT_TRUE(has_color(screen.get(), boxes.sessions, COLORS.ERROR)) << "the wrong answers";
}

TEST_P(RecordsScreen, ThirtyDaysKeepTheirPointsInsideThePlot) {
  SessionRecords records;
  for (int i = 0; i < 30; ++i) {
    records.days.push_back({20'000 + i * 3, i % 4, 3 - i % 4});
  }
  records.totals = {30, 30, 90};
  const RecordsView view = make_records_view(records, lang);
  draw_records(ui, view);
  for (std::size_t i = 0; i < 30; ++i) {
    const auto [x, y] = records_point(boxes.plot, i, 30, view.days[i].share);
    EXPECT_GE(x - 11, boxes.chart.x);
    EXPECT_LE(x + 11, boxes.chart.right());
    EXPECT_EQ(pixel(screen.get(), static_cast<int>(x), static_cast<int>(y)), COLORS.HEADER);
  }
  const Rect chart = boxes.chart;
  EXPECT_FALSE(has_ink(screen.get(), {0, chart.y, chart.x, chart.height}, BG));
  EXPECT_FALSE(
      has_ink(screen.get(), {chart.right(), chart.y, s.width - chart.right(), chart.height}, BG));
}

TEST_P(RecordsScreen, TheEmptyStateIsOneLineAndNoPanels) {
  const RecordsView view = make_records_view(SessionRecords{}, lang);
  ASSERT_TRUE(view.empty);
  EXPECT_EQ(view.notice, "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다.");
  draw_records(ui, view);
  EXPECT_TRUE(has_ink(screen.get(), {0, s.height / 2 - 10, s.width, 20}, BG));
  EXPECT_FALSE(has_color(screen.get(), {0, 0, s.width, s.height}, COLORS.PANEL_BORDER));
  EXPECT_FALSE(has_ink(screen.get(), {0, 100, s.width, s.height / 2 - 140}, BG));
}

INSTANTIATE_TEST_SUITE_P(BothEnds, RecordsScreen,
                         ::testing::Values(Size{1440, 900}, Size{1100, 740}), [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(RecordsTexts, NumbersAndDatesInKoreanConventions) {
  const LanguageManager lang;
  const struct {
    CivilTime time;
    const char* date;
    const char* clock;
  } times[] = {
      {{2026, 12, 18, 15, 5}, "2026년 12월 18일", "오후 3시 5분"},
      {{2026, 1, 2, 0, 0}, "2026년 1월 2일", "오전 12시"},
      {{2026, 1, 2, 12, 30}, "2026년 1월 2일", "오후 12시 30분"},
      {{2026, 1, 2, 9, 59}, "2026년 1월 2일", "오전 9시 59분"},
  };
  for (const auto& t : times) {
    EXPECT_EQ(korean_date(t.time, lang), t.date);
    EXPECT_EQ(korean_time(t.time, lang), t.clock);
  }
  const struct {
    std::int64_t seconds;
    const char* text;
  } durations[] = {{-40, "1분 미만"}, {59, "1분 미만"}, {60, "1분"},
                   {749, "12분"},     {3600, "1시간"},  {4530, "1시간 16분"}};
  for (const auto& d : durations) {
    EXPECT_EQ(played_time(d.seconds, lang), d.text) << d.seconds;
  }
  EXPECT_EQ(fill_text("{}와 {}", {"a"}), "a와 {}");

  const RecordsView view = make_records_view(four_days(), lang);
  EXPECT_EQ(view.totals, "답하신 5번 · 모두 5번 · 하신 날 4일 · 문제 20개 · 맞힌 비율 40%");
  EXPECT_EQ(view.days[1].percent, "50%");
  EXPECT_EQ(view.days[3].percent, "25%");
  EXPECT_EQ(view.days[3].date, "2026년 12월 18일");
  EXPECT_EQ(view.days[3].day_label, "18일");
  EXPECT_EQ(view.days[3].month_label, "12월");
  EXPECT_EQ(view.rows[0].when, "2026년 12월 18일 오후 3시 5분");
  EXPECT_EQ(view.rows[0].minutes, "13분");
  EXPECT_EQ(view.rows[0].right, "맞힘 1");
  EXPECT_EQ(view.rows[0].wrong, "틀림 3");
  EXPECT_EQ(view.rows[0].result, "마침");
  EXPECT_EQ(view.rows[1].result, "멈춤");

  SessionRecords damaged = four_days();
  damaged.skipped_rows = 3;
  EXPECT_EQ(make_records_view(damaged, lang).notice, "기록 3개는 읽지 못해 빼고 보여 드립니다.");
  damaged.unreadable = true;
  EXPECT_EQ(make_records_view(damaged, lang).notice,
            "기록을 읽지 못했습니다. 잠시 뒤에 다시 열어 주세요.");
}

// A new player plays two sessions, each with answers, and opens the records with R.
TEST(RecordsOnTheDesktop, TwoSessionsPlayedShowAsTwoRows) {
  TempDir dir;
  Game game(test_options(dir.path()));
  for (int played = 0; played < 2; ++played) {
    push_key(SDLK_SPACE);
    run_frame(game);
    while (game.level_study_active()) {
      game._advance_study();
    }
    game.study_phase = false;
    game._handle_choice(correct_option(game));
    push_key(SDLK_ESCAPE);
    run_frame(game);
    ASSERT_EQ(game.state, GameState::MENU);
  }
  push_key(SDLK_r);
  run_frame(game);
  ASSERT_EQ(game.state, GameState::RECORDS);
  EXPECT_EQ(game.records.sessions().totals.sessions, 2);
  EXPECT_EQ(game.records.sessions().totals.answers, 2);
  ASSERT_EQ(game.records.sessions().latest.size(), 2u);
  ASSERT_EQ(game.records.sessions().days.size(), 1u) << "the test clock keeps both on one day";
  EXPECT_DOUBLE_EQ(game.records.sessions().days[0].share(), 1.0);

  const RecordsBoxes boxes = records_boxes(game.metrics, game.ui_renderer->font_small);
  const auto [x, y] = records_point(boxes.plot, 0, 1, 1.0);
  EXPECT_EQ(pixel(game.screen, static_cast<int>(x), static_cast<int>(y)), COLORS.HEADER);
  // Two tinted rows would be rows 1 and 3; with two sessions only the first is tinted.
  const int step = game.ui_renderer->font_small.text_height() + RECORDS_LAYOUT.row_gap;
  // Under the header, whose page buttons make it a little taller than its line.
  const int first_row = boxes.sessions.y + RECORDS_LAYOUT.padding +
                        game.ui_renderer->font_small.text_height() + 2 * RECORDS_LAYOUT.page_pad_y +
                        RECORDS_LAYOUT.row_gap / 2;
  const Rect row_area{boxes.sessions.x + 20, first_row, boxes.sessions.width - 40, step};
  EXPECT_TRUE(has_color(game.screen, row_area, COLORS.SOFT_BLUE));
  EXPECT_TRUE(
      has_ink(game.screen, {row_area.x, row_area.y + step, row_area.width, step}, COLORS.WHITE));
  EXPECT_FALSE(has_ink(game.screen, {row_area.x, row_area.y + 2 * step, row_area.width, step},
                       COLORS.WHITE));

  push_click(10, 10);
  run_frame(game);
  EXPECT_EQ(game.state, GameState::MENU) << "a click goes back, as from the guide";
  EXPECT_EQ(session_lines(game).size(), 3u) << "the records left the session file as it was";
}

// The logger writes under the resource base, or to the user's own directory when the base
// cannot take the rows: the records read both.
TEST(RecordsOnTheDesktop, TheLoggersFileAndItsFallbackAreRead) {
  TempDir dir;
  // The user's data directory: APPDATA on Windows, XDG_DATA_HOME elsewhere.
  const char* const data_variable = is_windows() ? "APPDATA" : "XDG_DATA_HOME";
  const EnvGuard data_home(data_variable);
  set_env(data_variable, (dir.path() / "data").string());
  const TempResourceBase base;
  const auto row = [](const char* started) {
    return session_row(started, 3, 1, "completed", "quarlo_65_temporal_order", 60);
  };
  write_file(base.prepare("session_logs/quarlo_65_temporal_order_sessions.csv"),
             session_header() + row("2026-12-17T10:00:00"));
  const std::filesystem::path fallback = dir.path() / "data" / "ramondi" / "ramondi" /
                                         "session_logs" / "quarlo_65_temporal_order_sessions.csv";
  std::filesystem::create_directories(fallback.parent_path());
  write_file(fallback, session_header() + row("2026-12-18T10:00:00"));

  // The program's own places: under the resource base, else the user's.
  EngineOptions options;
  options.metrics = make_screen_metrics(1440, 900);
  Game game(std::move(options));
  ASSERT_EQ(game.records.files().size(), 2u);
  EXPECT_EQ(game.records.files()[1], fallback);
  game._open_records();
  EXPECT_EQ(game.records.sessions().totals.sessions, 2);
  EXPECT_EQ(game.records.sessions().totals.days, 2);
  EXPECT_EQ(game.records.sessions().skipped_rows, 0);
}

}  // namespace
}  // namespace ramondi::testing

namespace ramondi::testing {
namespace {

// A session file of `count` sessions a day apart, the oldest first; every third has no answer.
std::string sessions_file(int count) {
  std::string text = session_header();
  for (int i = 0; i < count; ++i) {
    char started[32];
    const CivilTime day = civil_day(20'000 + i);
    std::snprintf(started, sizeof started, "%04d-%02d-%02dT10:00:00", day.year, day.month, day.day);
    text += i % 3 == 2 ? session_row(started, 0, 0, "stopped") : session_row(started, 3, 1);
  }
  return text;
}

TEST(RecordsOnTheDesktop, EverySessionIsReachedPageByPageNewestFirst) {
  const struct {
    int sessions;
    std::vector<SDL_Keycode> keys;
    std::size_t first_row;
    const char* page;  // empty: one page holds all, no buttons
  } cases[] = {
      {0, {SDLK_DOWN}, 0, ""},
      {3, {SDLK_PAGEDOWN}, 0, ""},
      {4, {SDLK_DOWN, SDLK_PAGEDOWN}, 0, ""},
      {5, {}, 0, "1~4번째 / 모두 5번"},
      {5, {SDLK_DOWN}, 1, "2~5번째 / 모두 5번"},
      {5, {SDLK_DOWN, SDLK_DOWN}, 1, "2~5번째 / 모두 5번"},
      {9, {SDLK_PAGEDOWN}, 4, "5~8번째 / 모두 9번"},
      {9, {SDLK_PAGEDOWN, SDLK_PAGEDOWN}, 5, "6~9번째 / 모두 9번"},
      {9, {SDLK_PAGEDOWN, SDLK_PAGEUP}, 0, "1~4번째 / 모두 9번"},
      {9, {SDLK_UP}, 0, "1~4번째 / 모두 9번"},
      {41, {SDLK_PAGEDOWN, SDLK_PAGEDOWN, SDLK_DOWN}, 9, "10~13번째 / 모두 41번"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir.path() / "quarlo_65_temporal_order_sessions.csv", sessions_file(c.sessions));
    Game game(test_options(dir.path()));
    push_key(SDLK_r);
    run_frame(game);
    for (const SDL_Keycode key : c.keys) {
      push_key(key);
    }
    run_frame(game);
    ASSERT_EQ(game.state, GameState::RECORDS) << c.sessions;
    EXPECT_EQ(game.records.first_row(), static_cast<int>(c.first_row)) << c.sessions;
    const RecordsView view =
        make_records_view(game.records.sessions(), game.language_manager, game.records.first_row(),
                          RECORDS_LAYOUT.latest_rows);
    EXPECT_EQ(view.page, c.page) << c.sessions;
    EXPECT_EQ(view.rows.size(), std::min<std::size_t>(4, static_cast<std::size_t>(c.sessions)));
    if (c.sessions > 0) {
      // Newest first: session i of the file started on day 20'000 + i.
      const std::int64_t newest_shown =
          20'000 + c.sessions - 1 - static_cast<std::int64_t>(c.first_row);
      EXPECT_EQ(civil_time(game.records.sessions().latest[c.first_row].started_at).day,
                civil_day(newest_shown).day)
          << c.sessions;
    }
    drain_events();
  }
}

TEST(RecordsOnTheDesktop, ThePageButtonsTheWheelAndAPressElsewhere) {
  TempDir dir;
  write_file(dir.path() / "quarlo_65_temporal_order_sessions.csv", sessions_file(9));
  Game game(test_options(dir.path()));
  game._open_records();
  run_frame(game);
  const RecordsBoxes boxes = records_boxes(game.metrics, game.ui_renderer->font_small);
  EXPECT_TRUE(has_ink(game.screen, boxes.next, COLORS.WHITE)) << "the buttons are drawn";
  push_click(boxes.next.centerx(), boxes.next.centery());
  run_frame(game);
  EXPECT_EQ(game.records.first_row(), 4);
  push_finger(static_cast<float>(boxes.next.centerx()) / 1440.0f,
              static_cast<float>(boxes.next.centery()) / 900.0f);
  run_frame(game);
  EXPECT_EQ(game.records.first_row(), 5) << "a touch pages too, up to the oldest";
  push_click(boxes.next.centerx(), boxes.next.centery());
  run_frame(game);
  EXPECT_EQ(game.records.first_row(), 5) << "the grey button at the end does nothing";
  EXPECT_EQ(game.state, GameState::RECORDS);
  push_wheel(2);
  run_frame(game);
  EXPECT_EQ(game.records.first_row(), 3) << "the wheel away from the user goes to newer sessions";
  push_click(boxes.previous.centerx(), boxes.previous.centery());
  run_frame(game);
  EXPECT_EQ(game.records.first_row(), 0);
  push_click(10, 10);
  run_frame(game);
  EXPECT_EQ(game.state, GameState::MENU) << "a press elsewhere goes back";
  drain_events();
}

TEST(RecordsOnTheDesktop, TotalsSayWhatTheyCount) {
  const auto with = [](std::int64_t sessions, std::int64_t empty, bool partial) {
    SessionRecords records;
    records.totals = {sessions, 2, sessions * 4, empty, sessions * 3};
    records.partial = partial;
    for (std::int64_t i = 0; i < sessions + empty; ++i) {
      records.latest.push_back(
          {{(20'000 + i) * 86'400'000'000}, 60, i < sessions ? 3 : 0, i < sessions ? 1 : 0, false});
    }
    return records;
  };
  const struct {
    const char* name;
    SessionRecords records;
    const char* totals;
  } cases[] = {
      {"every session answered", with(3, 0, false),
       "답하신 3번 · 모두 3번 · 하신 날 2일 · 문제 12개 · 맞힌 비율 75%"},
      {"two without answers", with(3, 2, false),
       "답하신 3번 · 모두 5번 · 하신 날 2일 · 문제 12개 · 맞힌 비율 75%"},
      {"the end of a large file", with(3, 0, true),
       "최근 기록만: 답하신 3번 · 최근 3번 · 하신 날 2일 · 문제 12개 · 맞힌 비율 75%"},
      {"only sessions without answers", with(0, 2, false),
       "답하신 0번 · 모두 2번 · 하신 날 2일 · 문제 0개"},
      {"digits in groups of three", with(612'562, 0, false),
       "답하신 612,562번 · 모두 612,562번 · 하신 날 2일 · 문제 2,450,248개 · 맞힌 비율 75%"},
  };
  const LanguageManager lang;
  for (const auto& c : cases) {
    const RecordsView view = make_records_view(c.records, lang);
    EXPECT_EQ(view.totals, c.totals) << c.name;
    EXPECT_FALSE(view.empty) << c.name << ": its sessions are listed";
    const RecordsRow& oldest = view.rows.front();
    const bool answered = c.records.totals.empty_sessions == 0;
    EXPECT_EQ(view.rows.back().no_answers, !answered) << c.name;
    EXPECT_EQ(view.rows.back().right, answered ? "맞힘 3" : "답하지 않음") << c.name;
    EXPECT_NE(oldest.when.find("년"), std::string::npos) << "dates keep their year";
  }
}

}  // namespace
}  // namespace ramondi::testing
