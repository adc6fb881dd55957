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
  EXPECT_TRUE(game->player_settings.is_on(Setting::high_contrast));
  settings = last_settings(host);
  EXPECT_TRUE(member(settings, "highContrast").boolean);
  EXPECT_EQ(member(member(settings, "toggles").items[0], "state").text, "켜짐");
  EXPECT_EQ(host.count("publishSettings"), 2);
}

TEST_F(OverlaySettingsTest, SwitchesTurnOnlyOnTheMenuAndReadAloudNotesAMissingVoice) {
  make();
  press("start");
  press("setting_2");
  EXPECT_FALSE(game->player_settings.is_on(Setting::sound)) << "not during a game";
  push_key(SDLK_ESCAPE);
  frame();
  ASSERT_EQ(game->state, GameState::MENU);
  dynamic_cast<RecordingSpeech&>(*game->speech).voice = KoreanVoice::missing;
  press("setting_3");
  EXPECT_TRUE(game->player_settings.is_on(Setting::read_aloud));
  const JsonNode settings = last_settings(host);
  EXPECT_EQ(member(member(settings, "toggles").items[2], "note").text,
            "한국어 목소리가 없어 읽어 드릴 수 없습니다");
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
