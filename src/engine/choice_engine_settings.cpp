// The settings screen, the choices it keeps in the settings file, and read-aloud, which says
// what each screen shows.
#include <exception>
#include <string>
#include <vector>

#include "engine/choice_engine.h"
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
  return player_settings.is_on(Setting::read_aloud) &&
         speech->korean_voice() == KoreanVoice::missing;
}

void ChoiceGame::_draw_settings(bool with_players) {
  SettingsView view =
      make_settings_view(player_settings, language_manager, _no_korean_voice(), settings_unsaved);
  if (!with_players) {
    view.players.clear();
  }
  draw_settings(*ui_renderer, view, settings_focus_index);
}

void ChoiceGame::_read_aloud() {
  if (!player_settings.is_on(Setting::read_aloud)) {
    spoken_for_.reset();
    return;
  }
  const bool settings_shown = state == GameState::SETTINGS;
  int choices = 0;
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    choices |= player_settings.on[i] ? 1 << i : 0;
  }
  const auto now =
      std::tuple{_screen_identity(), settings_shown ? settings_focus_index : keyboard_focus_index,
                 settings_shown ? choices : 0};
  if (spoken_for_ == now) {
    return;
  }
  const bool same_screen = spoken_for_ && std::get<0>(*spoken_for_) == _screen_identity();
  spoken_for_ = now;
  speech->stop();

  const LanguageManager& lang = language_manager;
  const SettingsView view =
      make_settings_view(player_settings, lang, _no_korean_voice(), settings_unsaved);
  const auto toggle_text = [&](int index) {
    const SettingsToggleView& toggle = view.toggles[static_cast<std::size_t>(index)];
    return setting_name(lang, static_cast<Setting>(index)) + ", " + toggle.state;
  };
  const bool answering = state == GameState::PLAYING && !study_phase && !level_study_active();
  const Trial* trial = level_manager->current_trial ? &*level_manager->current_trial : nullptr;
  const auto option_text = [&](int index) {
    return trial && index >= 0 && index < static_cast<int>(trial->options.size())
               ? trial->options[static_cast<std::size_t>(index)]
               : std::string();
  };
  if (same_screen) {
    // Only the ring moved, or a toggle changed: its option or toggle alone.
    if (settings_shown) {
      speech->speak(toggle_text(settings_focus_index));
    } else if (answering) {
      speech->speak(option_text(keyboard_focus_index));
    }
    return;
  }

  std::vector<std::string> texts;
  switch (state) {
    case GameState::MENU:
      texts = {lang.get_title(), lang.get_text("press_space")};
      break;
    case GameState::PLAYING:
      if (level_study_active()) {
        const StudyScreen& study = study_screens[static_cast<std::size_t>(study_index)];
        texts.push_back(study.title);
        texts.insert(texts.end(), study.lines.begin(), study.lines.end());
      } else if (trial) {
        texts.push_back(trial->prompt);
        if (study_phase) {
          texts.push_back(trial->study_text);
        } else {
          texts.insert(texts.end(), trial->options.begin(), trial->options.end());
        }
      }
      break;
    case GameState::FEEDBACK:
      texts.push_back(feedback_text);
      if (right_answer_shown) {
        texts.push_back(lang.get_text("right_answer") + ", " + option_text(*right_answer_shown));
      }
      break;
    case GameState::LEVEL_COMPLETE:
      texts.push_back(lang.get_text("complete"));
      texts.insert(texts.end(), summary_lines.begin(), summary_lines.end());
      texts.push_back(lang.get_text("next_level"));
      break;
    case GameState::GAME_COMPLETE:
      texts = {lang.get_text("all_complete"),
               lang.get_text("total_score") + " " + std::to_string(total_score) + " / " +
                   std::to_string(total_trials),
               lang.get_text("menu")};
      break;
    case GameState::LICENSE:
      texts = {lang.get_text("license_title")};
      break;
    case GameState::RECORDS:
      texts = {lang.get_text("records_title")};
      break;
    case GameState::PLAYERS:
      texts = {_players_view().title};
      break;
    case GameState::PLAYER_NAME:
      texts = {_name_view().title};
      break;
    case GameState::CHOOSE_PLAYER:
      texts = {_chooser_view().title};
      for (const std::string& name : _chooser_view().names) {
        texts.push_back(name);
      }
      break;
    case GameState::SETTINGS:
      texts.push_back(view.title);
      for (int i = 0; i < static_cast<int>(SETTING_COUNT); ++i) {
        texts.push_back(toggle_text(i));
      }
      break;
  }
  for (const std::string& text : texts) {
    if (!text.empty()) {
      speech->speak(text);
    }
  }
}

}  // namespace ramondi
