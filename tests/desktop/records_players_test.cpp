// The records when several people share a copy: the screen says whose they are, switches
// between the players with Left/Right or its buttons, and ends on a line for each player.
#include <gtest/gtest.h>

#include "engine/read_aloud.h"
#include "player_data/player_roster.h"
#include "presentation/records_overview.h"
#include "presentation/records_screen.h"
#include "presentation/summary_page.h"
#include "support/engine_fixture.h"
#include "support/files.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

// The players' roster, the first column of the rows and the name of the printed page all use this
// name. The session files' names below spell the same text out, so a change here has to be made
// there too.
constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

// One finished session in the order of HEADER's twelve columns. It ends the moment it starts yet
// says 60 seconds, and the score repeats the right answers: 3 right and 1 wrong end the row with
// 60,ko,1,3,1,0,0,3.
std::string row(const char* started, int correct, int wrong) {
  return std::string(GAME) + ",completed," + started + "," + started + ",60,ko,1," +
         std::to_string(correct) + "," + std::to_string(wrong) + ",0,0," + std::to_string(correct) +
         "\r\n";
}

// 김영희 (the first, who played last, with one session) and a second player named `second`
// (with two).
void share_with_two(const fs::path& dir, const std::string& second) {
  // The roster is loaded before it is changed, and the second player has to get number 2, because
  // their rows go to players/2 below. An ASSERT that fails here ends just this helper, so the
  // tests call it inside ASSERT_NO_FATAL_FAILURE and stop as well.
  PlayerRoster roster(GAME, dir, std::nullopt, system_session_file_env());
  roster.load();
  ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
  bool kept = false;
  ASSERT_EQ(roster.add(second, kept), 2);
  // The first player's rows lie in the folder itself, the second's under players and their number.
  // The 14th against the 13th makes the first player the one who played last.
  write_file(dir / "quarlo_65_temporal_order_sessions.csv",
             std::string(HEADER) + row("2023-11-14T09:00:00", 3, 1));
  write_file(
      dir / "players" / "2" / "quarlo_65_temporal_order_sessions.csv",
      std::string(HEADER) + row("2023-11-13T09:00:00", 1, 1) + row("2023-11-12T09:00:00", 2, 0));
}

TEST(RecordsOverview, ALineSaysTheLastDayAndTheLastSevenDaysSessionsAnswersAndShare) {
  LanguageManager lang;
  // Today is 4 January 2027, so the last seven days reach back over the new year to 29 December.
  const std::int64_t today = local_day(local_date_time({2027, 1, 4, 12, 0, 0}));
  // December is put in 2026 and the other months in 2027, which keeps the cases' sessions before
  // or on today. A session made here lasts 60 seconds and has no answers.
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
  // In the second case 9 + 1 and 3 + 1 answers make 14 questions with 12 right, 85.7 %, shown as
  // 86 %. Counting 28 December too would give 62 of 64, or 97 %. The last day played is named
  // however long ago it was, while the count and the share keep to the seven days.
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
       "김영희 님 · 마지막 1월 2일 · 최근 7일 1번, 답하지 않음"},
      {"long ago",
       {answered(12, 1, 4, 4)},
       "김영희 님 · 마지막 12월 1일 · 최근 7일 0번, 답하지 않음"},
  };
  for (const auto& c : cases) {
    // Just the list of sessions is filled in and the totals keep their defaults, so the line has
    // to come from the sessions.
    SessionRecords records;
    records.latest = c.latest;
    EXPECT_EQ(overview_line("김영희", player_overview(records, today), lang), c.line) << c.name;
  }
}

class RecordsPlayers : public ::testing::Test {
 protected:
  // SDL's event queue is shared by the whole process, so events left in it would reach the next
  // test's game.
  void TearDown() override { drain_events(); }
  void key(SDL_Keycode code) {
    push_key(code);
    run_frame(*game, true);
  }

