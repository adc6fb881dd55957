#include "web_overlay/web_dom_overlay.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/game.h"
#include "engine/main.h"
#include "platform/default_font.h"
#include "presentation/records_view.h"
#include "presentation/settings_screen.h"
#include "presentation/ui.h"

namespace ramondi {

namespace {

// The fixed texts of a dialog, by their keys in the language table; its lines come with each
// capture.
struct DialogTexts {
  std::string_view kicker, title, body;
  std::string_view touch_body = {};  // on a touch screen, where the body names keys
  std::string_view primary_action, primary_label;
  std::string_view secondary_action = {};  // empty, with its label: one button
  std::string_view secondary_label = {};
};

constexpr DialogTexts GUIDE_DIALOG{
    .kicker = "guide_kicker",
    .title = "license_title",
    .body = "guide_body",
    .touch_body = "guide_body_touch",
    .primary_action = "menu",
    .primary_label = "to_menu",
};
constexpr DialogTexts GAME_COMPLETE_DIALOG{
    .kicker = "game_complete_kicker",
    .title = "game_complete_title",
    .body = "game_complete_body",
    .primary_action = "menu",
    .primary_label = "to_menu",
};
constexpr DialogTexts LEVEL_COMPLETE_DIALOG{
    .kicker = "level_complete_kicker",
    .title = "level_complete_title",
    .body = "level_complete_body",
    .touch_body = "level_complete_body_touch",
    .primary_action = "next",
    .primary_label = "to_next_level",
    .secondary_action = "menu",
    .secondary_label = "to_menu",
};

ModalRecord make_dialog(const DialogTexts& texts, const std::vector<std::string>& lines) {
  const LanguageManager language;
  const auto text = [&](std::string_view key) {
    return key.empty() ? std::string() : language.get_text(key);
  };
  return {text(texts.kicker),
          text(texts.title),
          text(texts.touch_body.empty() || !on_touch_screen() ? texts.body : texts.touch_body),
          lines,
          std::string(texts.primary_action),
          text(texts.primary_label),
          std::string(texts.secondary_action),
          text(texts.secondary_label)};
}

// The states whose screen the canvas shows; the others are the page's.
bool is_active(GameState state) {
  return state != GameState::MENU && state != GameState::LEVEL_COMPLETE &&
         state != GameState::GAME_COMPLETE && state != GameState::LICENSE &&
         state != GameState::CHOOSE_PLAYER;
}

// The host page's ways of saying "nothing pending", besides no value at all.
bool counts_as_no_action(const HostValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    return text->empty();
  }
  if (const auto* flag = std::get_if<bool>(&value)) {
    return !*flag;
  }
  if (const auto* number = std::get_if<double>(&value)) {
    return *number == 0;
  }
  return true;
}

// What the frames and the clean-up share; in the browser both outlive run_web's own call.
struct WebRun {
  std::unique_ptr<Game> game;
};

}  // namespace

// ---- Records ---------------------------------------------------------------------------------

std::string _safe_text(const HostValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    return *text;
  }
  if (const auto* flag = std::get_if<bool>(&value)) {
    return *flag ? "true" : "false";
  }
  if (const auto* number = std::get_if<double>(&value)) {
    return shortest_decimal(*number);
  }
  return {};
}

ModalRecord _capture_license() {
  return make_dialog(GUIDE_DIALOG, {});
}

ModalRecord _capture_game_complete(const std::vector<std::string>& summary_lines) {
  return make_dialog(GAME_COMPLETE_DIALOG, summary_lines);
}

ModalRecord _capture_level_complete(const std::vector<std::string>& summary_lines) {
  return make_dialog(LEVEL_COMPLETE_DIALOG, summary_lines);
}

// ---- Payload ---------------------------------------------------------------------------------

JsonValue style_json(const StyleValue& value) {
  return std::visit(
      [](const auto& plain) -> JsonValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(plain)>, std::vector<int>>) {
          return JsonArray(plain.begin(), plain.end());
        } else {
          return plain;
        }
      },
      value);
}

JsonObject content_block_json(const ContentBlock& block) {
  JsonObject object{
      {"x", block.x}, {"y", block.y}, {"w", block.w}, {"h", block.h}, {"text", block.text}};
  for (const StyleEntry& entry : block.style) {
    object.push_back({entry.key, style_json(entry.value)});
  }
  return object;
}

