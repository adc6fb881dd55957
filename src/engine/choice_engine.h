// ChoiceGame: the engine for a game of questions with several options. It owns the window,
// the states of a game, input dispatch, the question-screen layout and the drawing of the
// question and study screens; it reaches its content only through LevelContent.
//
// Where each part lives:
//   choice_engine.cpp           construction, the frame loop and frame clock, the states and
//                               transitions, the question layout
//   choice_engine_input.cpp     input dispatch: what each key, press and wheel does by state
//   choice_engine_draw.cpp      the frame's drawing, the question and study screens, and the
//                               browser's content blocks
//   choice_engine_pictures.cpp  picture questions and study panels
//   choice_engine_layout.h      the question and study screens' numbers
//   main.cpp, entry_points.cpp  main, the banner and the desktop's clean-up (the browser's
//                               run_web lies in web_overlay/)
//   game.h                      the engine configured with this game's three settings
// Features beside the engine, each a class that the engine owns and calls:
//   SettingsPanel  settings_panel.h   the player's settings: their file, screen, keys, presses
//   Continuing     continuing.h       the level a new game continues from, and its file
//   MenuButtons    menu_buttons.h     the desktop menu's buttons and the lines around them
//   PlayerScreens  player_screens.h   who plays (PlayerTurns), the chooser, players, name screens
//   RecordsShown   records_shown.h    the records screen (RecordsLoader, RecordsFolder,
//                                     PrintSummary) and the menu's line about today
//   ReadAloud      read_aloud.h       what each screen says, apart from noticing it changed
//   FeedbackPace   feedback_pace.h    how long an answer's feedback stays
//   WindowFit      window_fit.h       the desktop window's size and place, and full screen
//   PressGuard     press_guard.h      a press soon after the one that changed the screen dropped;
//                                     the engine says which screen shows
//   FrameSurfaces  frame_surfaces.h   what the frame is drawn on, the window without a surface,
//                                     and whether the window already shows the frame
//   AnswerLog      session_log/       every answer's row beside the session file
// The browser's page reads and drives the engine through its public members alone, from the
// overlay it installs (FrameOverlay; web_overlay/web_dom_overlay.h).
// After the frame loop, the entry point runs UnsavedAtQuit (unsaved_at_quit.h) on the engine:
// the rows no place took get their screen before the window closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "content/constants.h"
#include "content/content_contract.h"
#include "content/language.h"
#include "engine/choice_engine_layout.h"
#include "engine/continuing.h"
#include "engine/feedback_pace.h"
#include "engine/frame_surfaces.h"
#include "engine/menu_buttons.h"
#include "engine/player_screens.h"
#include "engine/press_guard.h"
#include "engine/read_aloud.h"
#include "engine/records_shown.h"
#include "engine/settings_panel.h"
#include "engine/window_fit.h"
#include "platform/font.h"
#include "platform/platform_utils.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "platform/types.h"
#include "player_data/player_settings.h"
#include "presentation/draw.h"
#include "presentation/frame_fit.h"
#include "presentation/records_overview.h"
#include "presentation/settings_screen.h"
#include "presentation/ui.h"
#include "session_log/answer_log.h"
#include "session_log/answer_records.h"
#include "session_log/session_records.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

// The three settings through which a game configures the engine.
struct ClassSettings {
  std::string_view CAPTION;
  std::string_view SESSION_NAME;
  int OPTION_COLUMNS = 2;
};

// Paces the frame loop to at most fps frames a second: each tick waits until the next due time,
// the due times lying exactly 1000 / fps milliseconds apart (in whole milliseconds 16, 17, 17 at
// 60), so oversleeping one wait is taken from the next. A frame that ends after its due time is
// not made up: the due times start afresh from its end.
class FrameClock {
 public:
  using Now = std::function<std::uint64_t()>;        // milliseconds, monotonic
  using Sleep = std::function<void(std::uint32_t)>;  // blocks for milliseconds
  FrameClock();
  FrameClock(Now now, Sleep sleep);
  void tick(int fps);
  // The clock's current time, in milliseconds.
  std::uint64_t now() const { return now_(); }

 private:
  Now now_;
  Sleep sleep_;
  std::optional<std::uint64_t> start_;  // when the current run of due times began
  std::uint64_t frames_ = 0;            // ticks since start_
};

