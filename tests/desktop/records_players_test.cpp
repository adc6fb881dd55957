// The records when several people share a copy: the screen says whose they are, switches
// between the players with Left/Right or its buttons, and ends on a line for each player.
#include <gtest/gtest.h>

#include "player_data/player_roster.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

std::string row(const char* started, int correct, int wrong) {
  return std::string(GAME) + ",completed," + started + "," + started + ",60,ko,1," +
         std::to_string(correct) + "," + std::to_string(wrong) + ",0,0," + std::to_string(correct) +
         "\r\n";
}

TEST(RecordsOverview, ALineSaysTheLastDayAndTheLastSevenDaysSessionsAnswersAndShare) {
  LanguageManager lang;
  const std::int64_t today = local_day(local_date_time({2027, 1, 4, 12, 0, 0}));
  const auto at = [](int month, int day) {
    return RecordedSession{local_date_time({month == 12 ? 2026 : 2027, month, day, 9, 0, 0}), 60, 0,
                           0, true};
  };
  const auto answered = [&](int month, int day, int correct, int wrong) {
    RecordedSession session = at(month, day);
    session.correct = correct;
    session.wrong = wrong;
    return session;
  };
  const struct {
    const char* name;
    std::vector<RecordedSession> latest;
    std::string line;
  } cases[] = {
      {"never played", {}, "김영희 님 · 아직 하신 기록이 없습니다"},
      {"today and six days ago count, seven days ago not",
       {answered(1, 4, 9, 1), answered(12, 29, 3, 1), answered(12, 28, 50, 0)},
       "김영희 님 · 마지막 1월 4일 · 최근 7일 2번, 14문제 · 맞힌 비율 86%"},
      {"only sessions without answers",
       {at(1, 2)},
       "김영희 님 · 마지막 1월 2일 · 최근 7일 1번, 답 없음"},
      {"long ago", {answered(12, 1, 4, 4)}, "김영희 님 · 마지막 12월 1일 · 최근 7일 0번, 답 없음"},
  };
  for (const auto& c : cases) {
    SessionRecords records;
    records.latest = c.latest;
    EXPECT_EQ(overview_line("김영희", player_overview(records, today), lang), c.line) << c.name;
  }
}

class RecordsPlayers : public ::testing::Test {
 protected:
  void TearDown() override { drain_events(); }
  void key(SDL_Keycode code) {
    push_key(code);
    run_frame(*game, true);
  }

  TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_F(RecordsPlayers, TheRecordsSayWhoseAndSwitchToEachPlayerThenToEveryonesLines) {
  PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
  roster.load();
  ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
  bool kept = false;
  ASSERT_EQ(roster.add("박철수", kept), 2);
  write_file(dir.path() / "quarlo_65_temporal_order_sessions.csv",
             std::string(HEADER) + row("2023-11-14T09:00:00", 3, 1));
  write_file(
      dir.path() / "players" / "2" / "quarlo_65_temporal_order_sessions.csv",
      std::string(HEADER) + row("2023-11-13T09:00:00", 1, 1) + row("2023-11-12T09:00:00", 2, 0));
  game = std::make_unique<Game>(test_options(dir.path()));
  key(SDLK_1);  // 김영희, who played last
  key(SDLK_r);
  ASSERT_EQ(game->state, GameState::RECORDS);
  EXPECT_EQ(game->records.latest.size(), 1U);
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records_player, 2);
  EXPECT_EQ(game->records.latest.size(), 2U) << "박철수's own rows";
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records_player, 0);
  ASSERT_EQ(game->records_overview.size(), 2U);
  EXPECT_TRUE(game->records_overview[0].starts_with("김영희 님 · 마지막 11월 14일"))
      << game->records_overview[0];
  EXPECT_TRUE(game->records_overview[1].starts_with("박철수 님 · 마지막 11월 13일"))
      << game->records_overview[1];
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records_player, 1) << "round to the first again";
  const std::string previous = game->language_manager.get_text("records_previous_player");
  const Rect button =
      records_player_rect(game->metrics, game->ui_renderer->font_small, previous, false);
  game->_pointer_pressed({button.centerx(), button.centery()});
  EXPECT_EQ(game->records_player, 0) << "the button before";
  EXPECT_EQ(game->state, GameState::RECORDS) << "a press on it does not leave";
  key(SDLK_ESCAPE);
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->player_turns.current(), FIRST_PLAYER) << "looking switches nobody";
}

TEST_F(RecordsPlayers, ACopyNobodySharesHasNoSwitchingOnItsRecords) {
  game = std::make_unique<Game>(test_options(dir.path()));
  key(SDLK_r);
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records_player, FIRST_PLAYER);
  EXPECT_EQ(game->state, GameState::RECORDS);
}

}  // namespace
}  // namespace ramondi::testing
