// The screen shown when the player closes the game while finished sessions' rows are still
// unsaved: that they are, where they belong, and the two ways on (try again, or just end).
#pragma once

#include <string>
#include <vector>

#include "content/language.h"
#include "presentation/ui.h"

namespace ramondi {

struct UnsavedQuitView {
  std::string title;
  std::string place;  // the session file's place, with its line's words
  std::string note;   // after a try that failed again; empty before
  std::string keys;
};

// The screen's texts for the session file at `file`.
UnsavedQuitView make_unsaved_quit_view(const LanguageManager& lang, const std::string& file,
                                       bool retry_failed);
// `text` in lines no wider than `max_width`, broken between words or after a folder's
// separator, so that a long path stays whole on the screen; a piece wider than that alone
// stands on a line of its own.
std::vector<std::string> wrap_at_separators(const std::string& text, const Font& font,
                                            int max_width);
// The whole screen, on the palette's background.
void draw_unsaved_quit(const UIRenderer& ui, const UnsavedQuitView& view);

}  // namespace ramondi
