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

constexpr std::array<Translation, 75> TRANSLATIONS{{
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
    {"record_elsewhere", "기록을 늘 두던 곳에 둘 수 없어서, 다른 곳에 저장했습니다."},
    // The same, the session file's place refusing rows (read-only, a folder, a pipe).
    {"record_moved", "평소 자리에 저장할 수 없어서, 기록은 다른 폴더에 잘 저장했습니다."},
    // The screen at quitting while rows are still unsaved: where they belong, and the two ways on.
    {"quit_unsaved_title", "기록을 아직 저장하지 못했습니다."},
    {"quit_unsaved_place", "저장하려던 곳: {}"},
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
    {"settings_no_voice", "한국어 목소리가 없어 읽어 드릴 수 없습니다"},
    {"settings_no_speech_service", "읽어 주기 프로그램({})이 설치되어 있지 않습니다."},
    {"settings_hint", "화면을 누르거나 숫자 1~5, 스페이스로 켜고 끕니다 · ESC: 처음 화면으로"},
    {"settings_unsaved", "설정을 저장하지 못해, 이번에만 이대로 씁니다."},
    {"settings_back", "처음 화면으로"},
    {"right_answer", "정답"},
    // Continuing as the menu's default, and starting again from level 1 beside it.
    {"menu_continue_press", "화면을 누르면 {}단계부터 이어서 합니다"},
    {"new_game_open", "N: 1단계부터 새로 하기"},
    {"new_game_button", "1단계부터 새로 하기"},
    // The level summary's way out on the desktop.
    {"level_leave", "ESC: 처음 화면으로"},
    // The feedback that waits for a press, after a wrong answer with the right one shown.
    {"feedback_press_on", "화면을 누르시면 다음 문제로 넘어갑니다."},
}};

constexpr std::array<Translation, 66> RECORDS_TEXTS{{
    {"records_title", "기록"},
    {"records_open", "R: 기록 보기"},
    {"records_chart", "날마다 맞힌 비율"},
    {"records_chart_weeks", "주마다 맞힌 비율"},
    {"records_latest", "최근에 하신 게임"},
    // Sessions with answers, every session, the days played, the questions answered; then the
    // share right, where there are answers.
    {"records_totals", "답하신 {}번 · 모두 {}번 · 하신 날 {}일 · 문제 {}개"},
    // The same, when only the latest part of a large file was read.
    {"records_totals_recent", "최근 기록만: 답하신 {}번 · 최근 {}번 · 하신 날 {}일 · 문제 {}개"},
    {"records_totals_share", " · 맞힌 비율 {}%"},
    {"records_no_answers", "답하지 않음"},
    {"records_page", "{}~{}번째 / 모두 {}번"},
    {"records_page_recent", "{}~{}번째 / 최근 {}번"},
    {"records_previous_page", "이전 쪽"},
    {"records_next_page", "다음 쪽"},
    {"records_empty", "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다."},
    {"records_unreadable", "기록을 읽지 못했습니다. 잠시 뒤에 다시 열어 주세요."},
    {"records_reading", "기록을 읽고 있습니다."},
    {"records_skipped", "기록 {}개는 읽지 못해 빼고 보여 드립니다."},
    {"records_date", "{}년 {}월 {}일"},
    {"records_year", "{}년"},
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
    {"records_completed", "마침"},
    {"records_stopped", "멈춤"},
    // The levels a session played, from its answers; or, for a session kept before the answers
    // were, how many it finished.
    {"records_levels", "{}~{}단계"},
    {"records_level", "{}단계"},
    {"records_levels_finished", "{}단계 마침"},
    {"records_percent", "{}%"},
    {"records_close", "메인으로"},
    {"records_folder", "기록 폴더: {}"},
    {"records_folder_failed", "기록 폴더를 열지 못했습니다: {}"},
    {"records_folder_open", "O: 기록 폴더 열기"},
    {"records_table_caption", "날마다 맞힌 비율 표"},
    {"records_table_caption_weeks", "주마다 맞힌 비율 표"},
    {"records_column_date", "날짜"},
    {"records_column_week", "주 (월요일)"},
    {"records_column_share", "맞힌 비율"},
    {"records_column_right", "맞힘"},
    {"records_column_wrong", "틀림"},
    {"records_column_when", "날짜와 시각"},
    {"records_column_minutes", "걸린 시간"},
    {"records_column_levels", "단계"},
    {"records_column_result", "결과"},
    // The answers: the share right per kind of question, and the time an answer took per week.
    {"records_kinds_title", "문제 종류별 맞힌 비율 (최근 30일)"},
    {"records_kind_first", "처음"},
    {"records_kind_last", "마지막"},
    {"records_kind_nth", "몇 번째"},
    {"records_kind_before", "바로 앞"},
    {"records_kind_after", "바로 뒤"},
    {"records_kind_none", "없음"},
    {"records_weeks_title", "답하시는 데 걸린 시간 (주마다 가운데 값, 최근 12주)"},
    {"records_seconds", "{}초"},
    {"records_week_of", "{}월 {}일 주"},
    {"records_by_kind_open", "Tab: 문제별로 보기"},
    {"records_by_day_open", "Tab: 날짜별로 보기"},
    {"records_no_kinds", "최근 30일에 답하신 문제가 없습니다."},
    // The browser's records dialog's button to the printable summary.
    {"summary_open_web", "인쇄용 요약"},
}};