// Seams for tests; a default-constructed value gives the real game.
struct EngineOptions {
  std::optional<ScreenMetrics> metrics;          // default: the run's screen metrics
  std::unique_ptr<LevelContent> content;         // default: the game's own content
  std::optional<std::filesystem::path> log_dir;  // default: session_logs under the resource base
  // Where rows and side files go that `log_dir` refuses; with log_dir given, none by default,
  // else the user's session directory.
  std::optional<std::filesystem::path> fallback_dir;
  LocalClock clock = local_now;
  SteadyClock steady_clock = steady_now;     // the sessions' durations
  FrameClock frame_clock;                    // also times the presses (DOUBLE_PRESS_MS)
  WindowRoom window_room = sdl_window_room;  // the desktop window is made to fit in it
  // The name that copies of the game running at once share (CopyNumber); default: the session
  // name; empty: the only copy.
  std::optional<std::string> copies_name;
  SessionFileEnv* session_file_env = nullptr;  // default: the system's
  // default: SDL_GetWindowSurface, which gives null while the window has no surface
  std::function<SDL_Surface*(SDL_Window*)> window_surface;
  std::unique_ptr<Speech> speech;  // default: the platform's speech service
  std::unique_ptr<Sound> sound;    // default: SDL audio
  // where the records folder's button and the printable summary hand their URLs
  OpenUrl open_url = sdl_open_url;
  // How long the frame that opens the records waits for them before it shows the reading line.
  std::chrono::milliseconds records_wait = RECORDS_WAIT;
};

// A value of a content block's style: an integer, a fraction, a text or an RGB(+) sequence.
using StyleValue = std::variant<std::int64_t, double, std::string, std::vector<int>>;
struct StyleEntry {
  std::string key;
  StyleValue value;
};
// One text box that the host page draws in the browser build.
struct ContentBlock {
  int x = 0, y = 0, w = 0, h = 0;
  std::string text;
  std::vector<StyleEntry> style;
};

class ChoiceGame;

// The browser build's adapter; while installed, the game's update and draw run through it.
class FrameOverlay {
 public:
  virtual ~FrameOverlay() = default;
  virtual void wrapped_update() = 0;
  virtual void wrapped_draw() = 0;
  // Whether the frames may stop until the next event: the page holds what the last frame handed
  // it, and that frame took no action of the page (the page may queue two between frames, and a
  // frame takes one).
  virtual bool page_still() const = 0;
};

// A picture from assets/icons fitted into a square of max_size, from a process-wide cache that
// also remembers failed loads. Null when absent.
SDL_Surface* load_icon(const std::string& file_name, int max_size);

class ChoiceGame {
 public:
  static constexpr std::string_view CAPTION = "인지 훈련";
  static constexpr std::string_view SESSION_NAME = "choice_game";
  static constexpr int OPTION_COLUMNS = 2;

  explicit ChoiceGame(EngineOptions options = {});
  virtual ~ChoiceGame();
  ChoiceGame(const ChoiceGame&) = delete;
  ChoiceGame& operator=(const ChoiceGame&) = delete;

  const ClassSettings settings;
  // Fixed for the run, except where the browser turns the play area with the phone.
  ScreenMetrics metrics;

 private:
  struct SdlSession {  // keeps SDL and SDL_ttf up for the engine's life
    SdlSession();
  } sdl_;

 public:
  // Which copy of the game running at once this is; its window is placed apart from the others.
  CopyNumber copy_number;
  WindowPtr window;
  // What the frame is drawn on: the window's surface, owned by the window, while the play area
  // stands unscaled in it; otherwise a surface of the play area's size, scaled into the window.
  SDL_Surface* screen = nullptr;
  SDL_Surface* window_surface = nullptr;  // owned by the window
  FramePlacement frame_placement;         // where the frame lies on the window surface
  FrameClock clock;
  LanguageManager language_manager;
  std::unique_ptr<LevelContent> level_manager;
  std::unique_ptr<UIRenderer> ui_renderer;

