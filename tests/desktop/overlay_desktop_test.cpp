// The browser overlay in the desktop build: installing it changes nothing and no host page is
// ever called, even when one is there.
#include <gtest/gtest.h>

#include <typeinfo>

#include "support/engine_fixture.h"
#include "support/fake_web_host.h"
#include "support/pixels.h"
#include "web_overlay/web_dom_overlay.h"

namespace ramondi::testing {
namespace {

static_assert(!IS_WEB_PLATFORM);

TEST(OverlayDesktopTest, InstallingReturnsTheSameGameWithNothingReplaced) {
  FakeWebHost host;
  host.actions.push_back(std::string("start"));
  InstalledHost installed(&host);
  TempDir dir;
  Game game(test_options(dir.path()));
  const UIRenderer* renderer = game.ui_renderer.get();

  EXPECT_EQ(&apply_web_dom_overlay(game, "quarlo_65"), &game);
  EXPECT_EQ(game.overlay, nullptr);
  EXPECT_EQ(game.ui_renderer.get(), renderer);
  EXPECT_EQ(typeid(*game.ui_renderer), typeid(UIRenderer));

  run_frame(game);
  EXPECT_EQ(game.state, GameState::MENU) << "no action was taken from the host page";
  EXPECT_TRUE(has_ink(game.screen, {0, 0, 1440, 200}, COLORS.BACKGROUND))
      << "the menu's title is drawn on the window";
  EXPECT_TRUE(host.calls.empty());
  drain_events();
}

TEST(OverlayDesktopTest, TheBridgeNeverCallsTheHostPage) {
  FakeWebHost host;
  host.actions.push_back(std::string("start"));
  InstalledHost installed(&host);
  BrowserOverlayBridge bridge;

  EXPECT_EQ(bridge._bridge(), nullptr);
  EXPECT_EQ(bridge.consume_action(), std::nullopt);
  bridge.focus();
  bridge.sync({{"menuVisible", true}});
  EXPECT_FALSE(bridge._cache);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace ramondi::testing