// What read-aloud says where the screen's own text is not what a listener needs: numbers read
// as words, the browser's buttons by their names.
constexpr std::array<Translation, 7> SPOKEN_TEXTS{{
    {"spoken_option", "보기 {}: {}"},
    {"spoken_score", "{} {}점 가운데 {}점"},
    {"spoken_progress", "{}단계 가운데 {}단계"},
    {"spoken_right_answer", "정답은 ‘{}’입니다."},
    {"spoken_level_leave", "ESC 키를 누르면 처음 화면으로 돌아갑니다."},
    {"web_menu_start", "시작하기 버튼을 누르면 1단계부터 시작합니다."},
    {"web_menu_continue", "이어서 하기 버튼을 누르면 {}단계부터 이어서 합니다."},
}};

// The guide's lines after the Parts' text: the keys a player needs, one a line.
constexpr std::string_view GUIDE_KEYS_TEXT =
    "\n"
    "키 안내\n"
    "- 스페이스나 엔터: 시작하고, 다음으로 가고, 고른 것으로 답합니다.\n"
    "- 화살표: 보기 사이를 옮겨 다닙니다.\n"
    "- ESC: 그만하고 처음 화면으로 갑니다. 답하신 것은 남습니다.\n"
    "- C: 이어서 하기, N: 1단계부터 새로 하기\n"
    "- I: 게임 안내\n"
    "- R: 기록 보기 (위아래 화살표와 PageUp, PageDown으로 넘겨 봅니다)\n"
    "- S: 설정\n"
    "- A: 다시 듣기 (읽어 주기가 켜져 있을 때)\n"
    "- F11: 화면 가득 보기\n";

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
  if (records != RECORDS_TEXTS.end()) {
    return std::string(records->text);
  }
  const auto summary = std::find_if(SUMMARY_TEXTS.begin(), SUMMARY_TEXTS.end(), has_key);
  if (summary != SUMMARY_TEXTS.end()) {
    return std::string(summary->text);
  }
  const auto players = std::find_if(PLAYERS_TEXTS.begin(), PLAYERS_TEXTS.end(), has_key);
  if (players != PLAYERS_TEXTS.end()) {
    return std::string(players->text);
  }
  const auto page = std::find_if(PLAYERS_PAGE_TEXTS.begin(), PLAYERS_PAGE_TEXTS.end(), has_key);
  if (page != PLAYERS_PAGE_TEXTS.end()) {
    return std::string(page->text);
  }
  const auto console = std::find_if(CONSOLE_TEXTS.begin(), CONSOLE_TEXTS.end(), has_key);
  if (console != CONSOLE_TEXTS.end()) {
    return std::string(console->text);
  }
  const auto spoken = std::find_if(SPOKEN_TEXTS.begin(), SPOKEN_TEXTS.end(), has_key);
  return std::string(spoken == SPOKEN_TEXTS.end() ? key : spoken->text);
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

std::string LanguageManager::get_guide_text() const {
  return std::string(LICENSE_TEXT) + std::string(GUIDE_KEYS_TEXT);
}

std::string LanguageManager::get_current_language() const {
  return std::string(KOREAN);
}

std::string LanguageManager::toggle_language() {
  current_language = KOREAN;
  return std::string(TOGGLE_MESSAGE);
}

}  // namespace ramondi