namespace {

// The engine draws its dialog in every frame of these states; the fallback covers a frame
// without a capture.
std::optional<ModalRecord> payload_dialog(GameState state, const OverlayCapture& capture) {
  if (capture.modal) {
    return capture.modal;
  }
  if (state == GameState::LICENSE) {
    return _capture_license();
  }
  if (state == GameState::GAME_COMPLETE) {
    return _capture_game_complete();
  }
  if (state == GameState::LEVEL_COMPLETE) {
    return _capture_level_complete();
  }
  return std::nullopt;
}

// The menu's continue button and today's line, only while they have something to say.
void add_menu_lines(JsonObject& payload, const ChoiceGame& game) {
  if (game.continuing.offered()) {
    payload.push_back({"continueLabel", fill_text(game.language_manager.get_text("continue_button"),
                                                  {std::to_string(*game.continuing.level())})});
    payload.push_back({"newGameLabel", game.language_manager.get_text("new_game_button")});
  }
  if (const std::string today = game.records.today_line(); !today.empty()) {
    payload.push_back({"todayLine", today});
  }
}

}  // namespace

JsonObject _build_payload(const ChoiceGame& game, const OverlayCapture& capture) {
  const GameState state = game.state;
  const bool active = is_active(state);
  const std::optional<ModalRecord> dialog = payload_dialog(state, capture);
  const bool has_dialog = dialog.has_value();
  const ModalRecord modal = dialog.value_or(ModalRecord{});
  const HudRecord hud = capture.hud.value_or(HudRecord{});

  JsonArray blocks;
  if (active) {
    try {
      for (const ContentBlock& block : game._build_web_content_blocks()) {
        blocks.emplace_back(content_block_json(block));
      }
    } catch (const std::exception&) {
      blocks.clear();
    }
  }

  JsonObject payload{
      {"menuVisible", state == GameState::MENU},
      {"hudVisible", active},
      {"modalVisible", has_dialog},
      {"blockPointer", state == GameState::MENU || state == GameState::CHOOSE_PLAYER || has_dialog},
      {"leftLines", json_texts(hud.left_lines)},
      {"rightLines", json_texts(hud.right_lines)},
      {"centerLine", hud.center_line},
      {"contentBlocks", std::move(blocks)},
      {"toastText", active ? capture.toast : std::string()},
      {"modalKicker", modal.modalKicker},
      {"modalTitle", modal.modalTitle},
      {"modalBody", modal.modalBody},
      {"modalLines", json_texts(modal.modalLines)},
      {"primaryAction", modal.primaryAction},
      {"primaryLabel", modal.primaryLabel},
      {"secondaryAction", modal.secondaryAction},
      {"secondaryLabel", modal.secondaryLabel},
  };
  if (state == GameState::MENU) {
    add_menu_lines(payload, game);
  }
  add_players_payload(game, payload);
  return payload;
}

// ---- Beside the payload ----------------------------------------------------------------------

ScreenDescription _describe_screen(const ChoiceGame& game,
                                   const std::vector<ContentBlock>& blocks) {
  ScreenDescription description;
  if (!is_active(game.state)) {
    return description;
  }
  if (game.level_study_active()) {
    // A study screen's title, when it has one, is its first block.
    const StudyScreen& study = game.study_screens[static_cast<std::size_t>(game.study_index)];
    description.heading = study.title.empty() || blocks.empty() ? -1 : 0;
    return description;
  }
  const auto block_at = [&blocks](const Rect& rect) {
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&rect](const ContentBlock& b) {
      return Rect{b.x, b.y, b.w, b.h} == rect;
    });
    return found == blocks.end() ? -1 : static_cast<int>(found - blocks.begin());
  };
  description.heading = block_at(game.prompt_rect);
  if (game.study_phase || game.option_rects.empty()) {
    return description;  // the study panel stands where the options will be
  }
  for (const Rect& rect : game.option_rects) {
    if (const int index = block_at(rect); index >= 0) {
      description.options.push_back(index);
    }
  }
  const int last = static_cast<int>(game.option_rects.size()) - 1;
  description.focused = block_at(
      game.option_rects[static_cast<std::size_t>(std::clamp(game.keyboard_focus_index, 0, last))]);
  return description;
}

