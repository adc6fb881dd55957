// The frame's drawing: the state's screen, the study screen, the question screen with its fitted
// prompt and the focus ring, and the content blocks that carry the texts in the browser build.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/choice_engine.h"
#include "presentation/draw.h"
#include "presentation/keyboard_nav.h"
#include "presentation/records_view.h"
#include "presentation/senior_helpers.h"

namespace ramondi {

namespace {

std::vector<StyleEntry> text_style(int font_size, int weight, Color color, std::int64_t padding_x,
                                   std::int64_t padding_y, double line_height) {
  return {{"fontSize", std::int64_t{font_size}},
          {"fontWeight", std::int64_t{weight}},
          {"color", color_style(color)},
          {"paddingX", padding_x},
          {"paddingY", padding_y},
          {"lineHeight", line_height}};
}

}  // namespace

StudyLineMetrics study_line_metrics(const ScreenMetrics& metrics, int room, int line_count) {
  const StudyLayout& layout = STUDY_LAYOUT;
  const int text_line = static_cast<int>(metrics.FONT_SIZE_MEDIUM * layout.title_height);
  StudyLineMetrics result{text_line + layout.step_extra, metrics.FONT_SIZE_MEDIUM};
  if (line_count > 0 && result.step * line_count > room) {
    const int share = room >= 0 ? room / line_count : -((-room + line_count - 1) / line_count);
    result.step = std::max(static_cast<int>(metrics.FONT_SIZE_SMALL * layout.min_step), share);
    result.size =
        std::max(metrics.FONT_SIZE_SMALL, static_cast<int>(result.step / layout.step_per_size));
  }
  return result;
}

StyleValue color_style(Color color) {
  return std::vector<int>{color.r, color.g, color.b};
}

std::optional<std::string_view> ChoiceGame::_record_notice() const {
  const bool menu_or_summary = state == GameState::MENU || state == GameState::LEVEL_COMPLETE ||
                               state == GameState::GAME_COMPLETE;
  if (!menu_or_summary) {
    return std::nullopt;
  }
  if (!session_logger.unwritten_rows.empty() || !answer_log.unwritten_rows.empty()) {
    return "record_unsaved";
  }
  if (session_logger.foreign_file || answer_log.foreign_file) {
    return "record_elsewhere";
  }
  if (session_logger.refused_file || answer_log.refused_file) {
    return "record_moved";
  }
  return std::nullopt;
}

void ChoiceGame::engine_draw() {
  _refresh_screen();
  if (!screen) {
    frame_surfaces.frame_without_surface(window.get());
    return;
  }
  frame_surfaces.frame_with_surface();
  // A still screen costs no drawing and no presenting: at 60 frames a second a full redraw
  // would keep a good part of a core busy for a picture that did not change (in the browser,
  // the upload of the whole canvas). The digest is taken from the drawing itself, run once
  // without touching the screen, so whatever a screen comes to show is part of it. That pass
  // also leaves the frame's texts for the host page (content blocks, captured dialogs) current,
  // as they are not the canvas's.
  std::uint64_t digest;
  {
    const FrameDigest recording(screen);
    _draw_frame();
    digest = recording.value();
  }
  if (frame_surfaces.shows(digest, redraw_needed)) {
    return;
  }
  redraw_needed = false;
  _draw_frame();
  _present_frame();
}

void ChoiceGame::_draw_frame() {
  _reset_web_content_blocks();
  fill_surface(screen, settings_panel.palette().BACKGROUND);
  switch (state) {
    case GameState::MENU:
      menu_buttons.set_lines(*ui_renderer, records.today_line());
      ui_renderer->draw_menu();
      break;
    case GameState::PLAYING:
    case GameState::FEEDBACK:
      _draw_gameplay();
      if (feedback_timer > 0 || (state == GameState::FEEDBACK && feedback_pace.waits_for_press())) {
        ui_renderer->draw_feedback(feedback_text, feedback_color);
      }
      break;
    case GameState::LEVEL_COMPLETE:
      ui_renderer->draw_level_complete(summary_lines, false);
      break;
    case GameState::GAME_COMPLETE:
      ui_renderer->draw_game_complete({language_manager.get_text("total_score") + " " +
                                       std::to_string(total_score) + " / " +
                                       std::to_string(total_trials)});
      break;
    case GameState::LICENSE:
      ui_renderer->draw_license(license_scroll_offset);
      break;
    case GameState::RECORDS:
      records.draw(*ui_renderer, settings_panel.palette());
      break;
    case GameState::SETTINGS:
      settings_panel.draw(*ui_renderer);
      break;
    // The browser's players' screens are the page's: none of them goes into its download.
    case GameState::CHOOSE_PLAYER:
    case GameState::PLAYERS:
    case GameState::PLAYER_NAME:
      if constexpr (!IS_WEB_PLATFORM) {
        player_screens.draw(*ui_renderer, state);
      }
      break;
  }
  if (const std::optional<std::string_view> notice = _record_notice(); !IS_WEB_PLATFORM && notice) {
    ui_renderer->draw_notice(language_manager.get_text(*notice));
  }
}

void ChoiceGame::_present_frame() {
  if (screen != window_surface) {
    present_frame(screen, window_surface, frame_placement, settings_panel.palette().BACKGROUND);
  }
  SDL_UpdateWindowSurface(window.get());
}

void ChoiceGame::_draw_gameplay() {
  if (level_study_active()) {
    _draw_study_screen();
    return;
  }
  const Trial& trial = level_manager->get_current_trial();
  const LevelInfo info = level_manager->get_level_info();
  const LanguageManager& lang = language_manager;
  ui_renderer->draw_top_bar(
      {lang.get_text("level") + " " + std::to_string(info.level),
       lang.get_text("question") + " " + std::to_string(info.question) + " / " +
           std::to_string(info.total_questions)},
      lang.get_text(study_phase ? "study_now"
                    : state == GameState::FEEDBACK && feedback_pace.waits_for_press()
                        ? "feedback_press_on"
                        : "pick_answer"),
      {lang.get_text("score") + " " + std::to_string(info.score)});

  draw_panel(screen, board_rect, settings_panel.palette().WHITE,
             settings_panel.palette().PANEL_BORDER, QUESTION_LAYOUT.board_radius,
             QUESTION_LAYOUT.board_border);
  if (!trial.images.empty()) {
    _draw_image_row(board_rect, trial.images);
  } else if (!trial.image.empty()) {
    SDL_Surface* picture = load_icon(
        trial.image,
        std::min(PICTURE_LAYOUT.board_max, board_rect.height - PICTURE_LAYOUT.board_margin));
    if (picture) {
      const Rect at =
          Rect::centered_at(board_rect.centerx(), board_rect.centery(), picture->w, picture->h);
      blit_at(screen, picture, at.x, at.y);
    } else if constexpr (!IS_WEB_PLATFORM) {
      draw_wrapped_text(screen, trial.prompt, ui_renderer->font_medium,
                        settings_panel.palette().BLACK, prompt_rect);
    }
  } else {
    _draw_fitted_text(prompt_rect, trial.prompt);
  }

  if (study_phase) {
    _draw_study_panel(trial);
    return;
  }
  if (!trial.option_images.empty()) {
    _draw_picture_options(trial);
  } else {
    _draw_text_options(trial);
  }
  if (!option_rects.empty()) {
    const int focus =
        std::clamp(keyboard_focus_index, 0, static_cast<int>(option_rects.size()) - 1);
    if (state == GameState::FEEDBACK && right_answer_shown) {
      _draw_right_answer();
    }
    draw_rect_focus(screen, option_rects[focus], settings_panel.palette().ACCENT,
                    FOCUS_RING_LAYOUT.padding, ui_renderer->focus_ring_width);
  }
}

void ChoiceGame::_draw_right_answer() {
  const int index = *right_answer_shown;
  if (index < 0 || index >= static_cast<int>(option_rects.size())) {
    return;
  }
  const Rect option = option_rects[static_cast<std::size_t>(index)];
  const RightAnswerLayout& layout = RIGHT_ANSWER_LAYOUT;
  const Color color = settings_panel.palette().SUCCESS;
  draw_rounded_outline(screen, option, color, BUTTON_LAYOUT.radius, layout.width);
  const std::string word = language_manager.get_text("right_answer");
  const Font& font = ui_renderer->font_medium;
  const int width = font.text_width(word) + 2 * TEXT_LAYOUT.option_padding_x;
  const Rect label{option.right() - layout.label_inset - width, option.y, width, option.height};
  if constexpr (IS_WEB_PLATFORM) {
    _add_web_content_block(label, word,
                           text_style(metrics.FONT_SIZE_MEDIUM, TEXT_LAYOUT.weight, color,
                                      TEXT_LAYOUT.option_padding_x, TEXT_LAYOUT.option_padding_y,
                                      TEXT_LAYOUT.option_line_height));
  } else {
    const std::shared_ptr<SDL_Surface> line = font.render(word, color);
    const Rect place = Rect::centered_at(label.centerx(), label.centery(), line->w, line->h);
    blit_at(screen, line.get(), place.x, place.y);
  }
}

void ChoiceGame::_draw_text_options(const Trial& trial) {
  for (std::size_t i = 0; i < option_rects.size(); ++i) {
    const std::string& text = i < trial.options.size() ? trial.options[i] : std::string();
    draw_button(screen, option_rects[i], IS_WEB_PLATFORM ? std::string_view() : text,
                ui_renderer->font_medium, settings_panel.palette().WHITE,
                settings_panel.palette().PANEL_BORDER, settings_panel.palette().BLACK);
    if constexpr (IS_WEB_PLATFORM) {
      _add_web_content_block(
          option_rects[i], text,
          text_style(metrics.FONT_SIZE_MEDIUM, TEXT_LAYOUT.weight, settings_panel.palette().BLACK,
                     TEXT_LAYOUT.option_padding_x, TEXT_LAYOUT.option_padding_y,
                     TEXT_LAYOUT.option_line_height));
    }
  }
}

int ChoiceGame::_fitted_font_size(Rect rect, const std::string& text) {
  const PromptLayout& layout = PROMPT_LAYOUT;
  const int floor =
      std::max(layout.min_floor, static_cast<int>(metrics.FONT_SIZE_SMALL * layout.floor));
  for (int size = metrics.FONT_SIZE_MEDIUM; size > floor; size -= layout.size_step) {
    const Font& font = _sized_font(size);
    const int lines = static_cast<int>(wrap_text(text, font, rect.width).size());
    if (lines * (font.line_size() + WRAPPED_LINE_GAP) - WRAPPED_LINE_GAP <= rect.height) {
      return size;
    }
  }
  return floor;
}

void ChoiceGame::_draw_fitted_text(Rect rect, const std::string& text) {
  const int size = _fitted_font_size(rect, text);
  _draw_center_text(rect, text, _sized_font(size), size);
}

void ChoiceGame::_draw_center_text(Rect rect, const std::string& text, const Font& font,
                                   int font_size, int weight) {
  if constexpr (IS_WEB_PLATFORM) {
    _add_web_content_block(
        rect, text,
        text_style(font_size, weight, settings_panel.palette().BLACK, TEXT_LAYOUT.padding_x,
                   TEXT_LAYOUT.padding_y, TEXT_LAYOUT.line_height));
  } else {
    draw_wrapped_text(screen, text, font, settings_panel.palette().BLACK, rect);
  }
}

const Font& ChoiceGame::_sized_font(int size) {
  auto found = _font_cache.find(size);
  if (found == _font_cache.end()) {
    found = _font_cache.emplace(size, load_ui_font(size)).first;
  }
  return found->second;
}

void ChoiceGame::_draw_study_screen() {
  const StudyScreen& study = study_screens[static_cast<std::size_t>(study_index)];
  const LevelInfo info = level_manager->get_level_info();
  const LanguageManager& lang = language_manager;
  const StudyLayout& layout = STUDY_LAYOUT;
  const int text_line = static_cast<int>(metrics.FONT_SIZE_MEDIUM * layout.title_height);
  const int small_line = static_cast<int>(metrics.FONT_SIZE_SMALL * layout.hint_height);

  ui_renderer->draw_top_bar(
      {lang.get_text("level") + " " + std::to_string(info.level)}, lang.get_text("study_now"),
      {std::to_string(study_index + 1) + " / " + std::to_string(study_screens.size())});

  const Rect board{board_rect.x, board_rect.y, board_rect.width,
                   metrics.SCREEN_HEIGHT - board_rect.y - layout.bottom_room};
  draw_panel(screen, board, settings_panel.palette().WHITE, settings_panel.palette().PANEL_BORDER,
             QUESTION_LAYOUT.board_radius, QUESTION_LAYOUT.board_border);

  SDL_Surface* picture =
      study.image.empty() ? nullptr : load_icon(study.image, layout.picture_size);
  const int used = layout.kept_room + (study.title.empty() ? 0 : text_line) +
                   (picture ? picture->h + layout.picture_gap : 0);
  const int room = board.height - used;

  const StudyLineMetrics lines =
      study_line_metrics(metrics, room, static_cast<int>(study.lines.size()));
  const Font& line_font = _sized_font(lines.size);

  int y = board.y + layout.top_padding;
  if (!study.title.empty()) {
    const Rect title{board.x + layout.title_inset, y, board.width - 2 * layout.title_inset,
                     text_line};
    _draw_center_text(title, study.title, ui_renderer->font_medium, metrics.FONT_SIZE_MEDIUM);
    y = title.bottom() + layout.title_gap;
  }
  if (picture) {
    const Rect at = Rect::midtop_at(board.centerx(), y, picture->w, picture->h);
    blit_at(screen, picture, at.x, at.y);
    y = at.bottom() + layout.picture_gap;
  }
  for (const std::string& line : study.lines) {
    const Rect box{board.x + layout.line_inset, y, board.width - 2 * layout.line_inset, lines.step};
    _draw_center_text(box, line, line_font, lines.size);
    y += lines.step;
  }
  _draw_center_text({board.x, board.bottom() + layout.hint_gap, board.width, small_line},
                    lang.get_text(_study_hint_key()), ui_renderer->font_small,
                    metrics.FONT_SIZE_SMALL, TEXT_LAYOUT.hint_weight);
}

std::string_view ChoiceGame::_study_hint_key() {
  // A touch screen has no space bar to name.
  return on_touch_screen() ? "study_continue_touch" : "study_continue";
}

// ---- Content blocks --------------------------------------------------------------------------

void ChoiceGame::_reset_web_content_blocks() {
  _web_content_blocks.clear();
}

void ChoiceGame::_add_web_content_block(Rect rect, std::string_view text,
                                        std::vector<StyleEntry> style) {
  if (!IS_WEB_PLATFORM || text.empty()) {
    return;
  }
  for (StyleEntry& entry : style) {
    if (entry.key == "color" || entry.key == "bgColor" || entry.key == "borderColor") {
      entry.value = _css_color(entry.value);
    }
  }
  _web_content_blocks.push_back(
      {rect.x, rect.y, rect.width, rect.height, std::string(text), std::move(style)});
}

std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const {
  return _web_content_blocks;
}

StyleValue ChoiceGame::_css_color(const StyleValue& value) {
  const auto* rgb = std::get_if<std::vector<int>>(&value);
  if (!rgb || rgb->size() < 3) {
    return value;
  }
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", (*rgb)[0] & 0xff, (*rgb)[1] & 0xff,
                (*rgb)[2] & 0xff);
  return std::string(text);
}

}  // namespace ramondi
