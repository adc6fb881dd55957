#include <gtest/gtest.h>

#include <functional>

#include "presentation/layout.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"

namespace ramondi::testing {
namespace {

enum class Where {
  menu,
  license,
  records,
  settings,
  level_study,
  trial_study,
  answering,
  feedback,
  level_complete,
  game_complete
};

const char* where_name(Where where) {
  switch (where) {
    case Where::menu:
      return "menu";
    case Where::license:
      return "license";
    case Where::records:
      return "records";
    case Where::settings:
      return "settings";
    case Where::level_study:
      return "level_study";
    case Where::trial_study:
      return "trial_study";
    case Where::answering:
      return "answering";
    case Where::feedback:
      return "feedback";
    case Where::level_complete:
      return "level_complete";
    case Where::game_complete:
      return "game_complete";
  }
  return "";
}

// Levels: 1 has a study screen and two trials, the second of which opens with a study panel;
// 2 (the last) has one trial. Right answers are option 1.
std::unique_ptr<FakeContent> dispatch_content() {
  FakeLevel first{{{"title", {"1. a"}, ""}}, {make_trial("q1", 4, 1), make_trial("q2", 4, 1)}};
  first.trials[1].study_text = "study";
  FakeLevel last{{}, {make_trial("q3", 4, 1)}};
  return std::make_unique<FakeContent>(std::vector<FakeLevel>{first, last}, 2);
}

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<Game>(test_options(dir.path(), 1440, 900, dispatch_content()));
  }
  void TearDown() override { drain_events(); }

  void finish_feedback() {
    while (game->state == GameState::FEEDBACK) {
      run_frame(*game, false);
    }
  }
  void enter(Where where) {
    switch (where) {
      case Where::menu:
        return;
      case Where::license:
        game->state = GameState::LICENSE;
        return;
      case Where::records:
        game->_open_records();
        return;
      case Where::settings:
        game->settings_panel.open();
        return;
      case Where::level_study:
        game->_start_new_game();
        return;
      case Where::answering:
        game->_start_new_game();
        game->_advance_study();
        return;
      case Where::feedback:
        enter(Where::answering);
        game->_handle_choice(0);
        return;
      case Where::trial_study:
        enter(Where::feedback);
        finish_feedback();
        return;
      case Where::level_complete:
        enter(Where::trial_study);
        game->study_phase = false;
        game->_handle_choice(1);
        finish_feedback();
        return;
      case Where::game_complete:
        enter(Where::level_complete);
        game->_go_next_level();
        game->_handle_choice(1);
        finish_feedback();
        return;
    }
  }
  // The phase the game is in, named as the table names it.
  Where where() const {
    switch (game->state) {
      case GameState::MENU:
        return Where::menu;
      case GameState::LICENSE:
        return Where::license;
      case GameState::RECORDS:
        return Where::records;
      case GameState::SETTINGS:
        return Where::settings;
      case GameState::CHOOSE_PLAYER:
      case GameState::PLAYERS:
      case GameState::PLAYER_NAME:
        return Where::menu;
      case GameState::FEEDBACK:
        return Where::feedback;
      case GameState::LEVEL_COMPLETE:
        return Where::level_complete;
      case GameState::GAME_COMPLETE:
        return Where::game_complete;
      case GameState::PLAYING:
        return game->level_study_active() ? Where::level_study
               : game->study_phase        ? Where::trial_study
                                          : Where::answering;
    }
    return Where::menu;
  }

  TempDir dir;
  std::unique_ptr<Game> game;
};

struct Input {
  const char* name;
  std::function<void()> push;
};

