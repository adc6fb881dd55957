// The state payload in every state of a game, the dialog records, and what the capturing
// renderer stores for each standard screen.
#include <gtest/gtest.h>

#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

static_assert(IS_WEB_PLATFORM);

const std::vector<std::string> PAYLOAD_KEYS = {
    "menuVisible",     "hudVisible",    "modalVisible",  "blockPointer",  "leftLines",
    "rightLines",      "centerLine",    "contentBlocks", "toastText",     "modalKicker",
    "modalTitle",      "modalBody",     "modalLines",    "primaryAction", "primaryLabel",
    "secondaryAction", "secondaryLabel"};

const std::string STUDY_HINT = "다 외우셨으면 화면을 누르거나 스페이스를 누르세요.";
const std::vector<std::string> STUDY_TEXTS = {"오늘 한 일", "1. 세수", "2. 아침", "3. 산책",
                                              STUDY_HINT};
const std::vector<std::string> QUESTION_TEXTS = {"처음 한 일은?", "option 0", "option 1",
                                                 "option 2", "option 3"};

struct ExpectedPayload {
  bool menu = false, hud = false, modal = false, block_pointer = false;
  std::vector<std::string> left = {};
  std::vector<std::string> right = {};
  std::string center = {};
  std::vector<std::string> block_texts = {};
  std::string toast = {};
  ModalRecord dialog = {};
};

std::vector<std::string> block_texts(const JsonValue& blocks) {
  std::vector<std::string> texts;
  for (const JsonValue& block : std::get<JsonArray>(blocks.value)) {
    texts.push_back(std::get<std::string>(at(std::get<JsonObject>(block.value), "text").value));
  }
  return texts;
}

void expect_payload(const JsonObject& p, const ExpectedPayload& e) {
  EXPECT_EQ(keys_of(p), PAYLOAD_KEYS);
  EXPECT_EQ(at(p, "menuVisible"), JsonValue(e.menu));
  EXPECT_EQ(at(p, "hudVisible"), JsonValue(e.hud));
  EXPECT_EQ(at(p, "modalVisible"), JsonValue(e.modal));
  EXPECT_EQ(at(p, "blockPointer"), JsonValue(e.block_pointer));
  EXPECT_EQ(at(p, "leftLines"), JsonValue(json_texts(e.left)));
  EXPECT_EQ(at(p, "rightLines"), JsonValue(json_texts(e.right)));
  EXPECT_EQ(at(p, "centerLine"), JsonValue(e.center));
  EXPECT_EQ(block_texts(at(p, "contentBlocks")), e.block_texts);
  EXPECT_EQ(at(p, "toastText"), JsonValue(e.toast));
  EXPECT_EQ(at(p, "modalKicker"), JsonValue(e.dialog.modalKicker));
  EXPECT_EQ(at(p, "modalTitle"), JsonValue(e.dialog.modalTitle));
  EXPECT_EQ(at(p, "modalBody"), JsonValue(e.dialog.modalBody));
  EXPECT_EQ(at(p, "modalLines"), JsonValue(json_texts(e.dialog.modalLines)));
  EXPECT_EQ(at(p, "primaryAction"), JsonValue(e.dialog.primaryAction));
  EXPECT_EQ(at(p, "primaryLabel"), JsonValue(e.dialog.primaryLabel));
  EXPECT_EQ(at(p, "secondaryAction"), JsonValue(e.dialog.secondaryAction));
  EXPECT_EQ(at(p, "secondaryLabel"), JsonValue(e.dialog.secondaryLabel));
}

const ModalRecord LEVEL_DIALOG{"ROUND CLEAR",
                               "단계를 마쳤습니다",
                               "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
                               {"이번 단계 점수 1 / 2", "1 / 2 단계"},
                               "next",
                               "다음 단계",
                               "menu",
                               "메인으로"};
