// The optional parts of the content contract: pictures on the board, picture options, a study
// screen's picture and a trial's study panel, with icons cached for the whole run.
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/choice_engine.h"
#include "presentation/draw.h"
#include "presentation/layout.h"
#include "presentation/senior_helpers.h"

namespace ramondi {

namespace {

// Every load, failed ones included, by (file name, maximum size); never emptied.
std::map<std::pair<std::string, int>, SurfacePtr>& icon_cache() {
  static std::map<std::pair<std::string, int>, SurfacePtr> cache;
  return cache;
}

SurfacePtr load_fitted(const std::string& file_name, int max_size) {
  const std::string path = get_resource_path("assets/icons/" + file_name);
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded || loaded->w <= 0 || loaded->h <= 0 || max_size <= 0) {
    return nullptr;
  }
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) {
    return nullptr;
  }
  const double scale = std::min({static_cast<double>(max_size) / converted->w,
                                 static_cast<double>(max_size) / converted->h, 1.0});
  if (scale >= 1.0) {
    return converted;
  }
  const int width = std::max(1, static_cast<int>(converted->w * scale));
  const int height = std::max(1, static_cast<int>(converted->h * scale));
  try {
    return scale_surface_smooth(converted.get(), width, height);
  } catch (const std::runtime_error&) {
    return nullptr;  // no memory for the smaller copy: the picture counts as absent
  }
}

void blit_centered(SDL_Surface* screen, SDL_Surface* picture, int cx, int cy) {
  const Rect at = Rect::centered_at(cx, cy, picture->w, picture->h);
  blit_at(screen, picture, at.x, at.y);
}

}  // namespace

SDL_Surface* load_icon(const std::string& file_name, int max_size) {
  auto& cache = icon_cache();
  const auto key = std::make_pair(file_name, max_size);
  auto found = cache.find(key);
  if (found == cache.end()) {
    found = cache.emplace(key, load_fitted(file_name, max_size)).first;
    if (found->second) {
      mark_unchanging(found->second.get());
    }
  }
  return found->second.get();
}

void ChoiceGame::_draw_picture_options(const Trial& trial) {
  for (std::size_t i = 0; i < option_rects.size(); ++i) {
    const Rect rect = option_rects[i];
    draw_panel(screen, rect, settings_panel.palette().WHITE, settings_panel.palette().PANEL_BORDER,
               BUTTON_LAYOUT.radius, BUTTON_LAYOUT.border);
    if (i >= trial.option_images.size()) {
      continue;
    }
    const int max_size = std::min(rect.width, rect.height) - PICTURE_LAYOUT.option_inset;
    if (SDL_Surface* picture = load_icon(trial.option_images[i], max_size)) {
      blit_centered(screen, picture, rect.centerx(), rect.centery());
    }
  }
}

void ChoiceGame::_draw_study_panel(const Trial& trial) {
  const StudyPanelLayout& layout = STUDY_PANEL_LAYOUT;
  const Rect panel{board_rect.x, board_rect.bottom() + QUESTION_LAYOUT.board_gap, board_rect.width,
                   static_cast<int>(metrics.FONT_SIZE_MEDIUM * layout.height)};
  draw_panel(screen, panel, settings_panel.palette().SOFT_BLUE,
             settings_panel.palette().PANEL_BORDER, layout.radius, layout.border);
  _draw_center_text(panel, trial.study_text, ui_renderer->font_medium, metrics.FONT_SIZE_MEDIUM,
                    TEXT_LAYOUT.weight);
  const Rect hint{board_rect.x, panel.bottom() + layout.hint_gap, board_rect.width,
                  static_cast<int>(metrics.FONT_SIZE_SMALL * layout.hint_height)};
  _draw_center_text(hint, language_manager.get_text(_study_hint_key()), ui_renderer->font_small,
                    metrics.FONT_SIZE_SMALL, TEXT_LAYOUT.hint_weight);
}

void ChoiceGame::_draw_image_row(Rect board, const std::vector<std::string>& images) {
  const PictureLayout& layout = PICTURE_LAYOUT;
  const int gap = layout.row_gap;
  const int count = std::max(1, static_cast<int>(images.size()));
  const int per_picture = static_cast<int>(
      static_cast<double>(board.width - layout.row_side_room - gap * (count - 1)) / count);
  const int size =
      std::max(layout.row_min, std::min(board.height - layout.row_margin, per_picture));

  std::vector<SDL_Surface*> pictures;
  for (const std::string& name : images) {
    if (SDL_Surface* picture = load_icon(name, size)) {
      pictures.push_back(picture);
    }
  }
  if (pictures.empty()) {
    return;
  }
  int total = gap * (static_cast<int>(pictures.size()) - 1);
  for (SDL_Surface* picture : pictures) {
    total += picture->w;
  }
  int left = board.centerx() - total / 2;
  for (SDL_Surface* picture : pictures) {
    const Rect at = Rect::midleft_at(left, board.centery(), picture->w, picture->h);
    blit_at(screen, picture, at.x, at.y);
    left += picture->w + gap;
  }
}

}  // namespace ramondi
