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

constexpr std::array<Translation, 110> TRANSLATIONS{{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", GAME_SUBTITLE},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"study_hint", "연구 힌트"},
    {"paper_basis", PAPER_BASIS},
    {"study_now", "잘 보아 두세요."},
    {"study_continue", "다 외우셨으면 화면을 누르거나 스페이스를 누르세요."},
    {"study_continue_touch", "다 외우셨으면 화면을 눌러 주세요."},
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
    // The menu, the guide and the start-up banner.
    {"title", GAME_TITLE},
    {"paper_hint", PAPER_HINT},
    {"license_text", LICENSE_TEXT},
    {"platform_banner", "현재 플랫폼: "},
    // The summaries, each followed by " score / questions".
    {"level_score", "이번 단계 점수"},
    {"total_score", "전체 점수"},
    // The host page's dialogs in the browser build.
    {"guide_kicker", "GUIDE"},
    {"guide_body", "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다."},
    {"guide_body_touch", "메인으로 버튼을 누르면 처음 화면으로 돌아갑니다."},
    {"game_complete_kicker", "COMPLETE"},
    {"game_complete_title", "모든 단계를 마쳤습니다"},
    {"game_complete_body", "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."},
    {"level_complete_kicker", "ROUND CLEAR"},
    {"level_complete_title", "단계를 마쳤습니다"},
    {"level_complete_body", "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다."},
    {"level_complete_body_touch", "다음 단계 버튼을 누르면 계속 진행합니다."},
    {"to_menu", "메인으로"},
    {"to_next_level", "다음 단계"},
    // The study screen and the questions.
    {"study_title", STUDY_TITLE},
    {"prompt_first", PROMPT_FIRST},
    {"prompt_last", PROMPT_LAST},
    {"prompt_nth", PROMPT_NTH},
    {"prompt_before", PROMPT_BEFORE},
    {"prompt_after", PROMPT_AFTER},
    // The line that a finished session's record waits unsaved.
    {"record_unsaved", "기록을 아직 저장하지 못했습니다. 다음에 다시 저장해 보겠습니다."},
    // How far the game has come, on the level summary.
    {"level_progress", "{} / {} 단계"},
    // The menu's way back to the level a player stopped at, and its line about today.
    {"continue_open", "C: 이어서 하기 ({}단계부터)"},
    {"continue_button", "이어서 하기 ({}단계부터)"},
    {"menu_today", "오늘 {}문제 · 맞힌 비율 {}%"},
    // The line that the record went to the user's own folder, the session file's place being
    // taken by a file that is not the game's.
    {"record_elsewhere", "기록 파일 자리에 다른 파일이 있어서, 기록은 사용자 폴더에 저장했습니다."},
    // The same, the session file's place refusing rows (read-only, a folder, a pipe).
    {"record_moved", "평소 자리에 저장할 수 없어서, 기록은 다른 폴더에 잘 저장했습니다."},
    // The screen at quitting while rows are still unsaved: where they belong, and the two ways on.
    {"quit_unsaved_title", "기록을 아직 저장하지 못했습니다."},
    {"quit_unsaved_place", "기록 파일 자리: {}"},
    {"quit_unsaved_retry_failed", "다시 해 보았지만 아직 저장하지 못했습니다."},
    {"quit_unsaved_keys", "스페이스: 다시 해 보기 · ESC: 그냥 끝내기"},
    // The settings screen, its button on the menu and the right answer it can have shown.
    {"settings_open", "S: 설정"},
    {"settings_title", "설정"},
    {"setting_high_contrast", "고대비 화면"},
    {"setting_sound", "소리"},
    {"setting_read_aloud", "읽어 주기"},
    {"setting_show_answer", "정답 보여 주기"},
    {"setting_on", "켜짐"},
    {"setting_off", "꺼짐"},
    {"settings_no_voice", "이 컴퓨터에서 한국어 음성을 찾지 못했습니다."},
    {"settings_hint", "숫자 1~5나 스페이스로 켜고 끕니다 · ESC: 처음 화면으로"},
    {"settings_unsaved", "설정을 저장하지 못해, 이번에만 이대로 씁니다."},
    {"settings_back", "처음 화면으로"},
    {"chooser_title", "어느 분이 하시겠어요?"},
    {"chooser_hint", "이름을 누르시거나 이름 앞의 숫자를 누르세요"},
    {"player_honorific", "님"},
    {"players_switch", "P: 다른 분으로 바꾸기"},
    {"settings_players", "5  함께 하시는 분"},
    {"players_title", "함께 하시는 분"},
    {"players_unnamed", "지금까지 하신 분"},
    {"players_removed_mark", "목록에서 뺌"},
    {"players_add", "N: 새로 추가하기"},
    {"players_rename", "E: 이름 바꾸기"},
    {"players_remove", "D: 목록에서 빼기"},
    {"players_put_back", "D: 다시 넣기"},
    {"players_back", "설정으로"},
    {"players_hint", "N, E, D 키나 단추를 누르세요 · ESC: 설정으로"},
    {"players_removed", "목록에서 뺐습니다. 기록은 지우지 않고 그대로 둡니다."},
    {"players_put_back_done", "목록에 다시 넣었습니다."},
    {"players_last_stays", "마지막 한 분은 목록에서 뺄 수 없습니다."},
    {"players_added", "새로 추가했습니다."},
    {"players_not_kept", "저장하지 못해, 이번에만 이대로 씁니다."},
    {"name_first_title", "지금까지 하신 분의 이름을 먼저 적어 주세요"},
    {"name_added_title", "새로 오신 분의 이름을 적어 주세요"},
    {"name_renamed_title", "새 이름을 적어 주세요"},
    {"name_words_title", "이름으로 쓸 낱말을 골라 주세요"},
    {"name_blank", "이름을 한 글자 이상 적어 주세요."},
    {"name_taken", "같은 이름이 이미 있습니다. 다른 이름을 적어 주세요."},
    {"name_unfit", "이름에는 한글, 영문, 숫자만 쓸 수 있습니다."},
    {"name_words", "Tab: 낱말에서 고르기"},
    {"name_typing", "Tab: 직접 적기"},
    {"name_done", "Enter: 마침"},
    {"name_cancel", "ESC: 그만두기"},
    {"name_hint", "자판으로 이름을 적으신 뒤 Enter를 누르세요"},
    {"name_words_hint", "낱말을 누르시거나 낱말 앞의 숫자를 누르세요"},
    {"records_whose", "{} · {} 님"},
    {"records_everyone", "{} · 모든 분"},
    {"records_previous_player", "◀ 이전 분"},
    {"records_next_player", "다음 분 ▶"},
    {"overview_line", "{} 님 · 마지막 {} · 최근 7일 {}번, {}문제 · 맞힌 비율 {}"},
    {"overview_no_answers", "{} 님 · 마지막 {} · 최근 7일 {}번, 답 없음"},
    {"overview_never", "{} 님 · 아직 하신 기록이 없습니다"},
    {"overview_date", "{}월 {}일"},
    {"right_answer", "정답"},
}};

