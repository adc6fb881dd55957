#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/language.h"

namespace ramondi {
namespace {

TEST(LanguageManager, GivesTheTextOfEveryKey) {
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"press_space", "화면을 눌러 시작하세요"},
      {"controls", "있었던 일의 차례를 떠올려 보세요."},
      {"level", "단계"},
      {"question", "문항"},
      {"score", "점수"},
      {"study_hint", "연구 힌트"},
      {"paper_basis", "시간 순서 기억 훈련 · 관련 연구를 참고했습니다"},
      {"study_now", "잘 보아 두세요."},
      {"study_continue", "다 외우셨으면 화면을 누르거나 스페이스를 누르세요."},
      {"ready", "준비되시면 화면을 눌러 주세요."},
      {"watch", "잘 보아 두세요."},
      {"complete", "단계를 마쳤습니다."},
      {"all_complete", "모든 단계를 마쳤습니다."},
      {"next_level", "화면을 누르면 다음 단계로 갑니다."},
      {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
      {"press_i", "I: 게임 안내"},
      {"license_title", "게임 안내"},
      {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
      {"pick_answer", "알맞은 것을 골라 주세요."},
      {"correct", "맞았습니다."},
      {"wrong", "일이 있었던 차례를 다시 떠올려 보세요."},
      {"record_unsaved", "기록을 아직 저장하지 못했습니다. 다음에 다시 저장해 보겠습니다."},
  };
  const LanguageManager language;
  std::set<std::string_view> keys;
  for (const auto& c : cases) {
    EXPECT_EQ(language.get_text(c.key), c.text) << c.key;
    keys.insert(c.key);
  }
  std::set<std::string_view> table_keys;
  for (const Translation& t : TRANSLATIONS) {
    table_keys.insert(t.key);
  }
  EXPECT_EQ(table_keys, keys);
}

TEST(LanguageManager, AMissingKeyGivesTheKeyItself) {
  const LanguageManager language;
  for (const char* key : {"", "unknown_key", "LEVEL", "level ", "점수"}) {
    EXPECT_EQ(language.get_text(key), key);
  }
}

TEST(LanguageManager, SharedTextsAreTheSame) {
  const LanguageManager language;
  EXPECT_EQ(language.get_text("study_now"), language.get_text("watch"));
  EXPECT_EQ(language.get_text("controls"), GAME_SUBTITLE);
  EXPECT_EQ(language.get_text("paper_basis"), PAPER_BASIS);
  EXPECT_EQ(language.get_title(), "라몬디");
  EXPECT_EQ(language.get_subtitle(), "있었던 일의 차례를 떠올려 보세요.");
  // The dot is U+00B7 MIDDLE DOT, encoded C2 B7.
  EXPECT_NE(PAPER_BASIS.find("\xC2\xB7"), std::string_view::npos);
}

TEST(LanguageManager, StaysKoreanWhenToggled) {
  LanguageManager language;
  EXPECT_EQ(language.get_current_language(), "ko");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(language.toggle_language(), "한글 안내를 사용합니다.");
    EXPECT_EQ(language.current_language, "ko");
    EXPECT_EQ(language.get_current_language(), "ko");
  }
  language.current_language = "en";
  EXPECT_EQ(language.get_current_language(), "ko");
}

TEST(LicenseText, HasItsSixteenLinesEachEndedByALineBreak) {
  const std::vector<std::string> expected{
      "라몬디 안내",
      "",
      "연구 힌트",
      "- '무슨 일이 있었나'와 '언제 있었나'는 서로 다른 기억입니다.",
      "- 일의 차례를 떠올리는 힘은 내용을 떠올리는 힘과 따로 떨어질 수 있습니다.",
      "- 오답도 모두 방금 본 일들이라, 차례까지 떠올려야 풀립니다.",
      "",
      "조작 방법",
      "- 단계가 시작되면 있었던 일을 차례대로 보여 드립니다.",
      "- 다 외우셨으면 화면을 눌러 주세요.",
      "- 가장 먼저 한 일, 몇 번째로 한 일, 어떤 일 바로 앞뒤에 한 일을 묻습니다.",
      "- 시간 제한이 없습니다.",
      "",
      "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.",
      "특정 기관의 검사나 프로그램과는 관련이 없습니다.",
      "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.",
  };
  const std::string text = LanguageManager().get_license_text();
  EXPECT_EQ(text, LICENSE_TEXT);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace ramondi