JsonObject screen_description_json(const ScreenDescription& description) {
  return {{"heading", description.heading},
          {"options", JsonArray(description.options.begin(), description.options.end())},
          {"focused", description.focused}};
}

JsonArray guide_lines_json(const ChoiceGame& game) {
  return json_texts(split_guide_lines(game.language_manager.get_guide_text()));
}

JsonObject settings_json(const ChoiceGame& game) {
  const LanguageManager& lang = game.language_manager;
  const SettingsView view = game.settings_panel.view();
  JsonArray toggles;
  for (std::size_t i = 0; i < view.toggles.size(); ++i) {
    const SettingsToggleView& toggle = view.toggles[i];
    toggles.emplace_back(JsonObject{{"action", "setting_" + std::to_string(i + 1)},
                                    {"name", setting_name(lang, static_cast<Setting>(i))},
                                    {"on", toggle.on},
                                    {"state", toggle.state},
                                    {"note", toggle.note}});
  }
  return {{"title", view.title},
          {"highContrast", game.settings_panel.is_on(Setting::high_contrast)},
          {"toggles", std::move(toggles)},
          {"notice", game.settings_panel.unsaved() ? view.hint : std::string()},
          {"close", lang.get_text("to_menu")}};
}

// ---- Bridge ----------------------------------------------------------------------------------

WebHost* BrowserOverlayBridge::_bridge() const {
  if constexpr (!IS_WEB_PLATFORM) {
    return nullptr;
  } else {
    WebHost* host = web_host();
    if (!host) {
      return nullptr;
    }
    try {
      return host->has_ui_bridge() ? host : nullptr;
    } catch (const std::exception&) {
      return nullptr;
    }
  }
}

void BrowserOverlayBridge::focus() {
  WebHost* host = _bridge();
  if (!host) {
    return;
  }
  try {
    host->focus_canvas();
  } catch (const std::exception&) {
    // The canvas keeps whatever focus it had.
  }
}

std::optional<std::string> BrowserOverlayBridge::consume_action() {
  WebHost* host = _bridge();
  if (!host) {
    return std::nullopt;
  }
  HostValue result;
  try {
    result = host->consume_action();
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (counts_as_no_action(result)) {
    return std::nullopt;
  }
  return _safe_text(result);
}

bool BrowserOverlayBridge::sync(const JsonObject& payload) {
  WebHost* host = _bridge();
  if (!host) {
    return false;
  }
  std::string text = write_json(payload);
  if (_cache == text) {
    return true;
  }
  _cache = std::move(text);
  try {
    host->set_state(*_cache);
  } catch (const std::exception&) {
    // Remembered all the same: the same payload is not handed over again.
  }
  return true;
}

// ---- Adapter ---------------------------------------------------------------------------------

CapturingRenderer::CapturingRenderer(UIRenderer&& renderer, OverlayCapture& capture)
    : UIRenderer(std::move(renderer)), capture_(&capture) {}

void CapturingRenderer::draw_menu() {}

void CapturingRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                                     const std::string& center_line,
                                     const std::vector<std::string>& right_lines) {
  capture_->hud = HudRecord{left_lines, center_line, right_lines};
}

void CapturingRenderer::draw_feedback(const std::string& text, Color /*color*/) {
  capture_->toast = text;
}

void CapturingRenderer::draw_level_complete(const std::vector<std::string>& summary_lines,
                                            bool /*is_last_level*/) {
  capture_->modal = _capture_level_complete(summary_lines);
}

void CapturingRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
  capture_->modal = _capture_game_complete(summary_lines);
}

void CapturingRenderer::draw_license(int /*scroll_offset*/) {
  capture_->modal = _capture_license();
}

WebDomOverlay::WebDomOverlay(ChoiceGame& target, std::string_view bundle_key)
    : game(target), bundle(bundle_key) {}

