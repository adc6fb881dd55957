// Construction, the frame loop and the engine's states and transitions.
#include "engine/choice_engine.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/sdl_failure.h"
#include "platform/sdl_libraries.h"
#include "platform/utf8.h"
#include "platform/window_icon.h"
#include "presentation/layout.h"
#include "presentation/records_view.h"
#include "presentation/settings_screen.h"

namespace ramondi {

namespace {

// Hidden until it fits the display: shown at once, a busy machine would show it unfitted, under
// a task bar, for a second or more.
WindowPtr make_window(std::string_view caption, const ScreenMetrics& metrics) {
  // The caption is copied into a string because SDL wants a terminated C string, which a
  // string_view does not promise. In the browser the window gets no flags, so it is visible from
  // the start and never needs SDL_ShowWindow.
  WindowPtr window(
      SDL_CreateWindow(std::string(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       metrics.SCREEN_WIDTH, metrics.SCREEN_HEIGHT,
                       IS_WEB_PLATFORM ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  if (!window) {
    throw sdl_failure("SDL_CreateWindow");
  }
  return window;
}

// Looks only at a pointer that the constructor never moves from, so it can be called again and
// again while other members of the options are being moved out.
SessionFileEnv& session_env(const EngineOptions& options) {
  return options.session_file_env ? *options.session_file_env : system_session_file_env();
}

}  // namespace

// ---- Frame clock ---------------------------------------------------------------------------

#ifdef __EMSCRIPTEN__
// The browser paces the frames itself (web_run_frames); a wait would only block its page.
FrameClock::FrameClock() : FrameClock(SDL_GetTicks64, [](std::uint32_t /*ms*/) {}) {}
#else
FrameClock::FrameClock() : FrameClock(SDL_GetTicks64, SDL_Delay) {}
#endif

FrameClock::FrameClock(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

// A worked run at 60 fps: a first tick at 1000 only sets the start. A second at 1005 is due at
// 1000 + 1000 / 60 = 1016 and sleeps 11 ms; the third is due at 1000 + 2000 / 60 = 1033. If the
// third comes at 1040 instead, it does not sleep, 1040 becomes the new start and the next due time
// is 1056. The rate must be above zero, since it divides.
void FrameClock::tick(int fps) {
  const std::uint64_t now = now_();
  if (start_) {
    ++frames_;
    // The exact period, rounded down only here, so the error never adds up.
    const std::uint64_t due = *start_ + frames_ * 1000 / static_cast<std::uint64_t>(fps);
    if (now < due) {
      // The start stays as it is after a wait, so a sleep that runs over shortens the next one
      // instead of moving the later due times.
      sleep_(static_cast<std::uint32_t>(due - now));
      return;
    }
  }
  start_ = now;
  frames_ = 0;
}

// ---- Construction --------------------------------------------------------------------------

ChoiceGame::SdlSession::SdlSession() {
  // Members are built in the order of their declaration, and sdl_ stands before the window, so SDL
  // is up before make_window runs. The environment is prepared first because SDL reads it while it
  // initialises.
  setup_display_environment();
  start_sdl_libraries();
  // SDL reads the hint when it makes the first window surface, so the driver is known by then.
  choose_window_framebuffer();
  treat_hangup_as_terminate();
}

ChoiceGame::ChoiceGame(EngineOptions options)
    : ChoiceGame({CAPTION, SESSION_NAME, OPTION_COLUMNS}, std::move(options)) {}

// The members are initialised in the order the header declares them, and that order matters here.
// The local clock copies options.clock before the session logger moves it away; the logger and the
// player screens copy the steady clock before the answer log moves it; the settings panel
// dereferences speech, which must exist by then. Moving a declaration in the header can therefore
// hand a member an emptied option or a null pointer.
ChoiceGame::ChoiceGame(ClassSettings class_settings, EngineOptions options)
    : settings(class_settings),
      metrics(options.metrics.value_or(screen_metrics())),
      copy_number(
          IS_WEB_PLATFORM || options.copies_name == ""
              ? CopyNumber()
              : CopyNumber(options.copies_name.value_or(std::string(settings.SESSION_NAME)))),
      window(make_window(settings.CAPTION, metrics)),
      clock(std::move(options.frame_clock)),
      level_manager(std::move(options.content)),
      local_clock(options.clock),
      session_logger(
          std::string(settings.SESSION_NAME),
          options.log_dir.value_or(resource_base() / "session_logs"),
          options.log_dir ? options.fallback_dir : user_session_dir(session_env(options)),
          std::move(options.clock), session_env(options), options.steady_clock),
      player_screens(PlayerTurns(std::string(settings.SESSION_NAME), session_logger.log_dir,
                                 session_logger.fallback_dir(), session_env(options), local_clock,
                                 options.steady_clock),
                     metrics, language_manager),
      answer_log(session_logger, local_clock, std::move(options.steady_clock)),
      continuing(session_logger),
      menu_buttons(metrics, language_manager, continuing, player_screens.turns(), !IS_WEB_PLATFORM),
      records({language_manager, metrics, session_logger, player_screens.turns(), local_clock},
              {!IS_WEB_PLATFORM, std::move(options.open_url), options.records_wait}),
      speech(options.speech ? std::move(options.speech) : make_system_speech()),
      sound(options.sound ? std::move(options.sound) : make_sdl_sound()),
      settings_panel(language_manager, metrics, session_logger, *speech, state, !IS_WEB_PLATFORM),
      window_fit(IS_WEB_PLATFORM ? WindowRoom() : std::move(options.window_room)),
      press_guard([this] { return _screen_identity(); }),
      frame_surfaces(options.window_surface ? std::move(options.window_surface)
                                            : SDL_GetWindowSurface) {
  // Checked before _read_player_files, which asks the content for its number of levels.
  if (!level_manager) {
    throw std::invalid_argument("ChoiceGame needs a content module");
  }
  // Only the desktop window was created hidden. Its icon, size and place are settled before it is
  // shown, so it first appears in its final form.
  if constexpr (!IS_WEB_PLATFORM) {
    set_window_icon(window.get());
    window_fit.fit(window.get(), metrics.SCREEN_WIDTH, metrics.SCREEN_HEIGHT, copy_number.number());
    SDL_ShowWindow(window.get());
  }
  // Runs before the renderer exists, because the renderer is built on the surface this call finds;
  // _refresh_screen skips the renderer while it is null.
  _refresh_screen();
  // Having no surface is fatal only at the start. Later the screen may be null for a while, and
  // waits_for_input then keeps the frames coming.
  if (!screen) {
    throw sdl_failure("SDL_GetWindowSurface");
  }
  // Must exist before any player's files are read, since reading the settings works on the
  // renderer.
  ui_renderer = std::make_unique<UIRenderer>(screen, language_manager, metrics);
  PlayerTurns& turns = player_screens.turns();
  turns.load();
  if (turns.shared()) {
    // The chooser shows in the settings of the one who played last.
    session_logger = turns.logger();
    // If the step names a state, it replaces the menu as the first screen.
    _take_players_step(player_screens.open_chooser());
  }
  // The window shows: a session that a killed program left behind becomes its row now.
  _read_player_files();
}

bool ChoiceGame::_take_player_files(SessionLogger logger) {
  // The answer log writes beside the logger's file, so its rows too must be out first.
  if (!session_logger.unwritten_rows.empty() || !answer_log.unwritten_rows.empty()) {
    try {
      session_logger.write_unwritten();
      answer_log.write_unwritten();
    } catch (const std::exception&) {
      // The logger has not been replaced yet, so the rows still unsaved stay with the player they
      // belong to, and a later call can try them again.
      return false;
    }
  }
  // The replacement comes before the reading, which looks beside whatever file the logger now
  // holds.
  session_logger = std::move(logger);
  _read_player_files();
  return true;
}

void ChoiceGame::_take_players_step(const PlayersStep& step) {
  PlayerTurns& turns = player_screens.turns();
  // While the one playing has rows unsaved they go on playing, and the menu says so.
  if (step.chosen && _take_player_files(turns.logger_of(*step.chosen))) {
    // The turn passes only after the files have, so the player named as playing and the files in
    // use cannot differ when the change is refused.
    turns.choose(*step.chosen);
  }
  // Applied even when the change of player was refused, as the screen does not depend on it.
  if (step.state) {
    state = *step.state;
  }
}

// The order counts: the records get this player's files first, then the journals become rows, and
// only then is today's line refreshed, so that a session recovered just now can be part of it.
void ChoiceGame::_read_player_files() {
  settings_panel.read(*ui_renderer);
  records.take_files(session_files(session_logger));
  session_logger.recover_journals();
  continuing.read(level_manager->get_total_levels());
  records.refresh_today();
}

ChoiceGame::~ChoiceGame() = default;

void ChoiceGame::_refresh_screen() {
  // SDL replaces the window surface when the window changes size; the old one is freed on this
  // call, so every user of the surface must take it from here.
  const FrameTarget target = frame_surfaces.take(window.get(), metrics.SCREEN_WIDTH,
                                                 metrics.SCREEN_HEIGHT, frame_placement);
  // Compared before the members are overwritten below. A new surface does not hold the last frame,
  // and a moved placement would leave it in the wrong spot, so either asks for a redraw.
  if (target.window_surface != window_surface || target.screen != screen ||
      target.placement.target != frame_placement.target) {
    redraw_needed = true;
  }
  window_surface = target.window_surface;
  frame_placement = target.placement;
  screen = target.screen;
  // The renderer keeps its own pointer to the surface and would otherwise go on drawing on one
  // that SDL has freed.
  if (ui_renderer) {
    ui_renderer->screen = target.screen;
  }
}

// ---- Frame loop ----------------------------------------------------------------------------

void ChoiceGame::run() {
  bool running = true;
  while (running) {
    running = handle_events();
    update();
    draw();
    clock.tick(FPS);
  }
}

// Two states need frames although no event is due: feedback whose pace is still counting or
// waiting for speech, and records still being read, which engine_update collects by polling.
// SDL_HasEvents only looks at the queue and takes nothing from it.
bool ChoiceGame::waits_for_input() const {
  return feedback_timer == 0 && screen != nullptr && !redraw_needed &&
         !(state == GameState::FEEDBACK && feedback_pace.needs_frames(speech->speaking())) &&
         SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE &&
         !(state == GameState::RECORDS && records.reading()) && (!overlay || overlay->page_still());
}

void ChoiceGame::update() {
  if (overlay) {
    overlay->wrapped_update();
  } else {
    engine_update();
  }
}

void ChoiceGame::draw() {
  if (overlay) {
    overlay->wrapped_draw();
  } else {
    engine_draw();
  }
}

void ChoiceGame::engine_update() {
  const bool feedback = state == GameState::FEEDBACK;
  if (feedback) {
    feedback_pace.count_frame();
  }
  // While the pace holds the timer, it is set back to its full length every frame, so the
  // countdown begins only once the hold ends.
  if (feedback_timer > 0 && feedback && feedback_pace.holds_timer(speech->speaking())) {
    feedback_timer = feedback_pace.frames();
  } else if (feedback_timer > 0) {
    // A timer of 2 goes to 1, then to 0, and the frame that reaches 0 moves on. If the pace waits
    // for a press, the timer rests at 0 and _press_feedback moves on instead.
    --feedback_timer;
    if (feedback_timer == 0 && feedback && !feedback_pace.waits_for_press()) {
      _advance_after_feedback();
    }
  }
  // The state is tested first, so results are taken only while the records screen shows; what has
  // arrived then needs a redraw.
  if (state == GameState::RECORDS && records.take()) {
    redraw_needed = true;
  }
  // Comes last, so that it follows the screen this frame's transitions led to and not the one they
  // left.
  _read_aloud();
}

ReadAloud::Moment ChoiceGame::_read_aloud_moment() const {
  // The browser's settings are a dialog over the menu, read whole while it is open and its
  // toggles as they turn.
  const bool settings_shown =
      state == GameState::SETTINGS || (IS_WEB_PLATFORM && state == GameState::MENU);
  // A bit mask in which setting i owns bit i: with settings 0 and 2 on it is 1 + 4 = 5. The bit
  // above the settings marks records still being read. Away from the settings their bits stay 0,
  // so a change in them does not count as a new moment there.
  int choices = 0;
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    choices |= settings_shown && settings_panel.choices.on[i] ? 1 << i : 0;
  }
  // The records' figures arriving after the reading line is a new screen to read.
  choices |= state == GameState::RECORDS && records.reading() ? 1 << SETTING_COUNT : 0;
  // A local copy that hides the member of the same name, the drawing surface. Its state may be
  // altered here without touching the identity the press guard sees.
  ScreenIdentity screen = _screen_identity();
  std::get<GameState>(screen) = spoken_screen(*this);
  if (std::get<GameState>(screen) == GameState::PLAYERS && IS_WEB_PLATFORM) {
    // The page's players dialog: a name asked, a problem or a change on the list is read anew.
    std::string joined;
    // The line break keeps the boundaries apart: "ab", "c" and "a", "bc" would otherwise join to
    // the same text.
    for (const std::string& line : page_dialog_lines) {
      joined += line + '\n';
    }
    // Mixing the hash into the identity's number makes changed lines look like a new screen,
    // though the state is still PLAYERS.
    std::get<std::uint64_t>(screen) ^= std::hash<std::string>{}(joined);
  }
  return {screen, settings_shown ? settings_panel.focus_index : keyboard_focus_index, choices};
}

void ChoiceGame::_read_aloud() {
  if (!settings_panel.is_on(Setting::read_aloud)) {
    // Done on every frame while the setting is off, so that turning it on does not compare the
    // screen with a moment from before.
    read_aloud.forget();
    return;
  }
  read_aloud.follow(
      _read_aloud_moment(), [this] { return screen_words(*this); }, *speech);
}

// ---- States and transitions ----------------------------------------------------------------

void ChoiceGame::start_level(int level_index) {
  // Does nothing when a session is already open, so the levels played one after another share one
  // session. The study screens are set before the trial, since they hold back its answers although
  // the state is already PLAYING.
  _ensure_session_started();
  level_manager->start_level(level_index);
  study_screens = level_manager->study_screens;
  study_index = 0;
  _prepare_trial();
}

bool ChoiceGame::level_study_active() const {
  return !study_screens.empty() && study_index < static_cast<int>(study_screens.size());
}

void ChoiceGame::_advance_study() {
  ++study_index;
  answer_log.question_shown();
}

void ChoiceGame::_prepare_trial() {
  ++trial_generation_;
  const Trial& trial = level_manager->get_current_trial();
  // _handle_choice takes the number of rectangles as the number of options, so they must match the
  // new trial before an answer can come.
  _layout(static_cast<int>(trial.options.size()));
  keyboard_focus_index = 0;
  right_answer_shown.reset();
  pending_advance = false;
  study_phase = !trial.study_text.empty();
  state = GameState::PLAYING;
  // Taken again when a study screen before it goes; the last time before the answer counts.
  answer_log.question_shown();
}

void ChoiceGame::_set_feedback(std::string_view message_key, Color color) {
  feedback_text = language_manager.get_text(message_key);
  feedback_color = color;
  // Counted in frames, not milliseconds. In the browser it is capped at FPS frames, about one
  // second at full pace.
  feedback_timer = IS_WEB_PLATFORM ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

void ChoiceGame::_handle_choice(int option_index) {
  // Checking the state also stops a second press on the same question, because the first one has
  // already changed it to FEEDBACK.
  const bool answering = state == GameState::PLAYING && !study_phase && !level_study_active();
  if (!answering || option_index < 0 || option_index >= static_cast<int>(option_rects.size())) {
    return;
  }
  const Trial& trial = level_manager->get_current_trial();
  // Copied before the answer is checked, so the row and the level count refer to the question as
  // it was asked.
  const LevelInfo asked = level_manager->get_level_info();
  const bool correct = level_manager->check_answer(option_index);
  ++total_trials;
  if (correct) {
    ++total_score;
    session_logger.increment("correct_actions");
    _set_feedback("correct", settings_panel.palette().SUCCESS);
  } else {
    session_logger.increment("wrong_actions");
    _set_feedback("wrong", settings_panel.palette().ERROR);
    if (settings_panel.is_on(Setting::show_answer)) {
      right_answer_shown = trial.correct_index;
    }
  }
  if (settings_panel.is_on(Setting::sound)) {
    sound->play(correct ? Tone::right : Tone::wrong);
  }
  // A level counts as cleared once its last question is answered, whatever the answer.
  if (asked.question >= asked.total_questions) {
    session_logger.increment("levels_cleared");
  }
  // Needs the timer from _set_feedback and the marked right answer, so it comes after both.
  feedback_pace.start(settings_panel.is_on(Setting::read_aloud), right_answer_shown.has_value(),
                      feedback_timer);
  session_logger.set_metric("score", total_score);
  // The row before the journal, so a killed session's rows never outnumber its counters.
  answer_log.record({asked.level, asked.question, trial.kind, trial.events, trial.asked,
                     option_index + 1, trial.correct_index + 1});
  // The counters and the score are already set, so the row recovered from this journal after a
  // kill includes the present answer.
  session_logger.write_journal();
  // Tells _advance_after_feedback to go on to the next trial; without it the same question would
  // be shown again.
  pending_advance = true;
  state = GameState::FEEDBACK;
}

void ChoiceGame::_press_feedback() {
  if (feedback_pace.takes_press(speech->speaking())) {
    // A remainder would keep counting down on the next question and keep waits_for_input from
    // letting the frames stop.
    feedback_timer = 0;
    _advance_after_feedback();
  }
}

void ChoiceGame::_advance_after_feedback() {
  right_answer_shown.reset();
  feedback_pace.end();
  if (!pending_advance) {
    state = GameState::PLAYING;
    return;
  }
  // False means that the level has no further question, and the summary below is then built from
  // the level just played.
  if (level_manager->next_trial()) {
    _prepare_trial();
    return;
  }
  const LevelInfo info = level_manager->get_level_info();
  const int total_levels = level_manager->get_total_levels();
  summary_lines = {language_manager.get_text("level_score") + " " + std::to_string(info.score) +
                       " / " + std::to_string(info.total_questions),
                   fill_text(language_manager.get_text("level_progress"),
                             {std::to_string(info.level), std::to_string(total_levels)})};
  if (settings_panel.is_on(Setting::sound)) {
    sound->play(Tone::level_end);
  }
  if (level_manager->is_last_level()) {
    state = GameState::GAME_COMPLETE;
    // After the last level there is nothing to continue from, so the kept level is cleared, and
    // the session closes here. After any other level it stays open for the next one.
    continuing.keep(std::nullopt);
    _finish_session("completed");
  } else {
    state = GameState::LEVEL_COMPLETE;
    // Finishing level 3 of 5 keeps level 4; the minimum stops the number from passing the last
    // level.
    continuing.keep(std::min(info.level + 1, total_levels));
  }
}

void ChoiceGame::_start_new_game() {
  total_score = 0;
  total_trials = 0;
  start_level(0);
}

void ChoiceGame::_go_next_level() {
  // Moves current_level on before it is read below. The totals are not reset, so the score adds up
  // over the levels of a game.
  level_manager->next_level();
  start_level(level_manager->current_level);
}

void ChoiceGame::_ensure_session_started() {
  if (!session_active) {
    session_logger.start(language_manager.get_current_language());
    session_active = true;
  }
}

void ChoiceGame::_finish_session(std::string_view status) {
  // Lets callers finish without checking first: leaving the summary of a completed game asks for
  // "stopped", but the session was already closed as "completed" and no second row is written.
  if (session_active) {
    session_logger.finish(status);
    // Answer rows refused before are tried again with the session's row, as its own are.
    answer_log.retry_unwritten();
    session_active = false;
    // After the finish, so that today's line can count the session just closed.
    records.refresh_today();
  }
}

// The level kept for continuing is left alone, so a game broken off can still be taken up from it.
void ChoiceGame::_leave_game() {
  _finish_session("stopped");
  feedback_timer = 0;
  feedback_pace.end();
  feedback_text.clear();
  right_answer_shown.reset();
  state = GameState::MENU;
}

void ChoiceGame::_open_records() {
  state = GameState::RECORDS;
  if (records.open()) {
    redraw_needed = true;
  }
}

void ChoiceGame::_continue_game() {
  total_score = 0;
  total_trials = 0;
  start_level(continuing.start_index());
}

// ---- Layout --------------------------------------------------------------------------------

void ChoiceGame::set_play_area(int width, int height) {
  if (width == metrics.SCREEN_WIDTH && height == metrics.SCREEN_HEIGHT) {
    return;
  }
  // The new metrics come first because _refresh_screen passes them on. The surface is then taken
  // again, as resizing the window invalidates the old one, before the renderer and the layout
  // follow.
  metrics = make_screen_metrics(width, height);
  SDL_SetWindowSize(window.get(), width, height);
  _refresh_screen();
  ui_renderer->set_metrics(metrics);
  // Without a trial there is nothing to lay out yet; _prepare_trial does it when one comes.
  if (level_manager->current_trial) {
    _layout(static_cast<int>(level_manager->current_trial->options.size()));
  }
  redraw_needed = true;
}

void ChoiceGame::_layout(int option_count) {
  const QuestionLayout& layout = QUESTION_LAYOUT;
  const int gap = layout.gap;
  const int board_width = std::min(layout.board_width, metrics.SCREEN_WIDTH - layout.side_room);
  const int board_x = (metrics.SCREEN_WIDTH - board_width) / 2;
  const int columns = settings.OPTION_COLUMNS;
  // Rounds up: 5 options in 2 columns give (5 + 1) / 2 = 3 rows. At least one row is kept, because
  // the button height is divided by this number.
  const int rows = std::max(1, (option_count + columns - 1) / columns);

  const std::string prompt =
      level_manager->current_trial ? level_manager->current_trial->prompt : std::string();
  // Counts the written line breaks only, not lines that wrap when drawn; an empty prompt counts as
  // one line.
  const int prompt_lines = static_cast<int>(std::count(prompt.begin(), prompt.end(), '\n')) + 1;
  const bool tall = prompt_lines > layout.tall_prompt_lines;
  const int max_button = tall ? layout.max_button_tall : layout.max_button;
  const int max_board = tall ? layout.max_board_tall : layout.max_board;

  // The feedback line's box lies under the options, centred this far above the bottom.
  const FeedbackLayout& feedback = FEEDBACK_LAYOUT;
  const int feedback_room =
      feedback.center_dy +
      (static_cast<int>(metrics.FONT_SIZE_MEDIUM * feedback.line_height) + feedback.grow_y) / 2;
  const int bottom_margin = std::max(layout.bottom_margin, feedback_room + layout.feedback_gap);
  const int space = metrics.SCREEN_HEIGHT - layout.top_margin - layout.board_gap - bottom_margin;
  // The buttons are sized first, from what the smallest board and the gaps leave. With a space of
  // 400, a smallest board of 120, a gap of 10 and 2 rows, that is (400 - 120 - 10) / 2 = 135, then
  // held within the limits. The board takes what remains.
  const int button_height = std::clamp((space - layout.min_board_height - gap * (rows - 1)) / rows,
                                       layout.min_button, max_button);
  const int buttons_height = rows * button_height + gap * (rows - 1);
  const int board_height = std::clamp(space - buttons_height, layout.min_board_height, max_board);

  board_rect = {board_x, layout.top_margin, board_width, board_height};
  prompt_rect = board_rect.inflate(-2 * layout.prompt_inset_x, -2 * layout.prompt_inset_y);
  const int button_width = (board_width - gap * (columns - 1)) / columns;
  const int top = board_rect.bottom() + layout.board_gap;

  option_rects.clear();
  for (int i = 0; i < option_count; ++i) {
    // Fills row by row: in 2 columns, option 3 lands in row 1, column 1. A rectangle's index is
    // its option's index, which _handle_choice relies on.
    const int row = i / columns;
    const int column = i % columns;
    option_rects.push_back({board_x + column * (button_width + gap),
                            top + row * (button_height + gap), button_width, button_height});
  }
}

}  // namespace ramondi
