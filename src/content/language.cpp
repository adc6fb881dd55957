#include "content/language.h"

#include <algorithm>

namespace ramondi {

constexpr std::string_view LICENSE_TEXT =
    "라몬디 안내\n"
    "\n"
    "연구 힌트\n"
    "- '무슨 일이 있었나'와 '언제 있었나'는 서로 다른 기억입니다.\n"
    "- 일의 차례를 떠올리는 힘은 내용을 떠올리는 힘과 따로 떨어질 수 있습니다.\n"
    "- 오답도 모두 방금 본 일들이라, 차례까지 떠올려야 풀립니다.\n"
    "\n"
    "조작 방법\n"
    "- 단계가 시작되면 있었던 일을 차례대로 보여 드립니다.\n"
    "- 다 외우셨으면 화면을 눌러 주세요.\n"
    "- 가장 먼저 한 일, 몇 번째로 한 일, 어떤 일 바로 앞뒤에 한 일을 묻습니다.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

constexpr std::array<Translation, 22> TRANSLATIONS{{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", GAME_SUBTITLE},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"study_hint", "연구 힌트"},
    {"paper_basis", PAPER_BASIS},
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
}};

namespace {

constexpr std::string_view KOREAN = "ko";
constexpr std::string_view TOGGLE_MESSAGE = "한글 안내를 사용합니다.";

}  // namespace

std::string LanguageManager::get_text(std::string_view key) const {
  const auto entry = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(),
                                  [key](const Translation& t) { return t.key == key; });
  return std::string(entry == TRANSLATIONS.end() ? key : entry->text);
}

std::string LanguageManager::get_title() const {
  return std::string(GAME_TITLE);
}

std::string LanguageManager::get_subtitle() const {
  return std::string(GAME_SUBTITLE);
}

std::string LanguageManager::get_license_text() const {
  return std::string(LICENSE_TEXT);
}

std::string LanguageManager::get_current_language() const {
  return std::string(KOREAN);
}

std::string LanguageManager::toggle_language() {
  current_language = KOREAN;
  return std::string(TOGGLE_MESSAGE);
}

}  // namespace ramondi