void WebDomOverlay::wrapped_update() {
  _fit_play_area(game);
  const std::optional<std::string> action = bridge.consume_action();
  took_action_ = action.has_value();
  if (action && players_action(game, players_dialog, *action)) {
    if (players_screen_action(*action)) {
      game.press_guard.note_screen_change(game.clock.now());
      bridge.focus();
    }
  } else {
    _handle_action(game, action, bridge);
  }
  if (game.page_dialog == GameState::PLAYERS) {
    game.page_dialog_lines = players_heard(game, players_dialog);
  }
  game.engine_update();
}

void WebDomOverlay::wrapped_draw() {
  // The drawing fills a fresh capture and the content blocks on every frame, still or not; only
  // the canvas is left alone when nothing on it changed.
  overlay_capture = OverlayCapture{};
  game.engine_draw();
  page_current_ = bridge.sync(_build_payload(game, overlay_capture));

  WebHost* host = web_host();
  if (!host) {
    return;
  }
  const SettingsPanel& panel = game.settings_panel;
  const auto settings = std::tuple{panel.choices, panel.unsaved(), panel.voice_note()};
  if (_published_settings != settings) {
    _published_settings = settings;
    try {
      host->publish_settings(write_json(settings_json(game)));
    } catch (const std::exception&) {
      // Remembered all the same: the page keeps the settings it last took.
    }
  }
  if (std::string players = write_json(players_json(game, players_dialog));
      _published_players != players) {
    _published_players = std::move(players);
    try {
      host->publish_players(*_published_players);
    } catch (const std::exception&) {
      // Remembered all the same: the page keeps the players it last took.
    }
  }
  std::string text =
      write_json(screen_description_json(_describe_screen(game, game._build_web_content_blocks())));
  if (_described == text) {
    return;
  }
  _described = std::move(text);
  try {
    host->describe_screen(*_described);
  } catch (const std::exception&) {
    // Remembered all the same, as a payload is: the page keeps its last description.
  }
}

void _fit_play_area(ChoiceGame& game) {
  WebHost* host = web_host();
  if (!host) {
    return;
  }
  std::optional<std::pair<double, double>> viewport;
  try {
    viewport = host->viewport_size();
  } catch (const std::exception&) {
    return;
  }
  if (viewport) {
    const auto [width, height] = web_play_area(viewport->first, viewport->second);
    game.set_play_area(width, height);
  }
}

ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view bundle) {
  if constexpr (!IS_WEB_PLATFORM) {
    return game;
  } else {
    auto overlay = std::make_unique<WebDomOverlay>(game, bundle);
    game.ui_renderer =
        std::make_unique<CapturingRenderer>(std::move(*game.ui_renderer), overlay->overlay_capture);
    game.overlay = std::move(overlay);
    if (WebHost* host = web_host()) {
      try {
        host->publish_guide(write_json(guide_lines_json(game)));
      } catch (const std::exception&) {
        // The guide dialog then shows its title and how to leave it.
      }
      try {
        host->publish_font(default_font_data());
      } catch (const std::exception&) {
        // The page's text then stays in the browser's own sans-serif.
      }
    }
    return game;
  }
}

namespace {

enum class ActionEffect { START, CONTINUE, NEXT, MENU, GUIDE };

struct ActionRule {
  std::string_view word;
  std::array<std::string_view, 3> states;  // state values; empty entries match none
  ActionEffect effect;
};

// The host page also knows "restart", accepted only in a "game_over" state that this engine
// does not have, so it is ignored like any other unknown word.
constexpr std::array<ActionRule, 5> ACTION_RULES{{
    {"start", {"menu"}, ActionEffect::START},
    {"continue", {"menu"}, ActionEffect::CONTINUE},
    {"next", {"level_complete"}, ActionEffect::NEXT},
    {"menu", {"level_complete", "game_complete", "license"}, ActionEffect::MENU},
    {"guide", {"menu"}, ActionEffect::GUIDE},
}};

// The page's settings and records dialogs over the menu: the switches, their opening and closing
// (read-aloud reads a dialog while it is open: the records by the file the dialog shows), and A
// inside them, which a dialog keeps from the game. The menu stays the screen and the focus stays
// in the dialog. False for every other word.
bool page_dialog_action(ChoiceGame& game, std::string_view action) {
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    if (action == "setting_" + std::to_string(i + 1)) {
      if (game.state == GameState::MENU) {
        game.settings_panel.toggle(static_cast<Setting>(i), *game.ui_renderer);
      }
      return true;
    }
  }
  const bool menu = game.state == GameState::MENU;
  if (action == "settings_open") {
    game.page_dialog = menu ? std::optional(GameState::SETTINGS) : std::nullopt;
  } else if (action == "records_open") {
    game.records.open();
    game.page_dialog = menu ? std::optional(GameState::RECORDS) : std::nullopt;
  } else if (action == "settings_close" || action == "records_close") {
    // The settings' close arrives after the players dialog opened from them has taken over.
    const GameState closed = action == "settings_close" ? GameState::SETTINGS : GameState::RECORDS;
    if (game.page_dialog == closed) {
      game.page_dialog.reset();
    }
  } else if (action == "say_again") {
    game._handle_key(SDLK_a);
  } else {
    return false;
  }
  return true;
}

