// font: desktop only. The players' texts that name the desktop's keys, and its plain words to
// choose a name from, are the desktop's alone, so the browser's compiled-in font leaves this
// file's characters out (cmake/font_characters.py); language_players_page.cpp has the rest.
#include "content/language.h"

namespace ramondi {

constexpr std::array<Translation, 14> PLAYERS_TEXTS{{
    {"players_switch", "P: 다른 분으로 바꾸기"},
    {"settings_players", "5  함께 하시는 분"},
    {"players_add", "N: 새로 추가하기"},
    {"players_rename", "E: 이름 바꾸기"},
    {"players_remove", "D: 목록에서 빼기"},
    {"players_put_back", "D: 다시 넣기"},
    {"players_hint", "N, E, D 키나 단추를 누르세요 · ESC: 설정으로"},
    {"name_words_title", "이름으로 쓸 낱말을 골라 주세요"},
    {"name_words", "Tab: 낱말에서 고르기"},
    {"name_typing", "Tab: 직접 적기"},
    {"name_done", "Enter: 마침"},
    {"name_cancel", "ESC: 그만두기"},
    {"name_hint", "자판으로 이름을 적으신 뒤 Enter를 누르세요"},
    {"name_words_hint", "낱말을 누르시거나 낱말 앞의 숫자를 누르세요"},
}};

}  // namespace ramondi
