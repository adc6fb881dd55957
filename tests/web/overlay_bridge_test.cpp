// The bridge to the host page: which consumeAction results count as an action, when setState is
// called, and that a missing bridge object or a failing host call never stops the game.
#include <gtest/gtest.h>

#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

static_assert(IS_WEB_PLATFORM);

TEST(OverlayBridgeTest, ConsumeActionGivesTheTextFormOfAnythingButTheEmptyValues) {
  const struct {
    const char* name;
    HostValue result;
    std::optional<std::string> action;
  } cases[] = {
      {"undefined or null", std::monostate{}, std::nullopt},
      {"empty text", std::string(), std::nullopt},
      {"false", false, std::nullopt},
      {"zero", 0.0, std::nullopt},
      {"negative zero", -0.0, std::nullopt},
      {"a word", std::string("start"), "start"},
      {"an unknown word", std::string("단계"), "단계"},
      {"true", true, "true"},
      {"an integral number", 1.0, "1"},
      {"a fraction", 2.5, "2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWebHost host;
    InstalledHost installed(&host);
    host.actions.push_back(c.result);
    BrowserOverlayBridge bridge;
    EXPECT_EQ(bridge.consume_action(), c.action);
    EXPECT_EQ(host.count("consumeAction"), 1);
  }
}

TEST(OverlayBridgeTest, WithoutABridgeOrWhenTheHostFailsThereIsNoActionAndNoFailure) {
  const struct {
    const char* name;
    bool host_installed, bridge_present, lookup_fails, consume_fails;
    int consume_calls;
  } cases[] = {
      {"no host page", false, true, false, false, 0},
      {"no bridge object", true, false, false, false, 0},
      {"a failing lookup", true, true, true, false, 0},
      {"a failing call", true, true, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWebHost host;
    host.bridge_present = c.bridge_present;
    host.lookup_fails = c.lookup_fails;
    host.consume_fails = c.consume_fails;
    host.focus_fails = c.consume_fails;
    host.set_state_fails = c.consume_fails;
    host.actions.emplace_back(std::in_place_type<std::string>, "start");
    InstalledHost installed(c.host_installed ? &host : nullptr);
    BrowserOverlayBridge bridge;

    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_NO_THROW(bridge.focus());
    bool page_has_it = true;
    EXPECT_NO_THROW(page_has_it = bridge.sync({{"a", 1}}));
    EXPECT_EQ(page_has_it, c.consume_calls == 1) << "frames go on while no bridge takes it";
    EXPECT_EQ(host.count("consumeAction"), c.consume_calls);
    EXPECT_EQ(host.count("focusCanvas"), c.consume_calls);
    EXPECT_EQ(host.count("setState"), c.consume_calls);
    EXPECT_EQ(bridge._cache.has_value(), c.consume_calls == 1)
        << "the cache moves only when the host was called";
  }
}

TEST(OverlayBridgeTest, SyncHandsOverOnlyAChangedText) {
  FakeWebHost host;
  InstalledHost installed(&host);
  BrowserOverlayBridge bridge;
  const JsonObject first{{"menuVisible", true}, {"centerLine", "단계"}};
  const JsonObject second{{"menuVisible", false}, {"centerLine", "단계"}};

  bridge.sync(first);
  bridge.sync(first);
  ASSERT_EQ(host.states.size(), 1u);
  EXPECT_EQ(host.states[0], R"({"menuVisible": true, "centerLine": "\ub2e8\uacc4"})");
  EXPECT_EQ(bridge._cache, host.states[0]);

  bridge.sync(second);
  bridge.sync(first);
  EXPECT_EQ(host.states.size(), 3u);
  EXPECT_EQ(host.states[2], host.states[0]);
}

TEST(OverlayBridgeTest, AFailedSetStateIsNotRetriedUntilThePayloadChanges) {
  FakeWebHost host;
  host.set_state_fails = true;
  InstalledHost installed(&host);
  BrowserOverlayBridge bridge;

  bridge.sync({{"n", 1}});
  bridge.sync({{"n", 1}});
  EXPECT_EQ(host.count("setState"), 1);
  EXPECT_EQ(bridge._cache, R"({"n": 1})");

  bridge.sync({{"n", 2}});
  EXPECT_EQ(host.count("setState"), 2);
  EXPECT_EQ(bridge._cache, R"({"n": 2})");
}

TEST(OverlayBridgeTest, SafeTextGivesTheTextFormOfAHostValue) {
  EXPECT_EQ(_safe_text(std::monostate{}), "");
  EXPECT_EQ(_safe_text(std::string("메인으로")), "메인으로");
  EXPECT_EQ(_safe_text(true), "true");
  EXPECT_EQ(_safe_text(false), "false");
  EXPECT_EQ(_safe_text(42.0), "42");
  EXPECT_EQ(_safe_text(0.1), "0.1");
}

using OverlayBridgeGameTest = OverlayTest;

TEST_F(OverlayBridgeGameTest, TwoEqualFramesCostOneSetState) {
  make();
  run_frame(*game);
  run_frame(*game);
  EXPECT_EQ(host.count("setState"), 1);
  EXPECT_EQ(host.count("consumeAction"), 2) << "one poll a frame";
}

TEST_F(OverlayBridgeGameTest, ABridgeInstalledLaterGetsTheFirstPayloadBuiltOnceItIsThere) {
  make();
  host.bridge_present = false;
  for (int i = 0; i < 3; ++i) {
    run_frame(*game);
  }
  EXPECT_EQ(host.count("setState"), 0);
  EXPECT_EQ(host.count("consumeAction"), 0);
  EXPECT_FALSE(overlay().bridge._cache);

  host.bridge_present = true;
  run_frame(*game);
  ASSERT_EQ(host.count("setState"), 1) << "the menu's payload, though built before";
  EXPECT_EQ(sent(), write_json(payload()));
  run_frame(*game);
  EXPECT_EQ(host.count("setState"), 1);
}

}  // namespace
}  // namespace ramondi::testing
