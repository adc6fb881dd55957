// How long an answer's feedback stays under the player's settings: the fixed frames with both
// 읽어 주기 and 정답 보여 주기 off, the speech's length and then those frames with 읽어 주기 on,
// and until a press after a wrong answer with 정답 보여 주기 on.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/files.h"
#include "support/recording_voice.h"

namespace ramondi::testing {
namespace {

constexpr int PARTS_FRAMES = IS_WEB_PLATFORM ? FPS : FEEDBACK_DURATION;
constexpr int RIGHT = 1;  // the right option of every trial

class FeedbackTimeTest : public ::testing::Test {
 protected:
  void TearDown() override { drain_events(); }
  void make(bool read_aloud, bool show_answer) {
    write_file(dir.path() / "quarlo_65_temporal_order_settings.txt",
               std::string("high_contrast=off\nsound=off\nread_aloud=") +
                   (read_aloud ? "on" : "off") + "\nshow_answer=" + (show_answer ? "on" : "off") +
                   "\n");
    FakeLevel level{{}, {make_trial("first", 4, RIGHT), make_trial("second", 4, RIGHT)}};
    game = std::make_unique<Game>(test_options(
        dir.path(), 1440, 900, std::make_unique<FakeContent>(std::vector<FakeLevel>{level}, 2)));
    game->_start_new_game();
    run_frame(*game, false);
    ASSERT_EQ(game->state, GameState::PLAYING);
  }
  RecordingSpeech& speech() { return dynamic_cast<RecordingSpeech&>(*game->speech); }
  // Answers, then counts the frames, the answer's own the first, until the feedback is over;
  // `speech_frames` of them the speech goes on, `press_at` a Space is pressed on that frame.
  int feedback_frames(int option, int speech_frames, int press_at = -1) {
    speech().talking = speech_frames > 0;
    game->keyboard_focus_index = option;
    push_key(SDLK_SPACE);
    int frames = 0;
    do {
      if (frames == speech_frames) {
        speech().talking = false;
      }
      if (frames > 0 && frames == press_at) {
        push_key(SDLK_SPACE);
      }
      run_frame(*game, false);
      ++frames;
    } while (game->state == GameState::FEEDBACK && frames < 60 * FPS);
    return frames;
  }
  TempDir dir;
  std::unique_ptr<Game> game;
};

constexpr int NEVER = 1000 * FPS;  // a speech that does not end
constexpr int STAYS = 60 * FPS;    // what feedback_frames gives for a feedback that stays

TEST_F(FeedbackTimeTest, TheFeedbackLastsAsTheSettingsAsk) {
  const struct {
    const char* name;
    bool read_aloud, show_answer;
    int option, speech_frames, press_at;
    int frames;
  } cases[] = {
      {"both off, right", false, false, RIGHT, 0, -1, PARTS_FRAMES},
      {"both off, wrong", false, false, 0, 0, -1, PARTS_FRAMES},
      {"both off, a press changes nothing", false, false, 0, 0, 10, PARTS_FRAMES},
      {"read-aloud, right: its speech, then the fixed frames", true, false, RIGHT, 180, -1,
       180 + PARTS_FRAMES},
      {"read-aloud, wrong", true, false, 0, 300, -1, 300 + PARTS_FRAMES},
      {"read-aloud, a speech that never ends: at most 10 s", true, false, 0, NEVER, -1,
       FEEDBACK_SPEECH_MAX_FRAMES},
      {"answer shown, right: the fixed frames", false, true, RIGHT, 0, -1, PARTS_FRAMES},
      {"answer shown, wrong: until a press", false, true, 0, 0, -1, STAYS},
      {"answer shown, wrong: a press ends it at once", false, true, 0, 0, 10, 11},
      {"answer shown, wrong: a press after the fixed frames", false, true, 0, 0, 400, 401},
      {"both, wrong: a press while it speaks is taken after 2 s", true, true, 0, NEVER, 30, STAYS},
      {"both, wrong: a press after 2 s while it speaks", true, true, 0, NEVER, 2 * FPS + 5,
       2 * FPS + 6},
      {"both, wrong: a press once the speech has ended", true, true, 0, 40, 50, 51},
  };
  for (const auto& c : cases) {
    make(c.read_aloud, c.show_answer);
    EXPECT_EQ(feedback_frames(c.option, c.speech_frames, c.press_at), c.frames) << c.name;
    game.reset();
  }
}

TEST_F(FeedbackTimeTest, AFeedbackThatWaitsForAPressSaysSoAndReadsTheRightAnswer) {
  make(true, true);
  speech().said.clear();
  game->keyboard_focus_index = 0;
  push_key(SDLK_SPACE);
  run_frame(*game);
  ASSERT_EQ(game->state, GameState::FEEDBACK);
  EXPECT_EQ(speech().said,
            (std::vector<std::string>{
                std::string(STOPPED), "일이 있었던 차례를 다시 떠올려 보세요.",
                "정답은 ‘option 1’입니다.", "화면을 누르시면 다음 문제로 넘어갑니다."}));
  for (int frame = 0; frame < 3 * PARTS_FRAMES; ++frame) {
    run_frame(*game);
  }
  ASSERT_EQ(game->state, GameState::FEEDBACK) << "it waits";
  speech().talking = false;
  push_key(SDLK_SPACE);
  run_frame(*game);
  EXPECT_EQ(game->state, GameState::PLAYING) << "the next question";
}

}  // namespace
}  // namespace ramondi::testing
