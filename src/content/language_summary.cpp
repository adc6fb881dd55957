// font: system fonts only. The printable summary's texts, and the desktop's lines about making
// it: the page is set in the system's fonts wherever it is printed, and the lines are the
// desktop's, so the browser's compiled-in font leaves their characters out
// (cmake/font_characters.py).
#include "content/language.h"

namespace ramondi {

constexpr std::array<Translation, 48> SUMMARY_TEXTS{{
    {"summary_open", "Y: 인쇄용 요약"},
    {"summary_title", "라몬디 연습 기록 요약"},
    {"summary_player", "{} 님의 기록"},
    {"summary_period", "기간: {} ~ {}"},
    {"summary_made", "만든 날: {}"},
    {"summary_often", "얼마나 자주 하셨나요"},
    {"summary_well", "얼마나 맞히셨나요"},
    {"summary_kinds", "문제 종류별 맞힌 비율"},
    {"summary_words", "한눈에 보기"},
    {"summary_notes", "꼭 알아 두세요"},
    {"summary_column_week", "기간"},
    {"summary_column_sessions", "횟수"},
    {"summary_column_time", "하신 시간"},
    {"summary_column_days", "하신 날"},
    {"summary_column_share", "맞힌 비율"},
    {"summary_column_kind", "문제 종류"},
    {"summary_column_answers", "답한 문제"},
    {"summary_week", "{}월 {}일~{}월 {}일"},
    {"summary_week_first", "{}월 {}일~"},
    {"summary_week_last", "~{}월 {}일"},
    {"summary_sessions", "{}번"},
    {"summary_days", "{}일"},
    {"summary_answers", "{}문제"},
    {"summary_not_played", "이 주에는 하지 않으셨습니다."},
    {"summary_not_played_short", "안 함"},
    {"summary_total", "모두"},
    {"summary_levels_highest", "가장 높이 가신 단계: {}단계"},
    {"summary_levels_played", "하신 단계: {}"},
    // Rows kept before each answer was written say how many levels were finished, not which.
    {"summary_levels_finished", "예전 기록에서 한 번에 가장 많이 마치신 단계: {}개"},
    {"summary_chart_caption", "주마다 맞힌 비율입니다. 막대 위의 숫자가 그 주의 비율입니다."},
    {"summary_overall", "전체 맞힌 비율: {}% ({}문제 중 {}문제)"},
    {"summary_said_weeks", "지난 4주 동안 {}일에 걸쳐 {}번, 모두 {} 하셨습니다."},
    {"summary_said_since", "처음 하신 {}부터 {}일에 걸쳐 {}번, 모두 {} 하셨습니다."},
    {"summary_said_nothing", "지난 4주 동안은 하신 기록이 없습니다."},
    {"summary_said_empty", "아직 기록이 없습니다. 게임을 하시면 이 요약에 나옵니다."},
    {"summary_said_trend", "맞힌 비율은 {} {}%, {} {}%였습니다."},
    {"summary_said_first_week", "첫 주"},
    {"summary_said_last_week", "마지막 주"},
    {"summary_said_one_week",
     "맞힌 비율은 {}%였습니다. 두 주 넘게 하시면 주마다 어떻게 달라지는지 볼 수 있습니다."},
    {"summary_said_gaps", "{}에는 하지 않으셨습니다."},
    {"summary_said_kinds",
     "가장 잘 맞히신 문제는 ‘{}’({}%), 가장 어려워하신 문제는 ‘{}’({}%)였습니다."},
    {"summary_note_practice", "이 게임은 기억을 연습하는 놀이이며, 시험이 아닙니다."},
    {"summary_note_diagnosis", "이 요약은 진단이 아닙니다. 건강을 판단하는 데 쓰지 마세요."},
    {"summary_note_days",
     "맞힌 비율은 날마다 달라지는 것이 흔합니다. 피곤하거나 바쁜 날에는 낮아질 수 있습니다."},
    {"summary_note_doctor", "걱정되는 점이 있으시면 의사와 상의해 보세요."},
    {"summary_saved_opened",
     "인쇄용 요약을 열었습니다. 그 화면에서 인쇄하시면 됩니다.\n저장한 곳: {}\n{}"},
    {"summary_saved", "인쇄용 요약을 저장했지만 열지 못했습니다.\n저장한 곳: {}\n{}"},
    {"summary_failed", "인쇄용 요약을 저장하지 못했습니다. 잠시 뒤에 다시 해 주세요."},
}};

}  // namespace ramondi
