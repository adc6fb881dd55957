// The host page's action words: the states that accept each, what they do, the session rows
// they leave, and that the frame that handles one already sends its outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

static_assert(IS_WEB_PLATFORM);

using Screen = OverlayTest::Screen;
using OverlayActionsTest = OverlayTest;

std::string status_of(const std::string& row) {
  return split_fields(row).at(1);
}

TEST_F(OverlayActionsTest, EachWordActsOnlyInTheStatesThatAcceptIt) {
  const struct {
    Screen screen;
    GameState state;
    const char* accepted;  // the word that changes this state, or none
    GameState after;
  } screens[] = {
      {Screen::MENU, GameState::MENU, "start", GameState::PLAYING},
      {Screen::MENU, GameState::MENU, "guide", GameState::LICENSE},
      {Screen::STUDY, GameState::PLAYING, nullptr, GameState::PLAYING},
      {Screen::QUESTION, GameState::PLAYING, nullptr, GameState::PLAYING},
      {Screen::FEEDBACK, GameState::FEEDBACK, nullptr, GameState::FEEDBACK},
      {Screen::LEVEL_COMPLETE, GameState::LEVEL_COMPLETE, "next", GameState::PLAYING},
      {Screen::LEVEL_COMPLETE, GameState::LEVEL_COMPLETE, "menu", GameState::MENU},
      {Screen::GAME_COMPLETE, GameState::GAME_COMPLETE, "menu", GameState::MENU},
      {Screen::LICENSE, GameState::LICENSE, "menu", GameState::MENU},
  };
  // No level is kept yet when the menu is tried, so "continue" finds nothing to continue.
  const char* words[] = {"start", "next", "menu", "guide", "continue", "restart", "Start"};
  for (const auto& s : screens) {
    for (const char* word : words) {
      const auto accepts = [&word](const auto& row) {
        return row.accepted && std::string(word) == row.accepted;
      };
      const bool accepted = accepts(s);
      const bool own_row =
          std::any_of(std::begin(screens), std::end(screens),
                      [&](const auto& row) { return row.screen == s.screen && accepts(row); });
      if (!accepted && own_row) {
        continue;  // another accepted word of this screen has its own row
      }
      SCOPED_TRACE(std::string(state_value(s.state)) + ", " + word);
      host = FakeWebHost{};
      make();
      go_to(s.screen);
      ASSERT_EQ(game->state, s.state);
      const int level = game->level_manager->current_level;
      const int study_index = game->study_index;
      const int focus_before = host.count("focusCanvas");

      press(word);
      EXPECT_EQ(game->state, accepted ? s.after : s.state);
      EXPECT_EQ(host.count("focusCanvas") - focus_before, accepted ? 1 : 0);
      if (!accepted) {
        EXPECT_EQ(game->level_manager->current_level, level);
        EXPECT_EQ(game->study_index, study_index);
      }
    }
  }
}

TEST_F(OverlayActionsTest, ContinueStartsAtTheKeptLevelWhichTheMenuPayloadOffers) {
  make(small_content(20));
  EXPECT_FALSE(json_find(payload(), "continueLabel")) << "nothing to continue, no key";
  EXPECT_FALSE(json_find(payload(), "todayLine")) << "no answers today, no key";
  go_to(Screen::LEVEL_COMPLETE);
  EXPECT_EQ(game->summary_lines.at(1), "1 / 20 단계");
  EXPECT_FALSE(json_find(payload(), "continueLabel")) << "only on the menu";
  press("menu");
  ASSERT_EQ(game->state, GameState::MENU);
  const JsonObject menu = payload();
  EXPECT_EQ(keys_of(menu).size(), 20u);
  EXPECT_EQ(at(menu, "continueLabel"), JsonValue("이어서 하기 (2단계부터)"));
  EXPECT_EQ(at(menu, "newGameLabel"), JsonValue("1단계부터 새로 하기")) << "the button beside it";
  EXPECT_EQ(at(menu, "todayLine"), JsonValue("오늘 2문제 · 맞힌 비율 50%"));

  // A new program in the same place: the page's button continues there.
  make(small_content(20));
  const int focus_before = host.count("focusCanvas");
  press("continue");
  ASSERT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(game->level_manager->get_level_info().level, 2);
  EXPECT_TRUE(game->level_study_active()) << "from the level's study screen";
  EXPECT_EQ(game->total_trials, 0);
  EXPECT_EQ(host.count("focusCanvas") - focus_before, 1);
  press("menu");
  EXPECT_EQ(game->state, GameState::PLAYING) << "\"menu\" during a level is ignored, as before";
}