  // The game is declared after the folder, so it is destroyed first, while its files still exist.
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
  EXPECT_EQ(game->records.sessions().latest.size(), 1U);
  // With player 1 playing, Right goes from 1 to 2, then to 0, which stands for everyone, and round
  // to 1 again.
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records.player(), 2);
  EXPECT_EQ(game->records.sessions().latest.size(), 2U) << "박철수's own rows";
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records.player(), 0);
  ASSERT_EQ(game->records.overview().size(), 2U);
  // Just the start of the lines is compared; the rest counts the last seven days and so depends on
  // the game's clock.
  EXPECT_TRUE(game->records.overview()[0].starts_with("김영희 님 · 마지막 11월 14일"))
      << game->records.overview()[0];
  EXPECT_TRUE(game->records.overview()[1].starts_with("박철수 님 · 마지막 11월 13일"))
      << game->records.overview()[1];
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records.player(), 1) << "round to the first again";
  const std::string previous = game->language_manager.get_text("records_previous_player");
  const Rect button =
      records_player_rect(game->metrics, game->ui_renderer->font_small, previous, false);
  // The press is handed to the game directly, so its effect is checked without running a frame.
  game->_pointer_pressed({button.centerx(), button.centery()});
  EXPECT_EQ(game->records.player(), 0) << "the button before";
  EXPECT_EQ(game->state, GameState::RECORDS) << "a press on it does not leave";
  key(SDLK_ESCAPE);
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->player_screens.turns().current(), FIRST_PLAYER) << "looking switches nobody";
}

TEST_F(RecordsPlayers, ACopyNobodySharesHasNoSwitchingOnItsRecords) {
  game = std::make_unique<Game>(test_options(dir.path()));
  // With no second player there is nobody to choose first: R opens the records at once.
  key(SDLK_r);
  key(SDLK_RIGHT);
  EXPECT_EQ(game->records.player(), FIRST_PLAYER);
  EXPECT_EQ(game->state, GameState::RECORDS);
}

TEST_F(RecordsPlayers, YOnAnotherPlayersRecordsMakesTheirPageBesideTheirFileAndNamesThem) {
  ASSERT_NO_FATAL_FAILURE(share_with_two(dir.path(), "박철수"));
  game = std::make_unique<Game>(test_options(dir.path()));
  key(SDLK_1);  // 김영희 plays
  key(SDLK_r);
  key(SDLK_RIGHT);  // 박철수's records
  ASSERT_EQ(game->records.player(), 2);
  key(SDLK_y);
  // The name is made from the game and the day, so both players' pages are called the same and the
  // folder is what keeps them apart.
  const std::string name = summary_file_name(GAME, local_day(game->local_clock()));
  const fs::path theirs = dir.path() / "players" / "2" / name;
  ASSERT_TRUE(fs::exists(theirs)) << game->records.print_summary().line();
  EXPECT_FALSE(fs::exists(dir.path() / name)) << "김영희's folder keeps only her own page";
  EXPECT_NE(read_file(theirs).find("박철수 님의 기록"), std::string::npos);
  EXPECT_NE(game->records.print_summary().line(), "");

  key(SDLK_LEFT);  // 김영희's own
  key(SDLK_y);
  EXPECT_NE(read_file(dir.path() / name).find("김영희 님의 기록"), std::string::npos);
  // Read again after the second page was made, which shows that it was not written over this one.
  EXPECT_EQ(read_file(theirs).find("김영희"), std::string::npos) << "박철수's page stays his";

  key(SDLK_LEFT);  // everyone's lines: no folder line or page of their own
  ASSERT_EQ(game->records.player(), 0);
  // The page made a moment ago is removed first; left there, it would be found below whether or
  // not Y wrote anything.
  fs::remove(dir.path() / name);
  key(SDLK_y);
  EXPECT_FALSE(fs::exists(dir.path() / name));
}

TEST_F(RecordsPlayers, ReadAloudSaysWhoseRecordsAndEveryonesLines) {
  ASSERT_NO_FATAL_FAILURE(share_with_two(dir.path(), "박철수"));
  game = std::make_unique<Game>(test_options(dir.path()));
  key(SDLK_1);  // 김영희
  key(SDLK_r);
  const std::vector<std::string> lines = screen_words(*game).lines;
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], "기록 · 김영희 님");
  key(SDLK_RIGHT);
  key(SDLK_RIGHT);
  ASSERT_EQ(game->records.player(), 0);
  // The heading comes first, then the overview's lines in their own order, and nothing after them.
  EXPECT_EQ(screen_words(*game).lines,
            (std::vector<std::string>{"기록 · 모든 분", game->records.overview()[0],
                                      game->records.overview()[1]}));
}