const std::vector<Input>& inputs() {
  static const std::vector<Input> all = {
      {"i", [] { push_key(SDLK_i); }},
      {"r", [] { push_key(SDLK_r); }},
      {"c", [] { push_key(SDLK_c); }},
      {"s", [] { push_key(SDLK_s); }},
      {"2", [] { push_key(SDLK_2); }},
      {"shift+i", [] { push_key(SDLK_i, false, KMOD_LSHIFT); }},
      {"escape", [] { push_key(SDLK_ESCAPE); }},
      {"down", [] { push_key(SDLK_DOWN); }},
      {"space", [] { push_key(SDLK_SPACE); }},
      {"ctrl+return", [] { push_key(SDLK_RETURN, false, KMOD_LCTRL); }},
      {"keypad enter", [] { push_key(SDLK_KP_ENTER); }},
      {"held space", [] { push_key(SDLK_SPACE, true); }},
      // Left of the menu's buttons, which the menu's presses of this table miss.
      {"left click on option 1", [] { push_click(300, 524); }},
      {"left click in a gap", [] { push_click(300, 437); }},
      {"right click", [] { push_click(300, 524, SDL_BUTTON_RIGHT); }},
      {"middle click", [] { push_click(300, 524, SDL_BUTTON_MIDDLE); }},
      {"touch on option 1", [] { push_finger(300.0f / 1440.0f, 524.0f / 900.0f); }},
      {"wheel", [] { push_wheel(-3); }},
  };
  return all;
}

struct DispatchCase {
  Where from;
  const char* input;
  Where to;
};

// Every (state, input) pair not listed leaves the phase unchanged. The menu is tried first, before
// any level was finished, so C finds no level to continue from.
const std::vector<DispatchCase> kChanges = {
    {Where::menu, "i", Where::license},
    {Where::menu, "shift+i", Where::license},
    {Where::menu, "space", Where::level_study},
    {Where::menu, "ctrl+return", Where::level_study},
    {Where::menu, "left click on option 1", Where::level_study},
    {Where::menu, "left click in a gap", Where::level_study},
    {Where::menu, "touch on option 1", Where::level_study},
    // The browser's host page opens the records itself.
    {Where::menu, "r", IS_WEB_PLATFORM ? Where::menu : Where::records},
    {Where::records, "escape", Where::menu},
    // The settings too; on the settings screen presses and keys turn toggles, Escape leaves.
    {Where::menu, "s", IS_WEB_PLATFORM ? Where::menu : Where::settings},
    {Where::settings, "escape", Where::menu},
    {Where::records, "left click on option 1", Where::menu},
    {Where::records, "left click in a gap", Where::menu},
    {Where::records, "touch on option 1", Where::menu},
    {Where::license, "escape", Where::menu},
    {Where::license, "left click on option 1", Where::menu},
    {Where::license, "left click in a gap", Where::menu},
    {Where::license, "touch on option 1", Where::menu},
    {Where::level_study, "escape", Where::menu},
    {Where::level_study, "space", Where::answering},
    {Where::level_study, "ctrl+return", Where::answering},
    {Where::level_study, "left click on option 1", Where::answering},
    {Where::level_study, "left click in a gap", Where::answering},
    {Where::level_study, "touch on option 1", Where::answering},
    {Where::trial_study, "escape", Where::menu},
    {Where::trial_study, "space", Where::answering},
    {Where::trial_study, "ctrl+return", Where::answering},
    {Where::trial_study, "left click on option 1", Where::answering},
    {Where::trial_study, "left click in a gap", Where::answering},
    {Where::trial_study, "touch on option 1", Where::answering},
    {Where::answering, "escape", Where::menu},
    {Where::answering, "space", Where::feedback},
    {Where::answering, "ctrl+return", Where::feedback},
    {Where::answering, "left click on option 1", Where::feedback},
    {Where::answering, "touch on option 1", Where::feedback},
    {Where::feedback, "escape", Where::menu},
    {Where::level_complete, "escape", Where::menu},
    {Where::game_complete, "escape", Where::menu},
    // The last level has no study screen.
    {Where::level_complete, "space", Where::answering},
    {Where::level_complete, "ctrl+return", Where::answering},
    {Where::level_complete, "left click on option 1", Where::answering},
    {Where::level_complete, "left click in a gap", Where::answering},
    {Where::level_complete, "touch on option 1", Where::answering},
    {Where::game_complete, "space", Where::menu},
    {Where::game_complete, "ctrl+return", Where::menu},
    {Where::game_complete, "left click on option 1", Where::menu},
    {Where::game_complete, "left click in a gap", Where::menu},
    {Where::game_complete, "touch on option 1", Where::menu},
};

