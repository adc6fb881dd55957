// The settings screen and its four choices through the engine: the keys and presses that turn
// them, the file that keeps them, and what each choice does to the game.
#include <gtest/gtest.h>
#include <algorithm>

#include "presentation/settings_screen.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/recording_voice.h"
#include "support/temp_dir.h"

namespace ramondi::testing {
namespace {

constexpr const char* SETTINGS_FILE = "quarlo_65_temporal_order_settings.txt";

// Two levels of one study screen and two four-option trials whose right answer is option 1.
std::unique_ptr<FakeContent> two_levels() {
  FakeLevel level{{{"차례", {"세수를 했습니다", "밥을 먹었습니다"}, ""}},
                  {make_trial("first question", 4, 1), make_trial("second question", 4, 1)}};
  return std::make_unique<FakeContent>(std::vector<FakeLevel>{level}, 2);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { make(); }
  void TearDown() override { drain_events(); }
  void make(SessionFileEnv* env = nullptr,
            std::optional<std::filesystem::path> fallback = std::nullopt) {
    game.reset();
    EngineOptions options = test_options(dir.path(), 1440, 900, two_levels());
    options.session_file_env = env;
    options.fallback_dir = std::move(fallback);
    game = std::make_unique<Game>(std::move(options));
  }
  RecordingSpeech& speech() { return dynamic_cast<RecordingSpeech&>(*game->speech); }
  RecordingSound& sound() { return dynamic_cast<RecordingSound&>(*game->sound); }
  void turn_on(Setting setting) {
    game->settings_panel.open();
    push_key(SDLK_1 + static_cast<int>(setting));
    run_frame(*game, false);
    ASSERT_TRUE(game->settings_panel.choices.is_on(setting));
    push_key(SDLK_ESCAPE);
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::MENU);
  }
  void to_first_question() {
    game->_start_new_game();
    game->_advance_study();
    run_frame(*game, false);
  }
  void answer(int option) {
    game->_handle_choice(option);
    run_frame(*game, false);
  }
  // Its frames, and a press where it waits for one once they have run out.
  void finish_feedback() {
    for (int frame = 0; game->state == GameState::FEEDBACK && frame < 20 * FPS; ++frame) {
      if (game->feedback_timer == 0) {
        push_key(SDLK_SPACE);
      }
      run_frame(*game, false);
    }
    ASSERT_NE(game->state, GameState::FEEDBACK);
  }

  TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_F(SettingsTest, EachKeyTurnsItsChoiceWhichTheNextStartReadsBack) {
  EXPECT_EQ(game->settings_panel.choices, PlayerSettings{}) << "a new player starts with all off";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / SETTINGS_FILE)) << "nothing written unasked";
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    const auto setting = static_cast<Setting>(i);
    game->settings_panel.open();
    push_key(SDLK_1 + static_cast<int>(i));
    run_frame(*game, false);
    EXPECT_TRUE(game->settings_panel.choices.is_on(setting)) << i;
    EXPECT_EQ(game->settings_panel.focus_index, static_cast<int>(i)) << "the ring follows the key";
    make();
    EXPECT_TRUE(game->settings_panel.choices.is_on(setting)) << "kept across a start: " << i;
  }
  EXPECT_EQ(read_file(dir.path() / SETTINGS_FILE),
            "high_contrast=on\nsound=on\nread_aloud=on\nshow_answer=on\n");
  game->settings_panel.open();
  push_key(SDLK_2);
  run_frame(*game, false);
  make();
  EXPECT_FALSE(game->settings_panel.choices.is_on(Setting::sound)) << "a second press turns it off";
}