  GameState state = GameState::MENU;
  int feedback_timer = 0;
  std::string feedback_text;
  Color feedback_color = COLORS.SUCCESS;
  std::vector<Rect> option_rects;
  Rect board_rect;
  Rect prompt_rect;
  int keyboard_focus_index = 0;
  std::map<int, Font> _font_cache;
  std::vector<std::string> summary_lines;
  int license_scroll_offset = 0;
  int total_score = 0;
  int total_trials = 0;
  bool pending_advance = false;
  bool study_phase = false;
  std::vector<StudyScreen> study_screens;
  int study_index = 0;
  LocalClock local_clock;  // the logger's clock, for what "today" is
  SessionLogger session_logger;
  // Who plays, when several people share the copy, and the screens about them; the logger then
  // holds that player's files.
  PlayerScreens player_screens;
  // Every answer's row, beside the session file.
  AnswerLog answer_log;
  bool session_active = false;
  // The level a new game can continue from, kept beside the session file (Continuing).
  Continuing continuing;
  // The desktop menu's buttons and the lines around them (MenuButtons).
  MenuButtons menu_buttons;
  // The records screen and the menu's line about today.
  RecordsShown records;
  std::vector<ContentBlock> _web_content_blocks;
  std::unique_ptr<FrameOverlay> overlay;
  // The browser's dialog open over the menu, as the page tells: SETTINGS, RECORDS or PLAYERS.
  // Read-aloud reads the dialog then, not the menu behind it.
  std::optional<GameState> page_dialog;
  // The players dialog's lines as the page shows them, which the program does not draw itself:
  // read aloud while page_dialog is PLAYERS, and read afresh whenever they change.
  std::vector<std::string> page_dialog_lines;
  // The right option, marked during the feedback of a wrong answer while 정답 보여 주기 is on.
  std::optional<int> right_answer_shown;
  std::unique_ptr<Speech> speech;
  std::unique_ptr<Sound> sound;
  // The player's settings, read from the settings file of the one who plays (SettingsPanel).
  SettingsPanel settings_panel;
  // The player closed the window (its close button, Alt+F4), rather than a signal ending the
  // game: unsaved rows then get their screen (UnsavedAtQuit) before the program ends.
  bool window_closed = false;
  ReadAloud read_aloud;
  // How long the feedback stays beyond its fixed frames, as the settings ask.
  FeedbackPace feedback_pace;
  // The desktop window's size and place, and full screen (WindowFit).
  WindowFit window_fit;
  // Drops a press soon after the one that brought up the screen shown (PressGuard); the host
  // page tells it when it changed the screen.
  PressGuard press_guard;
  // The window keeps showing the last frame; it is drawn again only when what it shows changed,
  // or when this is set (a window event, a replaced surface).
  bool redraw_needed = true;

  // ---- Frame loop ----
  // Runs frames until a quit event has arrived; that frame still updates, draws and waits.
  void run();
  // Handles every queued event; false once a quit event was handled.
  bool handle_events();
  // One event of the frame other than quit; `now` is the frame's time of every press.
  void _handle_event(const SDL_Event& event, std::uint64_t now);
  void _pointer_pressed(PointerPos pointer_pos);
  // One key-down, by key code alone; repeats are filtered before.
  void _handle_key(SDL_Keycode key);
  // The table's "Space, Enter" column without a pointer position, its "press" column with one.
  void _press(std::optional<PointerPos> pointer);
  // Whether, after a frame, the frames to come would show the same screen until something comes
  // from outside (an event, a host-page action, a new viewport): no timer runs, the window has
  // its surface, no redraw is asked for, no event waits and the overlay's page holds the frame.
  // The browser then stops its frames.
  bool waits_for_input() const;
  // One frame's update and drawing, through the browser overlay when one is installed.
  void update();
  void draw();
  // The engine's own update and drawing; a still frame is not drawn again.
  void engine_update();
  void engine_draw();

