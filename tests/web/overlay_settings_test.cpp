// The page's settings dialog through the overlay: the settings it is handed, and the words with
// which its switches turn them.
#include <gtest/gtest.h>

#include "support/json_reader.h"
#include "support/recording_voice.h"
#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

using OverlaySettingsTest = OverlayTest;

// The last settings handed to the page, read back.
JsonNode last_settings(const FakeWebHost& host) {
  EXPECT_FALSE(host.settings.empty());
  return read_json(host.settings.empty() ? "{}" : host.settings.back()).value_or(JsonNode{});
}

const JsonNode& member(const JsonNode& object, std::string_view key) {
  static const JsonNode none;
  for (std::size_t i = 0; i < object.keys.size(); ++i) {
    if (object.keys[i] == key) {
      return object.items[i];
    }
  }
  ADD_FAILURE() << "no " << key;
  return none;
}

TEST_F(OverlaySettingsTest, ThePageIsHandedTheSettingsOnceAndAgainWhenTheyChange) {
  make();
  frame();
  frame();
  ASSERT_EQ(host.count("publishSettings"), 1) << "unchanged settings are not handed over again";
  JsonNode settings = last_settings(host);
  EXPECT_EQ(settings.keys,
            (std::vector<std::string>{"title", "highContrast", "toggles", "notice", "close"}));
  EXPECT_EQ(member(settings, "title").text, "설정");
  EXPECT_FALSE(member(settings, "highContrast").boolean);
  const JsonNode& toggles = member(settings, "toggles");
  ASSERT_EQ(toggles.items.size(), 4u);
  const char* names[] = {"고대비 화면", "소리", "읽어 주기", "정답 보여 주기"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(member(toggles.items[i], "name").text, names[i]);
    EXPECT_EQ(member(toggles.items[i], "action").text, "setting_" + std::to_string(i + 1));
    EXPECT_FALSE(member(toggles.items[i], "on").boolean);
    EXPECT_EQ(member(toggles.items[i], "state").text, "꺼짐");
  }

  const int focus_before = host.count("focusCanvas");
  press("setting_1");
  EXPECT_EQ(game->state, GameState::MENU) << "the menu stays behind the dialog";
  EXPECT_EQ(host.count("focusCanvas"), focus_before) << "the focus stays on the switch";
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::high_contrast));
  settings = last_settings(host);
  EXPECT_TRUE(member(settings, "highContrast").boolean);
  EXPECT_EQ(member(member(settings, "toggles").items[0], "state").text, "켜짐");
  EXPECT_EQ(host.count("publishSettings"), 2);
}

TEST_F(OverlaySettingsTest, SwitchesTurnOnlyOnTheMenuAndReadAloudNotesAMissingVoice) {
  make();
  press("start");
  press("setting_2");
  EXPECT_FALSE(game->settings_panel.choices.is_on(Setting::sound)) << "not during a game";
  push_key(SDLK_ESCAPE);
  frame();
  ASSERT_EQ(game->state, GameState::MENU);
  dynamic_cast<RecordingSpeech&>(*game->speech).voice = KoreanVoice::missing;
  press("setting_3");
  EXPECT_TRUE(game->settings_panel.choices.is_on(Setting::read_aloud));
  const JsonNode settings = last_settings(host);
  EXPECT_EQ(member(member(settings, "toggles").items[2], "note").text,
            "한국어 목소리가 없어 읽어 드릴 수 없습니다");
}

// With 읽어 주기 on, the page's settings dialog is read whole as it opens (turning 읽어 주기 on
// inside it too), cutting off what was still being said; a switch says itself alone, A reads
// the dialog again, and closing it reads the menu. With 읽어 주기 off, opening it says nothing.
TEST_F(OverlaySettingsTest, TheSettingsAndRecordsDialogsAreReadWholeAsTheyOpenAndOnA) {
  make();
  auto& speech = dynamic_cast<RecordingSpeech&>(*game->speech);
  const std::string stop(STOPPED);
  const std::vector<std::string> dialog{
      stop, "설정", "고대비 화면, 꺼짐", "소리, 꺼짐", "읽어 주기, 켜짐", "정답 보여 주기, 꺼짐"};
  const std::vector<std::string> again{
      stop, "설정", "고대비 화면, 켜짐", "소리, 꺼짐", "읽어 주기, 켜짐", "정답 보여 주기, 꺼짐"};
  const std::vector<std::string> menu{stop, "라몬디",
                                      "시작하기 버튼을 누르면 1단계부터 시작합니다."};
  const std::vector<std::string> records{
      stop, "기록", "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다."};
  const struct {
    const char* action;
    std::vector<std::string> said;
  } steps[] = {
      {"settings_open", {}},
      {"setting_3", dialog},
      {"settings_close", menu},
      {"settings_open", dialog},
      {"setting_1", {stop, "고대비 화면, 켜짐"}},
      {"say_again", again},
      {"settings_close", menu},
      {"records_open", records},
      {"say_again", records},
      {"records_close", menu},
  };
  for (const auto& step : steps) {
    speech.said.clear();
    press(step.action);
    frame();
    EXPECT_EQ(speech.said, step.said) << step.action;
    EXPECT_EQ(game->state, GameState::MENU) << step.action;
  }
}

TEST_F(OverlaySettingsTest, HighContrastColoursTheContentBlocksWithoutChangingThePayloadsKeys) {
  make();
  press("setting_1");
  press("start");
  const JsonObject state = payload();
  EXPECT_EQ(keys_of(state).size(), 17u);
  for (const ContentBlock& block : game->_build_web_content_blocks()) {
    const auto color = std::find_if(block.style.begin(), block.style.end(),
                                    [](const StyleEntry& e) { return e.key == "color"; });
    ASSERT_NE(color, block.style.end());
    EXPECT_EQ(std::get<std::string>(color->value), "#14161e") << block.text;
  }
}

}  // namespace
}  // namespace ramondi::testing
