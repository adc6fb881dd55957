#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/language.h"

namespace ramondi {
namespace {

// Every key of the table reads back its own text; no key stands twice, so none is shadowed, and
// none is empty, so no screen shows a blank where a text belongs.
TEST(LanguageManager, GivesTheTextOfEveryKey) {
  const LanguageManager language;
  std::set<std::string_view> keys;
  for (const Translation& t : TRANSLATIONS) {
    EXPECT_TRUE(keys.insert(t.key).second) << t.key << " stands twice";
    EXPECT_EQ(language.get_text(t.key), t.text) << t.key;
    EXPECT_FALSE(t.text.empty()) << t.key;
    EXPECT_NE(t.text, t.key) << t.key << " reads as a missing key";
  }
}

TEST(LanguageManager, TheRecordsTextsAreTheirOwnTable) {
  const LanguageManager language;
  std::set<std::string_view> keys;
  for (const Translation& t : TRANSLATIONS) {
    keys.insert(t.key);
  }
  for (const Translation& t : RECORDS_TEXTS) {
    EXPECT_TRUE(keys.insert(t.key).second) << "one key, one text: " << t.key;
    EXPECT_EQ(language.get_text(t.key), t.text);
  }
  EXPECT_EQ(language.get_text("records_title"), "기록");
}

TEST(LanguageManager, EveryTextOfTheOtherTablesHasAKeyOfItsOwn) {
  const LanguageManager language;
  std::set<std::string_view> keys;
  for (const Translation& t : TRANSLATIONS) {
    keys.insert(t.key);
  }
  for (const Translation& t : RECORDS_TEXTS) {
    keys.insert(t.key);
  }
  for (const Translation& t : SUMMARY_TEXTS) {
    keys.insert(t.key);
  }
  for (const Translation& t : PLAYERS_TEXTS) {
    EXPECT_TRUE(keys.insert(t.key).second) << "one key, one text: " << t.key;
    EXPECT_EQ(language.get_text(t.key), t.text);
  }
  for (const Translation& t : PLAYERS_PAGE_TEXTS) {
    EXPECT_TRUE(keys.insert(t.key).second) << "one key, one text: " << t.key;
    EXPECT_EQ(language.get_text(t.key), t.text);
  }
  for (const Translation& t : CONSOLE_TEXTS) {
    EXPECT_TRUE(keys.insert(t.key).second) << "one key, one text: " << t.key;
    EXPECT_EQ(language.get_text(t.key), t.text);
  }
  EXPECT_EQ(language.get_text("chooser_title"), "어느 분이 하시겠어요?");
  EXPECT_EQ(language.get_text("players_switch_page"), "다른 분으로 바꾸기");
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

// The guide screen splits its text at line breaks (split_guide_lines); a text without its last
// break, or with CR LF breaks, would end in a line the screen does not expect.
TEST(LicenseText, IsTheGuidesTextWithPlainLineBreaksToTheEnd) {
  const std::string text = LanguageManager().get_license_text();
  EXPECT_EQ(text, LICENSE_TEXT);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << "one empty line between parts at most";
}

}  // namespace
}  // namespace ramondi