TEST_F(DispatchTest, EveryInputInEveryState) {
  const Where all[] = {Where::menu,         Where::license,     Where::records,
                       Where::settings,     Where::level_study, Where::trial_study,
                       Where::answering,    Where::feedback,    Where::level_complete,
                       Where::game_complete};
  for (Where from : all) {
    for (const Input& in : inputs()) {
      SetUp();
      enter(from);
      ASSERT_EQ(where(), from) << where_name(from);
      in.push();
      run_frame(*game, false);
      Where expected = from;
      for (const DispatchCase& change : kChanges) {
        if (change.from == from && std::string_view(change.input) == in.name) {
          expected = change.to;
        }
      }
      // The feedback's own timer runs on; one frame never ends it.
      EXPECT_EQ(where(), expected)
          << "from " << where_name(from) << " on " << in.name << ", got " << where_name(where());
      drain_events();
    }
  }
}

TEST_F(DispatchTest, ChoosingByKeyboardAndPointerPicksTheRightOption) {
  enter(Where::answering);
  push_key(SDLK_DOWN);
  push_key(SDLK_DOWN);
  push_key(SDLK_UP);
  run_frame(*game, false);
  EXPECT_EQ(game->keyboard_focus_index, 1);
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  EXPECT_EQ(game->total_score, 1);

  SetUp();
  enter(Where::answering);
  const Rect option = game->option_rects[2];
  push_click(option.right(), option.centery());  // the right edge lies outside
  run_frame(*game, false);
  EXPECT_EQ(game->state, GameState::PLAYING);
  push_click(option.right() - 1, option.bottom() - 1);
  run_frame(*game, false);
  EXPECT_EQ(game->total_trials, 1);
  EXPECT_EQ(game->total_score, 0) << "option 2 is wrong";
}

// Without a level to continue from, the menu has the guide's, the records' and the settings'
// buttons.
TEST_F(DispatchTest, TheMenuButtonsDoWhatTheirKeysDoByMouseAndTouch) {
  const std::vector<MenuButtonPlace> buttons = game->menu_buttons.places(*game->ui_renderer);
  if constexpr (IS_WEB_PLATFORM) {
    EXPECT_TRUE(buttons.empty()) << "the host page draws the menu's buttons";
    return;
  }
  const std::pair<SDL_Keycode, Where> opened[] = {
      {SDLK_i, Where::license}, {SDLK_r, Where::records}, {SDLK_s, Where::settings}};
  ASSERT_EQ(buttons.size(), std::size(opened));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Rect button = buttons[i].rect;
    ASSERT_GT(button.width, 0);
    ASSERT_EQ(buttons[i].key, opened[i].first) << buttons[i].text;
    const Where expected = opened[i].second;
    const std::function<void()> presses[] = {
        [&] { push_click(button.x + 2, button.y + 2); },
        [&] { push_click(button.right() - 2, button.bottom() - 2); },
        [&] {
          push_finger(static_cast<float>(button.centerx()) / 1440.0f,
                      static_cast<float>(button.centery()) / 900.0f);
        },
    };
    for (const auto& press : presses) {
      SetUp();
      press();
      run_frame(*game, false);
      EXPECT_EQ(where(), expected) << buttons[i].text;
      drain_events();
    }
    SetUp();
    push_click(button.x - 1, button.centery());
    run_frame(*game, false);
    EXPECT_EQ(where(), Where::level_study) << "beside " << buttons[i].text;
  }
  EXPECT_GT(buttons[1].rect.y, buttons[0].rect.bottom()) << "buttons apart, top down";
}

TEST_F(DispatchTest, QuitDropsTheEventsAfterIt) {
  push_key(SDLK_SPACE);
  push_quit();
  push_key(SDLK_SPACE);
  push_quit();
  EXPECT_FALSE(game->handle_events());
  EXPECT_EQ(where(), Where::level_study) << "the space before the quit was handled";
  EXPECT_FALSE(game->session_active);
  EXPECT_EQ(session_lines(*game).size(), 2u) << "one row for the one session";
  EXPECT_TRUE(game->handle_events()) << "nothing is left for the next frame";
}