const ModalRecord GAME_DIALOG{"COMPLETE",
                              "모든 단계를 마쳤습니다",
                              "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
                              {"전체 점수 2 / 4"},
                              "menu",
                              "메인으로",
                              "",
                              ""};
const ModalRecord GUIDE_DIALOG{
    "GUIDE", "게임 안내", "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
    {},      "menu",      "메인으로",
    "",      ""};

using OverlayPayloadTest = OverlayTest;

TEST_F(OverlayPayloadTest, EachStateSendsWhatTheHostPageShows) {
  const struct {
    const char* name;
    Screen screen;
    ExpectedPayload expected;
  } cases[] = {
      {"MENU", Screen::MENU, {.menu = true, .block_pointer = true}},
      {"PLAYING, study screen",
       Screen::STUDY,
       {.hud = true,
        .left = {"단계 1"},
        .right = {"1 / 1"},
        .center = "잘 보아 두세요.",
        .block_texts = STUDY_TEXTS}},
      {"PLAYING, question",
       Screen::QUESTION,
       {.hud = true,
        .left = {"단계 1", "문항 1 / 2"},
        .right = {"점수 0"},
        .center = "알맞은 것을 골라 주세요.",
        .block_texts = QUESTION_TEXTS}},
      {"FEEDBACK",
       Screen::FEEDBACK,
       {.hud = true,
        .left = {"단계 1", "문항 1 / 2"},
        .right = {"점수 1"},
        .center = "알맞은 것을 골라 주세요.",
        .block_texts = QUESTION_TEXTS,
        .toast = "맞았습니다."}},
      {"LEVEL_COMPLETE",
       Screen::LEVEL_COMPLETE,
       {.modal = true, .block_pointer = true, .dialog = LEVEL_DIALOG}},
      {"GAME_COMPLETE",
       Screen::GAME_COMPLETE,
       {.modal = true, .block_pointer = true, .dialog = GAME_DIALOG}},
      {"LICENSE", Screen::LICENSE, {.modal = true, .block_pointer = true, .dialog = GUIDE_DIALOG}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = FakeWebHost{};
    make();
    go_to(c.screen);
    ASSERT_FALSE(HasFatalFailure());
    expect_payload(payload(), c.expected);
    EXPECT_EQ(sent(), write_json(payload())) << "the frame's payload went to the host page";
  }
}

// On a touch screen the texts that name keys name a touch instead; elsewhere they stay.
TEST_F(OverlayPayloadTest, ATouchScreenGetsTextsThatNameNoKeys) {
  const struct {
    Screen screen;
    const char* key_text;
    const char* touch_text;
  } cases[] = {
      {Screen::STUDY, "다 외우셨으면 화면을 누르거나 스페이스를 누르세요.",
       "다 외우셨으면 화면을 눌러 주세요."},
      {Screen::LICENSE, "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.",
       "메인으로 버튼을 누르면 처음 화면으로 돌아갑니다."},
      {Screen::LEVEL_COMPLETE, "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
       "다음 단계 버튼을 누르면 계속 진행합니다."},
  };
  for (const auto& c : cases) {
    for (const bool touch : {false, true}) {
      SCOPED_TRACE(std::string(c.touch_text) + (touch ? ", touch" : ", keys"));
      host = FakeWebHost{};
      host.touch = touch;
      make();
      go_to(c.screen);
      ASSERT_FALSE(HasFatalFailure());
      const std::string json = sent();
      const std::string shown = touch ? c.touch_text : c.key_text;
      const std::string other = touch ? c.key_text : c.touch_text;
      EXPECT_NE(json.find(write_json(JsonValue(shown))), std::string::npos) << json;
      EXPECT_EQ(json.find(write_json(JsonValue(other))), std::string::npos) << json;
    }
  }
}

TEST_F(OverlayPayloadTest, WithoutACaptureADialogStateFallsBackToItsRecordWithoutLines) {
  const struct {
    GameState state;
    ModalRecord dialog;
  } cases[] = {
      {GameState::LEVEL_COMPLETE, _capture_level_complete()},
      {GameState::GAME_COMPLETE, _capture_game_complete()},
      {GameState::LICENSE, _capture_license()},
  };
  make();
  for (const auto& c : cases) {
    game->state = c.state;
    OverlayCapture capture;
    capture.toast = "맞았습니다.";
    capture.hud = HudRecord{{"단계 1"}, "가운데", {"점수 1"}};
    const JsonObject p = _build_payload(*game, capture);
    EXPECT_TRUE(c.dialog.modalLines.empty());
    EXPECT_EQ(at(p, "modalVisible"), JsonValue(true));
    EXPECT_EQ(at(p, "modalKicker"), JsonValue(c.dialog.modalKicker));
    EXPECT_EQ(at(p, "primaryAction"), JsonValue(c.dialog.primaryAction));
    EXPECT_EQ(at(p, "modalLines"), JsonValue(JsonArray{}));
    EXPECT_EQ(at(p, "toastText"), JsonValue("")) << "a toast shows only in play";
    EXPECT_EQ(at(p, "leftLines"), JsonValue(JsonArray{"단계 1"})) << "the HUD is what was captured";
  }
}

TEST_F(OverlayPayloadTest, TheReplacedRendererStoresEachScreenInTheCapture) {
  make();
  UIRenderer& renderer = *game->ui_renderer;
  OverlayCapture& capture = overlay().overlay_capture;

  renderer.draw_menu();
  EXPECT_FALSE(capture.hud);
  EXPECT_FALSE(capture.modal);
  EXPECT_EQ(capture.toast, "");

  renderer.draw_top_bar({"단계 2"});
  ASSERT_TRUE(capture.hud);
  EXPECT_EQ(capture.hud->left_lines, std::vector<std::string>{"단계 2"});
  EXPECT_EQ(capture.hud->center_line, "");
  EXPECT_TRUE(capture.hud->right_lines.empty());
  renderer.draw_top_bar({"왼쪽"}, "가운데", {"오른쪽", "둘째"});
  EXPECT_EQ(capture.hud->left_lines, std::vector<std::string>{"왼쪽"}) << "the later call wins";
  EXPECT_EQ(capture.hud->center_line, "가운데");
  EXPECT_EQ(capture.hud->right_lines, (std::vector<std::string>{"오른쪽", "둘째"}));

  renderer.draw_feedback("맞았습니다.", COLORS.SUCCESS);
  EXPECT_EQ(capture.toast, "맞았습니다.");

  renderer.draw_level_complete({"이번 단계 점수 3 / 4"}, false);
  ASSERT_TRUE(capture.modal);
  EXPECT_EQ(capture.modal->modalKicker, "ROUND CLEAR");
  EXPECT_EQ(capture.modal->modalLines, std::vector<std::string>{"이번 단계 점수 3 / 4"});

  renderer.draw_game_complete({"전체 점수 61 / 80"});
  EXPECT_EQ(capture.modal->modalKicker, "COMPLETE");
  EXPECT_EQ(capture.modal->modalLines, std::vector<std::string>{"전체 점수 61 / 80"});

  renderer.draw_license(5);
  EXPECT_EQ(capture.modal->modalKicker, "GUIDE");
  EXPECT_TRUE(capture.modal->modalLines.empty());
}

TEST_F(OverlayPayloadTest, EachFrameStartsFromAFreshCapture) {
  make();
  go_to(Screen::FEEDBACK);
  ASSERT_EQ(overlay().overlay_capture.toast, "맞았습니다.");
  frames_until(GameState::PLAYING);
  EXPECT_EQ(overlay().overlay_capture.toast, "");
  EXPECT_EQ(at(payload(), "toastText"), JsonValue(""));

  game->_leave_game();
  frame();
  EXPECT_FALSE(overlay().overlay_capture.hud) << "the menu draws no status bar";
}

}  // namespace
}  // namespace ramondi::testing
