#include "engine/settings_panel.h"

#include <exception>
#include <vector>

#include "presentation/keyboard_nav.h"
#include "presentation/records_view.h"

namespace ramondi {

SettingsPanel::SettingsPanel(const LanguageManager& lang, const ScreenMetrics& metrics,
                             SessionLogger& logger, Speech& speech, GameState& state,
                             bool players_item)
    : lang_(lang),
      metrics_(metrics),
      logger_(logger),
      speech_(speech),
      state_(state),
      players_item_(players_item) {}

void SettingsPanel::read(UIRenderer& ui) {
  choices = read_player_settings(logger_);
  unsaved_ = false;
  apply(ui);
}

void SettingsPanel::open() {
  focus_index = 0;
  state_ = GameState::SETTINGS;
}

void SettingsPanel::toggle(Setting setting, UIRenderer& ui) {
  focus_index = static_cast<int>(setting);
  choices.flip(setting);
  try {
    write_player_settings(logger_, choices);
    unsaved_ = false;
  } catch (const std::exception&) {
    // The choice holds for this run; the screen says that it was not kept.
    unsaved_ = true;
  }
  if (setting == Setting::read_aloud && !is_on(Setting::read_aloud)) {
    speech_.stop();
  }
  apply(ui);
}

void SettingsPanel::apply(UIRenderer& ui) const {
  ui.palette = &palette();
  ui.focus_ring_width = is_on(Setting::high_contrast) ? FOCUS_RING_LAYOUT.high_contrast_width
                                                      : FOCUS_RING_LAYOUT.width;
}

bool SettingsPanel::key(SDL_Keycode key, UIRenderer& ui) {
  if (state_ != GameState::SETTINGS) {
    return false;
  }
  if (key >= SDLK_1 && key < SDLK_1 + static_cast<int>(SETTING_COUNT)) {
    toggle(static_cast<Setting>(key - SDLK_1), ui);
    return true;
  }
  if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN) {
    std::vector<Rect> items = settings_toggle_rects(metrics_);
    if (players_item_) {
      items.push_back(settings_players_rect(metrics_));
    }
    focus_index = move_rect_focus(items, focus_index, key);
    return true;
  }
  return false;
}

bool SettingsPanel::press(std::optional<PointerPos> pointer, UIRenderer& ui) {
  const bool players =
      players_item_ && (pointer ? settings_players_rect(metrics_).contains(pointer->x, pointer->y)
                                : focus_index == static_cast<int>(SETTING_COUNT));
  if (players) {
    focus_index = static_cast<int>(SETTING_COUNT);
    return true;
  }
  if (!pointer) {
    toggle(static_cast<Setting>(focus_index), ui);
    return false;
  }
  if (back_button(ui).contains(pointer->x, pointer->y)) {
    state_ = GameState::MENU;
    return false;
  }
  const std::vector<Rect> toggles = settings_toggle_rects(metrics_);
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (toggles[i].contains(pointer->x, pointer->y)) {
      toggle(static_cast<Setting>(i), ui);
      return false;
    }
  }
  return false;
}

bool SettingsPanel::no_korean_voice() const {
  const KoreanVoice voice = speech_.korean_voice();
  return is_on(Setting::read_aloud) &&
         (voice == KoreanVoice::missing || voice == KoreanVoice::no_service);
}

std::string SettingsPanel::voice_note() const {
  if (!no_korean_voice()) {
    return {};
  }
  // A service that is a program of its own is named, so that it can be installed; one that
  // comes with the system has only no voice to offer.
  const std::string_view program = speech_service_program();
  if (speech_.korean_voice() == KoreanVoice::no_service && !program.empty()) {
    return fill_text(lang_.get_text("settings_no_speech_service"), {std::string(program)});
  }
  return lang_.get_text("settings_no_voice");
}

SettingsView SettingsPanel::view() const {
  return make_settings_view(choices, lang_, voice_note(), unsaved_);
}

Rect SettingsPanel::back_button(const UIRenderer& ui) const {
  return settings_back_rect(metrics_, ui.font_small, lang_.get_text("settings_back"));
}

void SettingsPanel::draw(const UIRenderer& ui) const {
  SettingsView settings_view = view();
  if (!players_item_) {
    settings_view.players.clear();
  }
  draw_settings(ui, settings_view, focus_index);
}

}  // namespace ramondi
