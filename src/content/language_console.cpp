// font: system fonts only. What the program writes to its console (the terminal, the browser's
// developer tools), which shows it in the system's fonts: no screen of the game does, so the
// browser's compiled-in font leaves these characters out (cmake/font_characters.py).
#include "content/language.h"

namespace ramondi {

constexpr std::array<Translation, 1> CONSOLE_TEXTS{{
    {"platform_banner", "현재 플랫폼: "},
}};

}  // namespace ramondi
