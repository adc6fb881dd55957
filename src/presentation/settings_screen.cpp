#include "presentation/settings_screen.h"

#include <algorithm>
#include <array>
#include <memory>

#include "presentation/draw.h"
#include "presentation/keyboard_nav.h"
#include "presentation/layout.h"
#include "presentation/records_screen.h"

namespace ramondi {

namespace {

constexpr const SettingsLayout& L = SETTINGS_LAYOUT;

constexpr std::array<std::string_view, SETTING_COUNT> NAME_KEYS{
    "setting_high_contrast", "setting_sound", "setting_read_aloud", "setting_show_answer"};

void draw_toggle(const UIRenderer& ui, const SettingsToggleView& toggle, Rect box) {
  const Palette& colors = *ui.palette;
  SDL_Surface* screen = ui.screen;
  draw_fill_rounded_rect(screen, box, colors.WHITE, L.radius);
  draw_rounded_outline(screen, box, colors.PANEL_BORDER, L.radius, L.border);

  // The state in words on a box of its own: dark and filled while on, outlined while off.
  const Rect state{box.right() - L.state_inset - L.state_width, box.y + L.state_inset,
                   L.state_width, box.height - 2 * L.state_inset};
  const int state_radius = std::min(L.radius, state.height / 2);
  if (toggle.on) {
    draw_fill_rounded_rect(screen, state, colors.BLACK, state_radius);
  } else {
    draw_fill_rounded_rect(screen, state, colors.WHITE, state_radius);
    draw_rounded_outline(screen, state, colors.DARK_GRAY, state_radius, L.state_border);
  }
  draw_centered(screen, ui.font_medium, toggle.state, toggle.on ? colors.WHITE : colors.BLACK,
                state.centerx(), state.centery());

  const std::shared_ptr<SDL_Surface> name = ui.font_medium.render(toggle.name, colors.BLACK);
  const int note_height = toggle.note.empty() ? 0 : ui.font_small.text_height();
  const int top = box.centery() - (name->h + note_height) / 2;
  blit_at(screen, name.get(), box.x + L.text_x, top);
  if (!toggle.note.empty()) {
    blit_at(screen, ui.font_small.render(toggle.note, colors.DARK_GRAY).get(), box.x + L.text_x,
            top + name->h);
  }
}

}  // namespace

SettingsView make_settings_view(const PlayerSettings& settings, const LanguageManager& lang,
                                const std::string& voice_note, bool unsaved) {
  SettingsView view{lang.get_text("settings_title"),
                    {},
                    lang.get_text("settings_players"),
                    lang.get_text("settings_back"),
                    lang.get_text(unsaved ? "settings_unsaved" : "settings_hint")};
  for (std::size_t i = 0; i < SETTING_COUNT; ++i) {
    const auto setting = static_cast<Setting>(i);
    const bool on = settings.is_on(setting);
    view.toggles.push_back({std::to_string(i + 1) + "  " + setting_name(lang, setting),
                            lang.get_text(on ? "setting_on" : "setting_off"), on,
                            setting == Setting::read_aloud ? voice_note : std::string()});
  }
  return view;
}

std::string setting_name(const LanguageManager& lang, Setting setting) {
  return lang.get_text(NAME_KEYS[static_cast<std::size_t>(setting)]);
}

std::vector<Rect> settings_toggle_rects(const ScreenMetrics& metrics) {
  const int width = std::min(L.width, metrics.SCREEN_WIDTH - L.side_room);
  const int count = static_cast<int>(SETTING_COUNT);
  // The players screen's item stands under the toggles, as high as they are.
  const int rows = count + 1;
  const int room = metrics.SCREEN_HEIGHT - L.top - L.bottom_room - L.gap * (rows - 1);
  const int height = std::min(L.max_height, room / rows);
  std::vector<Rect> rects;
  for (int i = 0; i < count; ++i) {
    rects.push_back(
        {(metrics.SCREEN_WIDTH - width) / 2, L.top + i * (height + L.gap), width, height});
  }
  return rects;
}

Rect settings_players_rect(const ScreenMetrics& metrics) {
  const std::vector<Rect> toggles = settings_toggle_rects(metrics);
  const Rect last = toggles.back();
  return {last.x, last.bottom() + L.gap, last.width, last.height};
}

Rect settings_back_rect(const ScreenMetrics& metrics, const Font& font, const std::string& text) {
  return Rect::centered_at(metrics.SCREEN_WIDTH / 2, metrics.SCREEN_HEIGHT - L.back_dy,
                           font.text_width(text) + 2 * L.pad_x, font.text_height() + 2 * L.pad_y);
}

void draw_settings(const UIRenderer& ui, const SettingsView& view, int focus_index) {
  const Palette& colors = *ui.palette;
  const int cx = ui.metrics.SCREEN_WIDTH / 2;
  draw_centered(ui.screen, ui.font_large, view.title, colors.BLACK, cx, L.title_y);
  const std::vector<Rect> rects = settings_toggle_rects(ui.metrics);
  for (std::size_t i = 0; i < view.toggles.size() && i < rects.size(); ++i) {
    draw_toggle(ui, view.toggles[i], rects[i]);
  }
  const Rect players = settings_players_rect(ui.metrics);
  if (!view.players.empty()) {
    draw_fill_rounded_rect(ui.screen, players, colors.WHITE, L.radius);
    draw_rounded_outline(ui.screen, players, colors.PANEL_BORDER, L.radius, L.border);
    const std::shared_ptr<SDL_Surface> name = ui.font_medium.render(view.players, colors.BLACK);
    blit_at(ui.screen, name.get(), players.x + L.text_x, players.centery() - name->h / 2);
  }
  if (focus_index >= 0 && focus_index <= static_cast<int>(rects.size())) {
    const Rect focused = focus_index == static_cast<int>(rects.size())
                             ? players
                             : rects[static_cast<std::size_t>(focus_index)];
    draw_rect_focus(ui.screen, focused, colors.ACCENT, FOCUS_RING_LAYOUT.padding,
                    ui.focus_ring_width);
  }
  draw_menu_button(ui.screen, settings_back_rect(ui.metrics, ui.font_small, view.back),
                   ui.font_small, view.back, colors);
  draw_centered(ui.screen, ui.font_small, view.hint, colors.DARK_GRAY, cx,
                ui.metrics.SCREEN_HEIGHT - L.hint_dy);
}

}  // namespace ramondi