TEST_F(SettingsTest, ArrowsSpaceAndPressesWorkAsOnTheQuestionScreen) {
  push_key(SDLK_s);
  run_frame(*game, false);
  if constexpr (IS_WEB_PLATFORM) {
    EXPECT_EQ(game->state, GameState::MENU) << "the host page has its own settings dialog";
    game->settings_panel.open();
  }
  ASSERT_EQ(game->state, GameState::SETTINGS);
  push_key(SDLK_DOWN);
  push_key(SDLK_DOWN);
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  EXPECT_EQ(game->settings_panel.focus_index, 2);
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::read_aloud));
  push_key(SDLK_UP);
  push_key(SDLK_RETURN);
  run_frame(*game, false);
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::sound));

  const std::vector<Rect> toggles = settings_toggle_rects(game->metrics);
  push_click(toggles[3].centerx(), toggles[3].centery());
  run_frame(*game, false);
  EXPECT_EQ(game->settings_panel.focus_index, 3) << "a press moves the ring to the toggle it hit";
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::show_answer));
  push_click(toggles[0].x + 2, toggles[3].bottom() + 4);  // below the toggles
  run_frame(*game, false);
  EXPECT_EQ(game->state, GameState::SETTINGS) << "a press beside the toggles does nothing";
  EXPECT_FALSE(game->settings_panel.choices.is_on(Setting::high_contrast));

  const Rect back = game->settings_panel.back_button(*game->ui_renderer);
  push_click(back.centerx(), back.centery());
  run_frame(*game, false);
  EXPECT_EQ(game->state, GameState::MENU) << "the way back's button";
  if constexpr (!IS_WEB_PLATFORM) {
    const std::vector<MenuButtonPlace> buttons = game->menu_buttons.places(*game->ui_renderer);
    const auto button = std::find_if(buttons.begin(), buttons.end(),
                                     [](const MenuButtonPlace& b) { return b.key == SDLK_s; });
    ASSERT_NE(button, buttons.end());
    push_click(button->rect.centerx(), button->rect.centery());
    run_frame(*game, false);
    EXPECT_EQ(game->state, GameState::SETTINGS) << "the menu's button";
  }
}

// A directory where the settings file belongs: the choice goes to the user's folder, and the
// next start reads it from there instead of taking the directory for a missing file.
TEST_F(SettingsTest, AChoiceBehindADirectoryAtTheFilesPlaceIsKeptAcrossARestart) {
  const TempDir user;
  std::filesystem::create_directories(dir.path() / SETTINGS_FILE);
  make(nullptr, user.path());
  const std::filesystem::path kept = user.path() / SETTINGS_FILE;
  for (const Setting setting : {Setting::sound, Setting::show_answer}) {
    turn_on(setting);
    EXPECT_FALSE(game->settings_panel.unsaved());
    make(nullptr, user.path());
    EXPECT_TRUE(game->settings_panel.choices.is_on(setting)) << "kept across a start";
  }
  EXPECT_EQ(read_file(kept), "high_contrast=off\nsound=on\nread_aloud=off\nshow_answer=on\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / SETTINGS_FILE)) << "left as it was";

  // A directory in both places: kept nowhere, and the screen says so.
  std::filesystem::remove(kept);
  std::filesystem::create_directories(kept / "inside");
  make(nullptr, user.path());
  game->settings_panel.open();
  push_key(SDLK_1);
  run_frame(*game, false);
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::high_contrast));
  EXPECT_TRUE(game->settings_panel.unsaved());
}

TEST_F(SettingsTest, ADamagedFileMeansEveryChoiceOff) {
  write_file(dir.path() / SETTINGS_FILE, "high_contrast=on\nsound=on\n");
  make();
  EXPECT_EQ(game->settings_panel.choices, PlayerSettings{});
  EXPECT_EQ(game->ui_renderer->palette, &COLORS);
}

TEST_F(SettingsTest, AChoiceThatCannotBeKeptHoldsForTheRunAndTheScreenSaysSo) {
  FaultySessionEnv env;
  env.fault = FaultySessionEnv::Fault::full_disk;
  env.faulty_dir = dir.path();
  make(&env);
  game->settings_panel.open();
  push_key(SDLK_1);
  run_frame(*game, false);
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::high_contrast));
  EXPECT_TRUE(game->settings_panel.unsaved());
  EXPECT_EQ(make_settings_view(game->settings_panel.choices, game->language_manager, "",
                               game->settings_panel.unsaved())
                .hint,
            "설정을 저장하지 못해, 이번에만 이대로 씁니다.");
  env.fault = FaultySessionEnv::Fault::none;
  push_key(SDLK_2);
  run_frame(*game, false);
  EXPECT_FALSE(game->settings_panel.unsaved()) << "the next change that is kept clears the line";
}

