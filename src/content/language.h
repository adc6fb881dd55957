// The texts of the game's own screens and the LanguageManager through which they are read.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ramondi {

inline constexpr std::string_view GAME_TITLE = "라몬디";
inline constexpr std::string_view GAME_SUBTITLE = "있었던 일의 차례를 떠올려 보세요.";
inline constexpr std::string_view PAPER_BASIS = "시간 순서 기억 훈련 · 관련 연구를 참고했습니다";
inline constexpr std::string_view PAPER_HINT =
    "연구 힌트: '무슨 일이 있었나'와 '언제 있었나'는 서로 다른 기억입니다.";
extern const std::string_view LICENSE_TEXT;
// The study screen's title and the prompts of the questions; "{}" stands for an ordinal or an
// event.
inline constexpr std::string_view STUDY_TITLE = "이 차례대로 있었던 일입니다";
inline constexpr std::string_view PROMPT_FIRST = "가장 먼저 한 일은 무엇인가요?";
inline constexpr std::string_view PROMPT_LAST = "가장 나중에 한 일은 무엇인가요?";
inline constexpr std::string_view PROMPT_NTH = "{} 번째로 한 일은 무엇인가요?";
inline constexpr std::string_view PROMPT_BEFORE = "'{}' 바로 앞에 한 일은 무엇인가요?";
inline constexpr std::string_view PROMPT_AFTER = "'{}' 바로 뒤에 한 일은 무엇인가요?";

struct Translation {
  std::string_view key;
  std::string_view text;
};

// Every text the game shows, by key: its screens, summaries, dialogs, prompts and start-up
// banner. The events of a day and the ordinals are the content's (content/levels.h).
extern const std::array<Translation, 75> TRANSLATIONS;
// The records screen's texts; "{}" marks where a number or a word goes, in order.
extern const std::array<Translation, 66> RECORDS_TEXTS;
// The texts of the desktop's players' screens alone (their keys, the plain words to choose a name
// from); "{}" as above.
extern const std::array<Translation, 14> PLAYERS_TEXTS;
// The players' texts of both builds (the chooser, the players' list, the name entry, everyone's
// records); "{}" as above.
extern const std::array<Translation, 37> PLAYERS_PAGE_TEXTS;
// What the program writes to its console (the terminal, the browser's developer tools).
extern const std::array<Translation, 1> CONSOLE_TEXTS;
// The printable summary's texts and the lines about making it; "{}" as above.
extern const std::array<Translation, 48> SUMMARY_TEXTS;

class LanguageManager {
 public:
  std::string current_language = "ko";

  // The text of the key in either table; the key itself when both lack it.
  std::string get_text(std::string_view key) const;
  std::string get_title() const;
  std::string get_subtitle() const;
  std::string get_license_text() const;
  // The guide screen's text: the license text, then a few lines naming the keys.
  std::string get_guide_text() const;
  // Always "ko".
  std::string get_current_language() const;
  // Korean stays the language; gives the same message on every call.
  std::string toggle_language();
};

}  // namespace ramondi
