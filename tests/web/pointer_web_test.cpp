// Browser-build pointer positions: touches mapped through the canvas metrics of a fake host
// page, and every way in which the metrics can be missing or unusable.
#include <gtest/gtest.h>

#include <optional>

#include "platform/platform_utils.h"
#include "support/events.h"
#include "support/fake_web_host.h"
#include "support/pixels.h"

namespace ramondi {
namespace {

static_assert(IS_WEB_PLATFORM);

using testing::click_event;
using testing::FakeWebHost;
using testing::finger_event;
using testing::InstalledHost;
using testing::key_event;
using testing::make_surface;

// The canvas shown at half size, 100 px from the left and 50 px from the top.
CanvasMetrics half_box(std::optional<double> client_x, std::optional<double> client_y) {
  CanvasMetrics m;
  m.left = 100;
  m.top = 50;
  m.width = 720;
  m.height = 450;
  m.clientX = client_x;
  m.clientY = client_y;
  return m;
}

CanvasMetrics viewport_box(double box_width) {
  CanvasMetrics m;
  m.left = 0;
  m.top = 0;
  m.width = box_width;
  m.height = 800;
  m.viewportWidth = 1280;
  m.viewportHeight = 800;
  return m;
}

CanvasMetrics without_corner() {
  CanvasMetrics m;
  m.width = 720;
  m.height = 450;
  m.clientX = 360;
  m.clientY = 225;
  return m;
}

CanvasMetrics zero_width() {
  CanvasMetrics m = half_box(460, 275);
  m.width = 0;
  return m;
}

CanvasMetrics no_height() {
  CanvasMetrics m = half_box(460, 275);
  m.height.reset();
  m.viewportWidth = 1440;
  m.viewportHeight = 900;
  return m;
}

CanvasMetrics client_x_only() {
  CanvasMetrics m = viewport_box(1280);
  m.clientX = 1000;
  return m;
}

CanvasMetrics client_at_zero() {
  CanvasMetrics m = viewport_box(1280);
  m.clientX = 0;
  m.clientY = 0;
  return m;
}

TEST(PointerWebTest, TouchesThroughTheCanvasMetrics) {
  struct Case {
    const char* name;
    std::optional<CanvasMetrics> metrics;
    bool host_throws;
    SDL_Event event;
    std::optional<PointerPos> expected;
  };
  const Case cases[] = {
      {"client point at the box centre", half_box(460, 275), false, finger_event(0.1F, 0.9F),
       PointerPos{720, 450}},
      {"client point left of the box", half_box(40, 275), false, finger_event(0.5F, 0.5F),
       PointerPos{0, 450}},
      {"client point right of the box", half_box(900, 275), false, finger_event(0.5F, 0.5F),
       PointerPos{1440, 450}},
      {"client point above the box", half_box(460, -20), false, finger_event(0.5F, 0.5F),
       PointerPos{720, 0}},
      {"client zero counts as present", client_at_zero(), false, finger_event(0.25F, 0.5F),
       PointerPos{0, 0}},
      {"viewport without client point", viewport_box(1280), false, finger_event(0.25F, 0.5F),
       PointerPos{360, 450}},
      {"viewport with half a client point", client_x_only(), false, finger_event(0.25F, 0.5F),
       PointerPos{360, 450}},
      {"width 0 gives the finger's own", zero_width(), false, finger_event(0.5F, 0.25F),
       PointerPos{720, 225}},
      {"width 0 with a viewport", viewport_box(0), false, finger_event(0.5F, 0.25F),
       PointerPos{720, 225}},
      {"height absent", no_height(), false, finger_event(0.5F, 0.25F), PointerPos{720, 225}},
      {"box without its corner", without_corner(), false, finger_event(0.0F, 0.0F),
       PointerPos{720, 450}},
      {"empty metrics", CanvasMetrics{}, false, finger_event(0.5F, 0.25F), PointerPos{720, 225}},
      {"no metrics", std::nullopt, false, finger_event(0.5F, 0.25F), PointerPos{720, 225}},
      {"host fails", half_box(460, 275), true, finger_event(0.5F, 0.25F), PointerPos{720, 225}},
      {"finger clamped without metrics", std::nullopt, false, finger_event(1.2F, -0.1F),
       PointerPos{1440, 0}},
      {"click ignores the metrics", half_box(460, 275), false, click_event(700, 450),
       PointerPos{700, 450}},
      {"a key is no touch", half_box(460, 275), false, key_event(SDLK_SPACE), std::nullopt},
  };
  const SurfacePtr screen = make_surface(1440, 900, {});
  for (const Case& c : cases) {
    FakeWebHost host;
    host.metrics = c.metrics;
    host.metrics_fails = c.host_throws;
    InstalledHost installed(&host);
    EXPECT_EQ(get_touch_pos(c.event, screen.get()), c.expected) << c.name;
  }
}

TEST(PointerWebTest, MapsOntoTheCurrentSurfaceSize) {
  FakeWebHost host;
  host.metrics = half_box(460, 275);
  InstalledHost installed(&host);
  const SurfacePtr small = make_surface(720, 450, {});
  EXPECT_EQ(get_touch_pos(finger_event(0.0F, 0.0F), small.get()), (PointerPos{360, 225}));
  EXPECT_EQ(_map_web_client_to_screen(small.get(), 820, 500), (PointerPos{720, 450}));
  EXPECT_EQ(_map_web_client_to_screen(small.get(), 280, 162.5), (PointerPos{180, 112}));
}

TEST(PointerWebTest, MetricsAreReadAfreshAndFailuresHidden) {
  FakeWebHost host;
  InstalledHost installed(&host);
  EXPECT_EQ(_get_web_canvas_metrics(), std::nullopt);
  host.metrics = half_box(1, 2);
  const auto metrics = _get_web_canvas_metrics();
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->clientX, 1);
  EXPECT_EQ(metrics->clientY, 2);
  host.metrics_fails = true;
  EXPECT_EQ(_get_web_canvas_metrics(), std::nullopt);
  EXPECT_EQ(host.count("canvasMetrics"), 3);
}

TEST(PointerWebTest, NoHostInstalled) {
  const SurfacePtr screen = make_surface(1440, 900, {});
  ASSERT_EQ(web_host(), nullptr);
  EXPECT_EQ(_get_web_canvas_metrics(), std::nullopt);
  EXPECT_EQ(get_touch_pos(finger_event(0.5F, 0.25F), screen.get()), (PointerPos{720, 225}));
}

}  // namespace
}  // namespace ramondi