// The title's row holds the title, the folder's line and its two buttons as it does for one
// player; whose records they are and the buttons to the others lie on the bottom line, below
// the sessions, on the largest and the smallest play area and with the longest name.
class RecordsPlayersRows : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RecordsPlayersRows, ThePlayersRowLiesBelowTheSessionsClearOfTheTitlesRow) {
  const auto [width, height] = GetParam();
  TempDir dir;
  const std::string longest = "가나다라마바사아자차카타";
  // A Hangul syllable takes three bytes in UTF-8, so these 36 bytes are 12 characters. If the
  // limit changes, this stops the test before it measures a name that is not the longest.
  ASSERT_EQ(longest.size() / 3, PLAYER_NAME_MAX_CHARS);
  ASSERT_NO_FATAL_FAILURE(share_with_two(dir.path(), longest));
  Game game(test_options(dir.path(), width, height));
  push_key(SDLK_2);  // the longest name
  run_frame(game, true);
  ASSERT_EQ(game.player_screens.turns().current(), 2);
  game._open_records();
  run_frame(game);
  const Font& small = game.ui_renderer->font_small;
  const LanguageManager& lang = game.language_manager;
  const RecordsBoxes boxes = records_boxes(game.metrics, small);
  const std::string previous_text = lang.get_text("records_previous_player");
  const std::string next_text = lang.get_text("records_next_player");
  // The rectangles are asked for with the buttons' own words and font; the flag is false for the
  // button to the player before and true for the next.
  const Rect previous = records_player_rect(game.metrics, small, previous_text, false);
  const Rect next = records_player_rect(game.metrics, small, next_text, true);
  for (const Rect& row_item : {boxes.folder, boxes.folder_button, boxes.summary_button}) {
    EXPECT_TRUE(row_item.intersection(previous).empty());
    EXPECT_TRUE(row_item.intersection(next).empty());
  }
  EXPECT_GE(previous.y, boxes.sessions.bottom()) << "below the sessions";
  EXPECT_LE(next.bottom(), game.metrics.SCREEN_HEIGHT);
  EXPECT_GE(previous.x, 0);
  EXPECT_LE(next.right(), game.metrics.SCREEN_WIDTH);
  // The line saying whose they are fits between the two buttons.
  const int whose = small.text_width(fill_text(lang.get_text("records_whose"), {"기록", longest}));
  EXPECT_LE(previous.right(), game.metrics.SCREEN_WIDTH / 2 - whose / 2) << whose;
  EXPECT_LE(game.metrics.SCREEN_WIDTH / 2 + whose / 2, next.x) << whose;
  EXPECT_TRUE(has_color(game.screen, previous, COLORS.WHITE));
  EXPECT_TRUE(has_color(game.screen, next, COLORS.WHITE));
  EXPECT_TRUE(has_color(game.screen, boxes.folder_button, COLORS.WHITE));
  EXPECT_TRUE(has_color(game.screen, boxes.summary_button, COLORS.WHITE));

  // Everyone's lines, before the one who played last: the longest name's line stays inside
  // the panel.
  push_key(SDLK_LEFT);
  run_frame(game, true);
  // One step left of player 2 is everyone, not player 1, because the round starts with the one
  // playing: here 2, 1, everyone. In the tests above player 1 plays and it runs 1, 2, everyone.
  ASSERT_EQ(game.records.player(), 0);
  run_frame(game);
  // The first column right of the panel's border. The strip from there to the screen's edge,
  // between the panel's top and the room for the hint, has to stay bare.
  const int outside = game.metrics.SCREEN_WIDTH - RECORDS_LAYOUT.side + RECORDS_LAYOUT.border;
  EXPECT_FALSE(has_ink(game.screen,
                       {outside, RECORDS_LAYOUT.top, game.metrics.SCREEN_WIDTH - outside,
                        game.metrics.SCREEN_HEIGHT - RECORDS_LAYOUT.top - RECORDS_LAYOUT.hint_room},
                       COLORS.BACKGROUND));
  drain_events();
}

INSTANTIATE_TEST_SUITE_P(LargestAndSmallest, RecordsPlayersRows,
                         ::testing::Values(std::tuple{1440, 900}, std::tuple{1100, 740}));

}  // namespace
}  // namespace ramondi::testing