TEST_F(DispatchTest, TwoSpacesOnTheMenuStartAndLeaveTheStudyScreen) {
  push_key(SDLK_SPACE);
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  EXPECT_EQ(where(), Where::answering);
}

TEST_F(DispatchTest, ATapOnTheStudyScreenIsOnePress) {
  enter(Where::level_study);
  // SDL reports a tap as the finger and again as a mouse press from the touch device.
  SDL_Event mouse = click_event(720, 524);
  mouse.button.which = SDL_TOUCH_MOUSEID;
  push_event(mouse);
  push_finger(0.5f, 524.0f / 900.0f);
  run_frame(*game, false);
  EXPECT_EQ(where(), Where::answering);
  EXPECT_EQ(game->total_trials, 0) << "the tap that left the study screen answered nothing";
}

// A play area low enough that the guide's sixteen lines need a few pages.
TEST(GuideScrollTest, KeysAndWheelScrollTheGuideBetweenItsEnds) {
  TempDir dir;
  Game game(test_options(dir.path(), 1100, 400, dispatch_content()));
  game.state = GameState::LICENSE;
  const int page = guide_page_lines(game.metrics, game.ui_renderer->font_small);
  const int last = game._guide_last_offset();
  ASSERT_GT(last, page) << "more than a page to scroll";
  const struct {
    const char* name;
    std::function<void()> push;
    int expected;
  } steps[] = {
      {"up at the top", [] { push_key(SDLK_UP); }, 0},
      {"wheel up at the top", [] { push_wheel(2); }, 0},
      {"down", [] { push_key(SDLK_DOWN); }, 1},
      {"down", [] { push_key(SDLK_DOWN); }, 2},
      {"up", [] { push_key(SDLK_UP); }, 1},
      {"page down", [] { push_key(SDLK_PAGEDOWN); }, 1 + page},
      {"page up", [] { push_key(SDLK_PAGEUP); }, 1},
      {"page up past the top", [] { push_key(SDLK_PAGEUP); }, 0},
      {"end", [] { push_key(SDLK_END); }, last},
      {"down at the end", [] { push_key(SDLK_DOWN); }, last},
      {"page down at the end", [] { push_key(SDLK_PAGEDOWN); }, last},
      {"wheel down at the end", [] { push_wheel(-3); }, last},
      {"wheel up", [] { push_wheel(2); }, last - 2},
      {"home", [] { push_key(SDLK_HOME); }, 0},
      {"wheel down far", [] { push_wheel(-100); }, last},
  };
  for (const auto& step : steps) {
    step.push();
    run_frame(game, false);
    EXPECT_EQ(game.license_scroll_offset, step.expected) << step.name;
    EXPECT_EQ(game.state, GameState::LICENSE) << step.name;
  }
  push_key(SDLK_ESCAPE);
  push_key(SDLK_i);
  run_frame(game, false);
  EXPECT_EQ(game.license_scroll_offset, last) << "the guide reopens where it was left";
}

TEST(GuideScrollTest, ScrollingEndsWithTheLastLineAtTheBottomOfTheArea) {
  const int lines = static_cast<int>(split_guide_lines(LanguageManager().get_guide_text()).size());
  for (const auto& [width, height] : {std::pair{1440, 900}, {1100, 740}, {1100, 400}}) {
    TempDir dir;
    Game game(test_options(dir.path(), width, height, dispatch_content()));
    const int step = game.ui_renderer->font_small.line_size();
    const int last = game._guide_last_offset();
    const int last_top = GUIDE_LAYOUT.text_top + (lines - 1 - last) * step;
    const int bottom = height - GUIDE_LAYOUT.window_bottom_dy;
    EXPECT_LE(last_top + step, bottom) << width << "x" << height << ": the last line fits";
    if (last > 0) {
      EXPECT_GT(last_top + 2 * step, bottom) << width << "x" << height << ": no empty row";
    }
  }
}