constexpr std::array<Translation, 39> RECORDS_TEXTS{{
    {"records_title", "기록"},
    {"records_open", "R: 기록 보기"},
    {"records_chart", "날마다 맞힌 비율"},
    {"records_latest", "최근에 하신 게임"},
    {"records_totals", "모두 {}번 · {}일 동안 · 답 {}개"},
    {"records_totals_recent", "최근 {}번 · {}일 동안 · 답 {}개"},
    {"records_totals_without_empty", " · 답 없는 {}번 빼고"},
    {"records_no_answers", "답 없음"},
    {"records_page", "{}~{}번째 / 모두 {}번"},
    {"records_previous_page", "이전 쪽"},
    {"records_next_page", "다음 쪽"},
    {"records_empty", "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다."},
    {"records_unreadable", "기록 파일을 읽지 못했습니다. 잠시 뒤에 다시 열어 주세요."},
    {"records_skipped", "읽을 수 없는 줄 {}개는 빼고 보여 드립니다."},
    {"records_date", "{}년 {}월 {}일"},
    {"records_month", "{}월"},
    {"records_day", "{}일"},
    {"records_am", "오전"},
    {"records_pm", "오후"},
    {"records_time", "{} {}시 {}분"},
    {"records_time_on_the_hour", "{} {}시"},
    {"records_under_a_minute", "1분 미만"},
    {"records_minutes", "{}분"},
    {"records_hours", "{}시간"},
    {"records_hours_minutes", "{}시간 {}분"},
    {"records_right", "맞힘 {}"},
    {"records_wrong", "틀림 {}"},
    {"records_completed", "완료"},
    {"records_stopped", "중단"},
    {"records_percent", "{}%"},
    {"records_close", "메인으로"},
    {"records_table_caption", "날마다 맞힌 비율 표"},
    {"records_column_date", "날짜"},
    {"records_column_share", "맞힌 비율"},
    {"records_column_right", "맞힘"},
    {"records_column_wrong", "틀림"},
    {"records_column_when", "날짜와 시각"},
    {"records_column_minutes", "걸린 시간"},
    {"records_column_result", "결과"},
}};

namespace {

constexpr std::string_view KOREAN = "ko";
constexpr std::string_view TOGGLE_MESSAGE = "한글 안내를 사용합니다.";

}  // namespace

std::string LanguageManager::get_text(std::string_view key) const {
  const auto has_key = [key](const Translation& t) { return t.key == key; };
  const auto entry = std::find_if(TRANSLATIONS.begin(), TRANSLATIONS.end(), has_key);
  if (entry != TRANSLATIONS.end()) {
    return std::string(entry->text);
  }
  const auto records = std::find_if(RECORDS_TEXTS.begin(), RECORDS_TEXTS.end(), has_key);
  return std::string(records == RECORDS_TEXTS.end() ? key : records->text);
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