TEST_F(SettingsTest, HighContrastTakesItsPaletteAndAThickerRingOnEveryScreen) {
  EXPECT_EQ(game->ui_renderer->palette, &COLORS);
  EXPECT_EQ(game->ui_renderer->focus_ring_width, FOCUS_RING_LAYOUT.width);
  turn_on(Setting::high_contrast);
  EXPECT_EQ(game->ui_renderer->palette, &HIGH_CONTRAST_COLORS);
  EXPECT_GT(game->ui_renderer->focus_ring_width, BUTTON_LAYOUT.border);
  EXPECT_GT(game->ui_renderer->focus_ring_width, FOCUS_RING_LAYOUT.width);
  to_first_question();
  answer(1);
  EXPECT_EQ(game->feedback_color, HIGH_CONTRAST_COLORS.SUCCESS);
  finish_feedback();
  answer(0);
  EXPECT_EQ(game->feedback_color, HIGH_CONTRAST_COLORS.ERROR);
  game->draw();
  EXPECT_EQ(pixel(game->screen, 2, 2), HIGH_CONTRAST_COLORS.BACKGROUND);
  const Rect option = game->option_rects[0];
  EXPECT_EQ(pixel(game->screen, option.centerx(), option.y + 1), HIGH_CONTRAST_COLORS.PANEL_BORDER);
}

TEST_F(SettingsTest, SoundsFollowRightWrongAndTheLevelsEndOnlyWhileOn) {
  to_first_question();
  answer(1);
  finish_feedback();
  answer(0);
  finish_feedback();
  EXPECT_TRUE(sound().played.empty()) << "off: nothing played";

  game->_leave_game();
  turn_on(Setting::sound);
  to_first_question();
  answer(1);
  finish_feedback();
  answer(0);
  finish_feedback();
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(sound().played, (std::vector<Tone>{Tone::right, Tone::wrong, Tone::level_end}));
}

TEST_F(SettingsTest, ReadAloudSaysEachScreenInOrderAndANewScreenInterrupts) {
  to_first_question();
  EXPECT_TRUE(speech().said.empty()) << "off: nothing said";
  game->_leave_game();
  turn_on(Setting::read_aloud);
  speech().said.clear();
  game->_start_new_game();
  run_frame(*game, false);
  push_key(SDLK_SPACE);
  run_frame(*game, false);
  push_key(SDLK_DOWN);
  run_frame(*game, false);
  push_key(SDLK_DOWN);
  run_frame(*game, false);
  push_key(SDLK_SPACE);  // option 2, a wrong one
  run_frame(*game, false);
  const std::string stop(STOPPED);
  const std::string hint = IS_WEB_PLATFORM && on_touch_screen()
                               ? "다 외우셨으면 화면을 눌러 주세요."
                               : "다 외우셨으면 화면을 누르거나 스페이스를 누르세요.";
  EXPECT_EQ(speech().said,
            (std::vector<std::string>{stop, "차례", "세수를 했습니다", "밥을 먹었습니다", hint,  //
                                      stop, "first question", "보기 1: option 0",
                                      "보기 2: option 1", "보기 3: option 2",
                                      "보기 4: option 3",  //
                                      stop, "보기 2: option 1", stop, "보기 3: option 2", stop,
                                      "일이 있었던 차례를 다시 떠올려 보세요."}));
  finish_feedback();
  speech().said.clear();
  answer(1);
  finish_feedback();
  const std::vector<std::string> summary =
      IS_WEB_PLATFORM
          ? std::vector<std::string>{stop,
                                     "맞았습니다.",
                                     stop,
                                     "단계를 마쳤습니다",
                                     "이번 단계 점수 2점 가운데 1점",
                                     "2단계 가운데 1단계",
                                     on_touch_screen() ? "다음 단계 버튼을 누르면 계속 진행합니다."
                                                       : "다음 단계 버튼이나 스페이스바로 계속 "
                                                         "진행할 수 있습니다."}
          : std::vector<std::string>{stop,
                                     "맞았습니다.",
                                     stop,
                                     "단계를 마쳤습니다.",
                                     "이번 단계 점수 2점 가운데 1점",
                                     "2단계 가운데 1단계",
                                     "화면을 누르면 다음 단계로 갑니다.",
                                     "ESC 키를 누르면 처음 화면으로 돌아갑니다."};
  EXPECT_EQ(speech().said, summary);

  speech().said.clear();
  push_key(SDLK_a);
  run_frame(*game, false);
  std::vector<std::string> again{stop};
  again.insert(again.end(), summary.begin() + 3, summary.end());
  EXPECT_EQ(speech().said, again) << "A says the screen again, from its first line";

  speech().said.clear();
  game->settings_panel.open();
  push_key(SDLK_3);
  run_frame(*game, false);
  EXPECT_FALSE(game->settings_panel.choices.is_on(Setting::read_aloud));
  ASSERT_FALSE(speech().said.empty());
  EXPECT_EQ(speech().said.back(), stop) << "turning it off silences what was being said";
}