bool accepts(const ActionRule& rule, std::string_view action, GameState state) {
  const std::string_view value = state_value(state);
  return rule.word == action &&
         std::find(rule.states.begin(), rule.states.end(), value) != rule.states.end();
}

}  // namespace

void _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge) {
  if (!action) {
    return;
  }
  if (page_dialog_action(game, *action)) {
    return;
  }
  const auto rule =
      std::find_if(ACTION_RULES.begin(), ACTION_RULES.end(),
                   [&](const ActionRule& r) { return accepts(r, *action, game.state); });
  if (rule == ACTION_RULES.end() ||
      (rule->effect == ActionEffect::CONTINUE && !game.continuing.offered())) {
    return;
  }
  switch (rule->effect) {
    case ActionEffect::START:
      _reset_start_fields(game);
      game.start_level(0);
      break;
    case ActionEffect::CONTINUE:
      _reset_start_fields(game);
      game._continue_game();
      break;
    case ActionEffect::NEXT:
      _advance_level(game);
      break;
    case ActionEffect::MENU:
      _go_menu(game);
      break;
    case ActionEffect::GUIDE:
      game.license_scroll_offset = 0;
      game.state = GameState::LICENSE;
      break;
  }
  game.press_guard.note_screen_change(game.clock.now());
  bridge.focus();
}

void _reset_start_fields(ChoiceGame& game) {
  game.total_score = 0;
  game.total_trials = 0;
  game.license_scroll_offset = 0;
  game.summary_lines.clear();
  game.feedback_text.clear();
  game.feedback_timer = 0;
}

void _go_menu(ChoiceGame& game) {
  if (game.state != GameState::MENU && game.state != GameState::GAME_COMPLETE) {
    try {
      game._finish_session("stopped");
    } catch (const std::exception&) {
      // The menu comes all the same; a row the file refused waits in the logger.
    }
  }
  game.license_scroll_offset = 0;
  game.feedback_text.clear();
  game.feedback_timer = 0;
  game.summary_lines.clear();
  game.state = GameState::MENU;
}

void _advance_level(ChoiceGame& game) {
  game.level_manager->next_level();
  game.start_level(game.level_manager->current_level);
}

// ---- Browser entry ---------------------------------------------------------------------------

void run_web() {
  print_banner();
  const auto run = std::make_shared<WebRun>();
  const auto clean_up = [run](std::exception_ptr failure) {
    if (run->game) {
      run->game->_finish_session("stopped");
      run->game->session_logger.write_unwritten();
      run->game->answer_log.write_unwritten();
    }
    run->game.reset();  // fonts and surfaces go before the libraries that made them
    shutdown_sdl();
    if (failure) {
      std::rethrow_exception(failure);
    }
  };
  try {
    run->game = std::make_unique<Game>();
    apply_web_dom_overlay(*run->game, "quarlo_65");
  } catch (...) {
    clean_up(std::current_exception());
  }
  web_run_frames(
      [run] {
        Game& game = *run->game;
        const bool running = game.handle_events();
        game.update();
        game.draw();
        game.clock.tick(FPS);
        if (!running) {
          return NextFrame::NONE;
        }
        return game.waits_for_input() ? NextFrame::ON_INPUT : NextFrame::DUE;
      },
      clean_up);
}

}  // namespace ramondi