TEST_F(DispatchTest, FeedbackIgnoresPressesAndDoesNotKeepThem) {
  enter(Where::feedback);
  push_key(SDLK_SPACE);
  push_click(720, 524);
  push_key(SDLK_DOWN);
  run_frame(*game, false);
  finish_feedback();
  EXPECT_EQ(where(), Where::trial_study);
  EXPECT_EQ(game->total_trials, 1);
  EXPECT_EQ(game->keyboard_focus_index, 0);
}

// Double clicks and taps, with a clock the test moves: a press within DOUBLE_PRESS_MS of the
// press that changed the screen is dropped; keys never are.
class DoublePressTest : public DispatchTest {
 protected:
  void SetUp() override {
    EngineOptions options = test_options(dir.path(), 1440, 900, dispatch_content());
    options.frame_clock = FrameClock([this] { return now; }, [](std::uint32_t) {});
    game = std::make_unique<Game>(std::move(options));
  }
  // Clicks option 1, `later` milliseconds after whatever came before, in a frame of its own.
  void click_after(std::uint64_t later, bool same_frame = false) {
    now += later;
    push_click(300, 524);
    if (!same_frame) {
      run_frame(*game, false);
    }
  }
  std::uint64_t now = 50'000;
};

TEST_F(DoublePressTest, ADoubleClickOnTheStudyScreenLeavesTheQuestionUnanswered) {
  for (const bool same_frame : {true, false}) {
    SetUp();
    enter(Where::level_study);
    click_after(0, same_frame);
    click_after(same_frame ? 0 : 180);
    EXPECT_EQ(where(), Where::answering) << same_frame;
    EXPECT_EQ(game->total_trials, 0) << "the question was shown, not answered";
    EXPECT_EQ(game->level_manager->get_level_info().question, 1);
  }
}

TEST_F(DoublePressTest, ADoubleClickOnAnAnswerCountsOnce) {
  enter(Where::answering);
  click_after(1000);
  click_after(150);
  for (int i = 0; i < 200 && game->state == GameState::FEEDBACK; ++i) {
    now += 17;
    run_frame(*game, false);
  }
  EXPECT_EQ(game->total_trials, 1);
  game->_finish_session("stopped");
  const std::vector<std::string> row = split_fields(session_lines(*game).at(1));
  EXPECT_EQ(std::stoi(row[7]) + std::stoi(row[8]), 1) << "one answer in the session row";
}

TEST_F(DoublePressTest, PressesFarEnoughApartBothAct) {
  const struct {
    std::uint64_t gap;
    Where after;
  } cases[] = {{399, Where::answering}, {400, Where::feedback}, {500, Where::feedback}};
  for (const auto& c : cases) {
    SetUp();
    enter(Where::level_study);
    click_after(0);
    click_after(c.gap);
    EXPECT_EQ(where(), c.after) << c.gap;
  }
}

TEST_F(DoublePressTest, KeysAreNeverDropped) {
  enter(Where::level_study);
  click_after(0);
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  EXPECT_EQ(where(), Where::feedback) << "Space right after the click answers";

  // Nor does a key start the window: a click just after Space acts.
  SetUp();
  enter(Where::level_study);
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  click_after(10);
  EXPECT_EQ(where(), Where::feedback);
}

TEST_F(DoublePressTest, AKeyThatBringsUpAnotherScreenEndsTheWindow) {
  enter(Where::level_study);
  click_after(0);
  ASSERT_EQ(where(), Where::answering);
  now += 10;
  push_key(SDLK_ESCAPE);
  run_frame(*game, false);
  ASSERT_EQ(where(), Where::menu);
  click_after(40);
  EXPECT_EQ(where(), Where::level_study) << "the menu was not brought up by a press";
}

TEST_F(DoublePressTest, APressThatChangesNothingStartsNoWindow) {
  enter(Where::answering);
  now += 1000;
  push_click(720, 455);  // the gap between two options
  run_frame(*game, false);
  click_after(50);
  EXPECT_EQ(where(), Where::feedback);
}

}  // namespace
}  // namespace ramondi::testing
