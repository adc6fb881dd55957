// The settings screen, the choices it keeps in the settings file, and the note that read-aloud
// has no voice here.
#include <exception>
#include <string>
#include <vector>

#include "engine/choice_engine.h"
#include "presentation/records_view.h"
#include "presentation/settings_screen.h"

namespace ramondi {

Rect ChoiceGame::_settings_back_button() const {
  return settings_back_rect(metrics, ui_renderer->font_small,
                            language_manager.get_text("settings_back"));
}

void ChoiceGame::_open_settings() {
  settings_focus_index = 0;
  state = GameState::SETTINGS;
}

void ChoiceGame::_toggle_setting(Setting setting) {
  settings_focus_index = static_cast<int>(setting);
  player_settings.flip(setting);
  try {
    write_player_settings(session_logger, player_settings);
    settings_unsaved = false;
  } catch (const std::exception&) {
    // The choice holds for this run; the screen says that it was not kept.
    settings_unsaved = true;
  }
  if (setting == Setting::read_aloud && !player_settings.is_on(Setting::read_aloud)) {
    speech->stop();
  }
  _apply_settings();
}

void ChoiceGame::_apply_settings() {
  const bool high_contrast = player_settings.is_on(Setting::high_contrast);
  ui_renderer->palette = &palette();
  ui_renderer->focus_ring_width =
      high_contrast ? FOCUS_RING_LAYOUT.high_contrast_width : FOCUS_RING_LAYOUT.width;
}

bool ChoiceGame::_no_korean_voice() const {
  const KoreanVoice voice = speech->korean_voice();
  return player_settings.is_on(Setting::read_aloud) &&
         (voice == KoreanVoice::missing || voice == KoreanVoice::no_service);
}

std::string ChoiceGame::_voice_note() const {
  if (!_no_korean_voice()) {
    return {};
  }
  // A service that is a program of its own is named, so that it can be installed; one that
  // comes with the system has only no voice to offer.
  const std::string_view program = speech_service_program();
  if (speech->korean_voice() == KoreanVoice::no_service && !program.empty()) {
    return fill_text(language_manager.get_text("settings_no_speech_service"),
                     {std::string(program)});
  }
  return language_manager.get_text("settings_no_voice");
}

SettingsView ChoiceGame::_settings_view() const {
  return make_settings_view(player_settings, language_manager, _voice_note(), settings_unsaved);
}

void ChoiceGame::_draw_settings(bool with_players) {
  SettingsView view = _settings_view();
  if (!with_players) {
    view.players.clear();
  }
  draw_settings(*ui_renderer, view, settings_focus_index);
}

}  // namespace ramondi
