// The settings screen of the desktop build: four large toggles with their states in words, the
// way back, and the menu's button that opens it.
#pragma once

#include <string>
#include <vector>

#include "content/language.h"
#include "player_data/player_settings.h"
#include "presentation/ui.h"

namespace ramondi {

struct SettingsToggleView {
  std::string name;   // with its key's number: "1  고대비 화면"
  std::string state;  // 켜짐 or 꺼짐
  bool on = false;
  std::string note;  // under the name, such as a missing Korean voice; empty: none
};

struct SettingsView {
  std::string title;
  std::vector<SettingsToggleView> toggles;  // in the settings' order
  std::string players;  // the item opening the players screen; empty: none (the browser's)
  std::string back;     // the way back's button
  std::string hint;     // the keys, or why the choices were not kept
};

// The settings screen's texts: `voice_note` stands under 읽어 주기 (a missing voice or speech
// service; empty: none), `unsaved` replaces the keys' hint by the line that the choices hold for
// this run only.
SettingsView make_settings_view(const PlayerSettings& settings, const LanguageManager& lang,
                                const std::string& voice_note, bool unsaved);
// The browser's name of a toggle: its text without the key's number.
std::string setting_name(const LanguageManager& lang, Setting setting);

// The toggles' rectangles, one under the other, in the settings' order.
std::vector<Rect> settings_toggle_rects(const ScreenMetrics& metrics);
// The item under them that opens the players screen.
Rect settings_players_rect(const ScreenMetrics& metrics);
// The way back's button, sized to its text in `font`.
Rect settings_back_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text);
// The screen, the focus ring around the toggle at `focus_index`.
void draw_settings(const UIRenderer& ui, const SettingsView& view, int focus_index);

}  // namespace ramondi