  // ---- States and transitions ----
  void start_level(int level_index);
  bool level_study_active() const;
  void _advance_study();
  void _prepare_trial();
  void _set_feedback(std::string_view message_key, Color color);
  void _handle_choice(int option_index);
  void _advance_after_feedback();
  void _start_new_game();
  void _go_next_level();
  void _ensure_session_started();
  void _finish_session(std::string_view status);
  // Leaves a question, its feedback or a summary for the menu, closing the session as
  // "stopped" when it is still open.
  void _leave_game();
  // A new game from the kept level's study screen, both totals at 0; only while continuing
  // offers one.
  void _continue_game();
  // Takes the files of `logger`, idle, as those of the one who plays from now on: the rows go
  // there, and the settings, the level to continue from and the records are read from there.
  // False, with nothing changed, while rows of the one playing now are still unsaved: they
  // belong in that player's file, which is tried once more first.
  bool _take_player_files(SessionLogger logger);
  // Reads the settings, the level to continue from and the records beside the logger's session
  // file, after turning each journal a killed program left there into its row.
  void _read_player_files();
  // Shows the screen `step` asks for, after taking the files of the player it chose.
  void _take_players_step(const PlayersStep& step);
  // The keys of the chooser, the players screen and the name's screen, and those opening them
  // (P on the menu, 5 on the settings); false for a key they leave to the table.
  bool _players_screens_key(SDL_Keycode key);
  // Reads the session files afresh and shows what they hold, from the newest session on.
  void _open_records();
  // Scrolls the guide by `lines` (down when positive), kept between its first and last offsets.
  void _scroll_guide(long long lines);
  // Where the guide's scrolling ends on this play area: its last line at the area's bottom.
  int _guide_last_offset() const;
  // What read-aloud says for the frame's screen (ReadAloud).
  void _read_aloud();
  // The moment read-aloud follows: the screen, the ring's place and the settings' states.
  ReadAloud::Moment _read_aloud_moment() const;
  // A press or Space on the feedback: it moves on where the feedback waits for one and takes it.
  void _press_feedback();

  // ---- Layout ----
  void _layout(int option_count);
  // Gives the game a play area of a new size: the window, the renderer's fonts and the question
  // screen's layout follow it, and the next frame is drawn afresh. The same size changes nothing.
  void set_play_area(int width, int height);

  // ---- Drawing ----
  void _draw_gameplay();
  void _draw_study_screen();
  void _draw_fitted_text(Rect rect, const std::string& text);
  void _draw_center_text(Rect rect, const std::string& text, const Font& font, int font_size,
                         int weight = TEXT_LAYOUT.weight);
  const Font& _sized_font(int size);
  // The prompt's size: the largest tried size whose wrapped height fits the rectangle.
  int _fitted_font_size(Rect rect, const std::string& text);
  void _draw_study_panel(const Trial& trial);
  // The key of the hint under a study screen or panel: it names a touch on a touch screen.
  static std::string_view _study_hint_key();
  void _draw_image_row(Rect board, const std::vector<std::string>& images);

  // ---- Content blocks of the browser build ----
  void _reset_web_content_blocks();
  void _add_web_content_block(Rect rect, std::string_view text, std::vector<StyleEntry> style);
  std::vector<ContentBlock> _build_web_content_blocks() const;
  static StyleValue _css_color(const StyleValue& value);

 protected:
  ChoiceGame(ClassSettings class_settings, EngineOptions options);

  // Draws its screen in the window after the frame loop has ended.
  friend class UnsavedAtQuit;

 private:
  // The trial a screen shows, for the double-press rule: a new trial is a new screen.
  std::uint64_t trial_generation_ = 0;
  // What the frame is drawn on, and whether the window already shows it (FrameSurfaces).
  FrameSurfaces frame_surfaces;

  // What a press can move on from (PressGuard) and what read-aloud follows: a press or host
  // action that changes it opens the double-press window.
  using ScreenIdentity = decltype(ReadAloud::Moment::screen);
  static_assert(std::is_same_v<ScreenIdentity, PressGuard::Screen>);
  ScreenIdentity _screen_identity() const;

  // The frame, scaled into the window when it is not drawn there, then shown.
  void _present_frame();
  // Takes the window's current surface; null while it has none.
  void _refresh_screen();
  // The key of the line about the records that belongs on this frame's screen, if any: a
  // record still unsaved, or saved elsewhere because the session file is not the game's.
  std::optional<std::string_view> _record_notice() const;
  // The state's whole screen, without presenting it.
  void _draw_frame();
  void _draw_text_options(const Trial& trial);
  // After a wrong answer, with 정답 보여 주기 on: the right option's outline and its word.
  void _draw_right_answer();
  void _draw_picture_options(const Trial& trial);
};

// How a study list's lines fit a room of the given height: the step from line to line and the
// font size. Lines that fit keep FONT_SIZE_MEDIUM; a long list takes a smaller step and a size
// from that step, which can exceed FONT_SIZE_MEDIUM.
struct StudyLineMetrics {
  int step = 0;
  int size = 0;
};
StudyLineMetrics study_line_metrics(const ScreenMetrics& metrics, int room, int line_count);

// The RGB triple of a colour as a style value.
StyleValue color_style(Color color);

}  // namespace ramondi
