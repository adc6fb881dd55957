// The settings of the game, fixed once per run: screen size, font sizes, palette, states,
// timing and the level plan.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform_utils.h"
#include "platform/types.h"

namespace ramondi {

// ---- Screen metrics ----------------------------------------------------------------------

struct ScreenMetrics {
  int SCREEN_WIDTH = 1440;
  int SCREEN_HEIGHT = 900;
  int FONT_SIZE_LARGE = 67;
  int FONT_SIZE_MEDIUM = 49;
  int FONT_SIZE_SMALL = 34;
};

// The desktop's current display mode as (width, height); nullopt or an exception means the
// query failed.
using DesktopQuery = std::function<std::optional<std::pair<int, int>>()>;

// The play area: (1440, 900) in the browser build; on the desktop the desktop size less a
// margin, kept within 1100 × 740 to 1440 × 900; (1440, 900) when the query fails.
std::pair<int, int> get_optimal_screen_size(const DesktopQuery& query = sdl_desktop_size);

// Metrics for a play area of the given size, the font sizes following its shorter side: the
// height of a landscape area, the width of a portrait one.
ScreenMetrics make_screen_metrics(int width, int height);

// The browser's play areas: the landscape one, and the same area turned for a phone held upright.
inline constexpr std::pair<int, int> WEB_LANDSCAPE_AREA{1440, 900};
inline constexpr std::pair<int, int> WEB_PORTRAIT_AREA{900, 1440};

// The browser's play area for a viewport of the given size: portrait when it is taller than wide.
std::pair<int, int> web_play_area(double viewport_width, double viewport_height);

// The run's metrics, computed on the first call and unchanged afterwards.
const ScreenMetrics& screen_metrics();

// ---- Palette -----------------------------------------------------------------------------

struct Palette {
  Color WHITE, BLACK, DARK_GRAY, LIGHT_GRAY, BACKGROUND, PANEL, PANEL_BORDER, SUCCESS, ERROR,
      ACCENT, HEADER, SOFT_BLUE;
};

inline constexpr Palette COLORS{
    .WHITE = {255, 255, 255},
    .BLACK = {48, 50, 62},
    .DARK_GRAY = {106, 110, 128},
    .LIGHT_GRAY = {236, 238, 246},
    .BACKGROUND = {248, 251, 248},
    .PANEL = {235, 245, 236},
    .PANEL_BORDER = {158, 194, 162},
    .SUCCESS = {73, 171, 112},
    .ERROR = {215, 95, 95},
    .ACCENT = {250, 191, 96},
    .HEADER = {92, 142, 100},
    .SOFT_BLUE = {236, 246, 237},
};

// The palette of 고대비 화면: the same roles, every text at least 4.5:1 and every outline and the
// focus ring at least 3:1 against what lies behind and beside them.
inline constexpr Palette HIGH_CONTRAST_COLORS{
    .WHITE = {255, 255, 255},
    .BLACK = {20, 22, 30},
    .DARK_GRAY = {62, 66, 82},
    .LIGHT_GRAY = {200, 204, 214},
    .BACKGROUND = {244, 247, 244},
    .PANEL = {226, 240, 229},
    .PANEL_BORDER = {52, 92, 62},
    .SUCCESS = {18, 108, 52},
    .ERROR = {176, 24, 32},
    .ACCENT = {168, 72, 0},
    .HEADER = {30, 86, 44},
    .SOFT_BLUE = {226, 240, 229},
};

// The browser page's own text and controls, drawn by the page over and beside the canvas: darker
// than the canvas's greens and red for WCAG AA on white and on the records' pale rows (button
// and title green 5.1:1, a button's edge 3.6:1), and the veil over the page behind the menu and
// the dialogs. The page's stylesheet takes its colours from these and the palettes above at build
// time (cmake/PagePalette.cmake), so a colour changed here changes there.
struct PagePalette {
  Color PAGE_GREEN, PAGE_HEADER, CONTROL_BORDER, WRONG_TEXT, VEIL;
};

inline constexpr PagePalette PAGE_COLORS{
    .PAGE_GREEN = {46, 125, 79},
    .PAGE_HEADER = {67, 122, 75},
    .CONTROL_BORDER = {107, 143, 112},
    .WRONG_TEXT = {179, 57, 58},
    .VEIL = {248, 251, 248},
};

inline constexpr PagePalette HIGH_CONTRAST_PAGE_COLORS{
    .PAGE_GREEN = {18, 108, 52},
    .PAGE_HEADER = {30, 86, 44},
    .CONTROL_BORDER = {52, 92, 62},
    .WRONG_TEXT = {176, 24, 32},
    .VEIL = {248, 251, 248},
};

// The palette every screen is drawn with: COLORS, or HIGH_CONTRAST_COLORS when that is chosen.
constexpr const Palette& palette_for(bool high_contrast) {
  return high_contrast ? HIGH_CONTRAST_COLORS : COLORS;
}

// ---- States and timing -------------------------------------------------------------------

enum class GameState {
  MENU,
  PLAYING,
  FEEDBACK,
  LEVEL_COMPLETE,
  GAME_COMPLETE,
  LICENSE,
  RECORDS,
  SETTINGS,
  CHOOSE_PLAYER,
  PLAYERS,
  PLAYER_NAME
};

struct GameStateEntry {
  GameState key;
  std::string_view value;
};

inline constexpr std::array<GameStateEntry, 11> GAME_STATES{{
    {GameState::MENU, "menu"},
    {GameState::PLAYING, "playing"},
    {GameState::FEEDBACK, "feedback"},
    {GameState::LEVEL_COMPLETE, "level_complete"},
    {GameState::GAME_COMPLETE, "game_complete"},
    {GameState::LICENSE, "license"},
    {GameState::RECORDS, "records"},
    {GameState::SETTINGS, "settings"},
    {GameState::CHOOSE_PLAYER, "choose_player"},
    {GameState::PLAYERS, "players"},
    {GameState::PLAYER_NAME, "player_name"},
}};

// The text value of a state, as the states are named wherever they are compared.
constexpr std::string_view state_value(GameState state) {
  for (const GameStateEntry& entry : GAME_STATES) {
    if (entry.key == state) {
      return entry.value;
    }
  }
  return {};
}

inline constexpr int FPS = 60;
inline constexpr int FEEDBACK_DURATION = 72;
// A pointer press this soon (milliseconds) after the press that changed the screen is the second
// half of a double click or tap, meant for the screen before.
inline constexpr std::uint64_t DOUBLE_PRESS_MS = 400;

// ---- Level plan --------------------------------------------------------------------------

inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int OPTION_COUNT = 4;
inline constexpr int TRIALS_PER_LEVEL = 4;

enum class QuestionKind { first, last, nth, before, after };

struct LevelConfig {
  int events = 4;
  std::vector<QuestionKind> kinds;
};

// The plan of a level; answers every integer (below 0 as the first row, above 19 as the last).
LevelConfig get_level_config(int level_index);

}  // namespace ramondi
