// font: desktop only. The screens of several players sharing a copy are the desktop's alone, so
// the browser's compiled-in font leaves this file's characters out (cmake/font_characters.py).
#include "content/language.h"

namespace ramondi {

constexpr std::array<Translation, 40> PLAYERS_TEXTS{{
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
    {"overview_no_answers", "{} 님 · 마지막 {} · 최근 7일 {}번, 답하지 않음"},
    {"overview_never", "{} 님 · 아직 하신 기록이 없습니다"},
    {"overview_date", "{}월 {}일"},
}};

}  // namespace ramondi