TEST_F(OverlayActionsTest, NoActionValuesAndAFailingPollChangeNothing) {
  const struct {
    const char* name;
    HostValue value;
    bool fails;
  } cases[] = {
      {"undefined", std::monostate{}, false},
      {"empty text", std::string(), false},
      {"false", false, false},
      {"zero", 0.0, false},
      {"a failing call", std::string("start"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = FakeWebHost{};
    make();
    host.consume_fails = c.fails;
    host.actions.push_back(c.value);
    frame();
    EXPECT_EQ(game->state, GameState::MENU);
    EXPECT_EQ(host.count("focusCanvas"), 0);
  }
}

TEST_F(OverlayActionsTest, TwoPendingActionsAreHandledInTwoFrames) {
  make();
  go_to(Screen::LEVEL_COMPLETE);
  host.actions = {std::string("menu"), std::string("start")};
  frame();
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(host.actions.size(), 1u);
  frame();
  EXPECT_EQ(game->state, GameState::PLAYING);
  EXPECT_EQ(game->level_manager->current_level, 0);
  EXPECT_TRUE(host.actions.empty());
}

TEST_F(OverlayActionsTest, TheFrameThatHandlesStartOrNextSendsTheLevelsStudyScreen) {
  make(nullptr);  // this game's own levels
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    press(level == 1 ? "start" : "next");
    ASSERT_EQ(game->state, GameState::PLAYING);
    const StudyScreen& study = game->study_screens.at(0);
    const JsonObject p = payload();
    EXPECT_EQ(sent(), write_json(p));
    EXPECT_EQ(at(p, "leftLines"), JsonValue(JsonArray{"단계 " + std::to_string(level)}));
    const auto& blocks = std::get<JsonArray>(at(p, "contentBlocks").value);
    EXPECT_EQ(blocks.size(), 1 + study.lines.size() + 1) << "title, lines, hint";
    EXPECT_EQ(at(std::get<JsonObject>(blocks.front().value), "text"), JsonValue(study.title));

    push_key(SDLK_SPACE);
    frame();
    EXPECT_EQ(std::get<JsonArray>(at(payload(), "contentBlocks").value).size(), 5u)
        << "the prompt and four options";
    for (int question = 0; question < 4; ++question) {
      answer(true);
      frames_until(question < 3 ? GameState::PLAYING : GameState::LEVEL_COMPLETE);
    }
  }
}

TEST_F(OverlayActionsTest, MenuClosesTheSessionOfALevelSummaryButNotOfTheGameSummary) {
  make();
  go_to(Screen::LEVEL_COMPLETE);
  press("menu");
  EXPECT_FALSE(game->session_active);
  auto lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 2u) << "header and one row";
  EXPECT_EQ(status_of(lines[1]), "stopped");
  EXPECT_TRUE(game->summary_lines.empty());

  go_to(Screen::GAME_COMPLETE);
  lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(status_of(lines[2]), "completed");
  press("menu");
  EXPECT_EQ(session_lines(*game).size(), 3u);
  EXPECT_EQ(game->state, GameState::MENU);
}

TEST_F(OverlayActionsTest, MenuFromTheGuideWritesNothing) {
  make();
  go_to(Screen::LICENSE);
  game->license_scroll_offset = 4;
  press("menu");
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->license_scroll_offset, 0);
  EXPECT_FALSE(std::filesystem::exists(game->session_logger.file_path()));
}

