// Mouse and finger events turned into window-surface points, with no host page present: the
// same results in both builds.
#include <gtest/gtest.h>

#include <optional>

#include "platform/platform_utils.h"
#include "support/events.h"
#include "support/pixels.h"

namespace ramondi {
namespace {

using testing::bare_event;
using testing::click_event;
using testing::finger_event;
using testing::make_surface;

TEST(PointerTest, EventsOnTheSurface) {
  struct Case {
    const char* name;
    SDL_Event event;
    int screen_width;
    int screen_height;
    std::optional<PointerPos> expected;
  };
  const Case cases[] = {
      {"click", click_event(700, 450), 1440, 900, PointerPos{700, 450}},
      {"click off the surface", click_event(2000, -5), 1440, 900, PointerPos{2000, -5}},
      {"finger", finger_event(0.5F, 0.25F), 1440, 900, PointerPos{720, 225}},
      {"finger clamped", finger_event(1.2F, -0.1F), 1440, 900, PointerPos{1440, 0}},
      {"finger at the origin", finger_event(0.0F, 0.0F), 1440, 900, PointerPos{0, 0}},
      {"finger truncated", finger_event(0.9999F, 0.3333F), 1440, 900, PointerPos{1439, 299}},
      {"finger on a resized surface", finger_event(0.5F, 0.25F), 1100, 740, PointerPos{550, 185}},
      {"key", bare_event(SDL_KEYDOWN), 1440, 900, std::nullopt},
      {"wheel", bare_event(SDL_MOUSEWHEEL), 1440, 900, std::nullopt},
      {"quit", bare_event(SDL_QUIT), 1440, 900, std::nullopt},
  };
  for (const Case& c : cases) {
    const SurfacePtr screen = make_surface(c.screen_width, c.screen_height, {});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(get_touch_pos(c.event, screen.get()), c.expected) << c.name;
  }
}

TEST(PointerTest, NoHostNoMetrics) {
  const SurfacePtr screen = make_surface(1440, 900, {});
  EXPECT_EQ(_get_web_canvas_metrics(), std::nullopt);
  EXPECT_EQ(_map_web_client_to_screen(screen.get(), 460, 275), std::nullopt);
}

}  // namespace
}  // namespace ramondi
