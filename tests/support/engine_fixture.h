// Helpers for driving the engine with synthetic SDL events in a windowless run.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "support/csv_reader.h"
#include "support/events.h"
#include "support/temp_dir.h"

namespace ramondi {
// Readable rectangles and points in test failures.
void PrintTo(const Rect& rect, std::ostream* out);
void PrintTo(const PointerPos& point, std::ostream* out);
}  // namespace ramondi

namespace ramondi::testing {

// Options for a test game: the given screen size, the session file under `log_dir`, a fixed
// clock, frames a second apart with no waiting between them, a window of the play area's size
// whatever the display, speech and sound that only record (support/recording_voice.h), no
// browser for the pages it would open, and `content` (null: the game's own levels, seeded).
EngineOptions test_options(const std::filesystem::path& log_dir, int width = 1440, int height = 900,
                           std::unique_ptr<LevelContent> content = nullptr, unsigned seed = 1);

// One frame as the loop runs it; gives what handle_events gave.
bool run_frame(ChoiceGame& game, bool with_drawing = true);
// Frames until the state changes or `limit` frames have run; gives the number run.
int run_until_state_changes(ChoiceGame& game, int limit = 1000, bool with_drawing = false);

// A session file's lines, split at CR LF; nothing after the final CR LF counts as a line.
std::vector<std::string> session_lines(const std::filesystem::path& file);
// The lines of the game's own session file.
std::vector<std::string> session_lines(const ChoiceGame& game);

// The right option of the current trial.
int correct_option(const ChoiceGame& game);

}  // namespace ramondi::testing