TEST_F(OverlayActionsTest, AFailedCloseStillGoesToTheMenuAndItsRowWaitsForTheNextClose) {
  make();
  go_to(Screen::LEVEL_COMPLETE);
  const std::filesystem::path file = game->session_logger.file_path();
  std::filesystem::create_directories(file);  // the row cannot be appended

  press("menu");
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_TRUE(game->summary_lines.empty());
  EXPECT_FALSE(game->session_active);
  EXPECT_EQ(game->session_logger.unwritten_rows.size(), 1u);
  EXPECT_EQ(host.count("focusCanvas"), 2) << "start and menu";

  std::filesystem::remove(file);
  press("start");
  push_key(SDLK_SPACE);
  frame();
  answer(true);
  game->_finish_session("stopped");
  const auto lines = session_lines(*game);
  ASSERT_EQ(lines.size(), 3u) << "the waiting row, then the new game's";
  EXPECT_EQ(split_fields(lines[1]).at(7), "1") << "correct_actions of the first game alone";
  EXPECT_EQ(split_fields(lines[2]).at(7), "1");
}

TEST_F(OverlayActionsTest, AGameStartedAfterACompletedOneBeginsFromNothing) {
  make();
  go_to(Screen::GAME_COMPLETE);
  ASSERT_EQ(game->total_score, 2);
  ASSERT_EQ(game->total_trials, 4);
  press("menu");
  press("start");
  EXPECT_EQ(game->total_score, 0);
  EXPECT_EQ(game->total_trials, 0);
  push_key(SDLK_SPACE);
  frame();
  EXPECT_EQ(game->feedback_timer, 0);
  EXPECT_EQ(at(payload(), "toastText"), JsonValue(""));

  answer(false);
  frames_until(GameState::PLAYING);
  answer(false);
  frames_until(GameState::LEVEL_COMPLETE);
  press("next");
  play_level();
  ASSERT_EQ(game->state, GameState::GAME_COMPLETE);
  EXPECT_EQ(at(payload(), "modalLines"), JsonValue(JsonArray{"전체 점수 1 / 4"}));
}

TEST_F(OverlayActionsTest, ResetStartFieldsClearsTotalsScrollSummaryAndFeedback) {
  make();
  game->total_score = 3;
  game->total_trials = 5;
  game->license_scroll_offset = 2;
  game->summary_lines = {"이번 단계 점수 3 / 4"};
  game->feedback_text = "맞았습니다.";
  game->feedback_timer = 12;
  _reset_start_fields(*game);
  EXPECT_EQ(game->total_score, 0);
  EXPECT_EQ(game->total_trials, 0);
  EXPECT_EQ(game->license_scroll_offset, 0);
  EXPECT_TRUE(game->summary_lines.empty());
  EXPECT_EQ(game->feedback_text, "");
  EXPECT_EQ(game->feedback_timer, 0);
}

// The second click of a double click on the host page's start button lands on the canvas, where
// the study screen has just come up: it is dropped, and a click after a pause acts.
TEST_F(OverlayActionsTest, ACanvasPressRightAfterAHostButtonIsDropped) {
  std::uint64_t now = 10'000;
  EngineOptions options = test_options(dir.path(), 1440, 900, small_content());
  options.frame_clock = FrameClock([&now] { return now; }, [](std::uint32_t) {});
  game = std::make_unique<Game>(std::move(options));
  apply_web_dom_overlay(*game, "quarlo_65");
  frame();
  press("start");
  ASSERT_TRUE(game->level_study_active());
  now += 150;
  push_click(720, 450);
  frame();
  EXPECT_TRUE(game->level_study_active()) << "the study screen stays";
  now += 500;
  push_click(720, 450);
  frame();
  EXPECT_FALSE(game->level_study_active());
  EXPECT_EQ(game->total_trials, 0);
}

}  // namespace
}  // namespace ramondi::testing
