// font: desktop only. The players' texts that the browser's page shows as well as the desktop's
// screens: the chooser, the players dialog, the name's messages and the records of each player.
// The page sets them in the system's font, as it sets the names typed there, so the browser's
// compiled-in font does without their characters. The page's own words for its buttons say no
// key, as its other buttons do.
#include "content/language.h"

namespace ramondi {

constexpr std::array<Translation, 37> PLAYERS_PAGE_TEXTS{{
    {"chooser_title", "어느 분이 하시겠어요?"},
    {"chooser_hint", "이름을 누르시거나 이름 앞의 숫자를 누르세요"},
    {"player_honorific", "님"},
    {"players_title", "함께 하시는 분"},
    {"players_unnamed", "지금까지 하신 분"},
    {"players_removed_mark", "목록에서 뺌"},
    {"players_back", "설정으로"},
    {"players_removed", "목록에서 뺐습니다. 기록은 지우지 않고 그대로 둡니다."},
    {"players_put_back_done", "목록에 다시 넣었습니다."},
    {"players_last_stays", "마지막 한 분은 목록에서 뺄 수 없습니다."},
    {"players_added", "새로 추가했습니다."},
    {"players_not_kept", "저장하지 못해, 이번에만 이대로 씁니다."},
    {"name_first_title", "지금까지 하신 분의 이름을 먼저 적어 주세요"},
    {"name_added_title", "새로 오신 분의 이름을 적어 주세요"},
    {"name_renamed_title", "새 이름을 적어 주세요"},
    {"name_blank", "이름을 한 글자 이상 적어 주세요."},
    {"name_taken", "같은 이름이 이미 있습니다. 다른 이름을 적어 주세요."},
    {"name_unfit", "이름에는 한글, 영문, 숫자만 쓸 수 있습니다."},
    {"records_whose", "{} · {} 님"},
    {"records_everyone", "{} · 모든 분"},
    {"records_previous_player", "◀ 이전 분"},
    {"records_next_player", "다음 분 ▶"},
    {"overview_line", "{} 님 · 마지막 {} · 최근 7일 {}번, {}문제 · 맞힌 비율 {}"},
    {"overview_no_answers", "{} 님 · 마지막 {} · 최근 7일 {}번, 답하지 않음"},
    {"overview_never", "{} 님 · 아직 하신 기록이 없습니다"},
    {"overview_date", "{}월 {}일"},
    {"players_switch_page", "다른 분으로 바꾸기"},
    {"players_add_page", "새로 추가하기"},
    {"players_rename_page", "이름 바꾸기"},
    {"players_remove_page", "목록에서 빼기"},
    {"players_put_back_page", "다시 넣기"},
    {"players_kept_note", "목록에서 빼도 그분의 기록은 지우지 않습니다."},
    {"name_field_label", "이름"},
    {"name_hint_page", "이름을 적으신 뒤 ‘마침’을 누르세요"},
    {"name_done_page", "마침"},
    {"name_cancel_page", "그만두기"},
    {"records_overview_title", "모든 분"},
}};

}  // namespace ramondi