// A choice turned is read with its new state: on the desktop's settings screen by its key's
// number, in the browser's dialog over the menu by its name alone.
TEST_F(SettingsTest, ReadAloudSaysAChoiceTurnedWithItsState) {
  turn_on(Setting::read_aloud);
  if constexpr (!IS_WEB_PLATFORM) {
    game->settings_panel.open();
  }
  run_frame(*game, false);
  speech().said.clear();
  if constexpr (IS_WEB_PLATFORM) {
    game->settings_panel.toggle(Setting::sound, *game->ui_renderer);
  } else {
    push_key(SDLK_2);
  }
  run_frame(*game, false);
  EXPECT_EQ(speech().said,
            (std::vector<std::string>{std::string(STOPPED),
                                      IS_WEB_PLATFORM ? "소리, 켜짐" : "2 소리, 켜짐"}));
}

TEST_F(SettingsTest, TheSettingsScreenNotesAMissingKoreanVoiceOrServiceAtReadAloud) {
  turn_on(Setting::read_aloud);
  const std::string program(speech_service_program());
  const struct {
    KoreanVoice voice;
    std::string note;
  } cases[] = {
      {KoreanVoice::missing, "한국어 목소리가 없어 읽어 드릴 수 없습니다"},
      {KoreanVoice::no_service,
       program.empty() ? "한국어 목소리가 없어 읽어 드릴 수 없습니다"
                       : "읽어 주기 프로그램(" + program + ")이 설치되어 있지 않습니다."},
      {KoreanVoice::found, ""},
      {KoreanVoice::unknown, ""},  // no note while the service has not told yet
  };
  for (const auto& c : cases) {
    speech().voice = c.voice;
    EXPECT_EQ(game->settings_panel.no_korean_voice(), !c.note.empty()) << c.note;
    const SettingsView view = game->settings_panel.view();
    EXPECT_EQ(view.toggles[2].note, c.note);
    EXPECT_EQ(view.toggles[0].note, "");
    EXPECT_EQ(view.toggles[2].state, "켜짐");
    EXPECT_EQ(view.toggles[0].state, "꺼짐");
  }
}

TEST_F(SettingsTest, ShowAnswerMarksTheRightOptionAfterAWrongAnswerOnly) {
  to_first_question();
  answer(0);
  EXPECT_FALSE(game->right_answer_shown) << "off: not shown";
  finish_feedback();
  game->_leave_game();

  turn_on(Setting::show_answer);
  to_first_question();
  answer(1);
  EXPECT_FALSE(game->right_answer_shown) << "a right answer needs no mark";
  finish_feedback();
  answer(3);
  ASSERT_EQ(game->right_answer_shown, 1);
  game->draw();
  const Rect right = game->option_rects[1];
  if constexpr (IS_WEB_PLATFORM) {
    const auto blocks = game->_build_web_content_blocks();
    const auto word = std::find_if(blocks.begin(), blocks.end(),
                                   [](const ContentBlock& b) { return b.text == "정답"; });
    ASSERT_NE(word, blocks.end());
    EXPECT_TRUE(right.contains(word->x + word->w / 2, word->y + word->h / 2));
  } else {
    for (int inset : {0, RIGHT_ANSWER_LAYOUT.width - 1}) {
      EXPECT_EQ(pixel(game->screen, right.centerx(), right.y + inset), COLORS.SUCCESS) << inset;
    }
    EXPECT_TRUE(has_color(game->screen, right.inflate(-60, -20), COLORS.SUCCESS)) << "the word";
    EXPECT_FALSE(has_color(game->screen, game->option_rects[2], COLORS.SUCCESS));
  }
  finish_feedback();
  EXPECT_FALSE(game->right_answer_shown) << "the summary after it has no mark";
}

TEST_F(SettingsTest, APressOnAnOptionMovesTheRingThereBeforeTheFeedback) {
  to_first_question();
  ASSERT_EQ(game->keyboard_focus_index, 0);
  const Rect option = game->option_rects[2];
  push_click(option.centerx(), option.centery());
  run_frame(*game, false);
  ASSERT_EQ(game->state, GameState::FEEDBACK);
  EXPECT_EQ(game->keyboard_focus_index, 2);
}

}  // namespace
}  // namespace ramondi::testing
