// The default UI font, a Korean TrueType face compiled into the program, so that text can be
// drawn when neither a font file nor a system font serves.
#pragma once

#include <span>

namespace ramondi {

// The bytes of the compiled-in TrueType file; they live as long as the program.
std::span<const unsigned char> default_font_data();

}  // namespace ramondi
