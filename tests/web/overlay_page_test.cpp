// What the page is told beside the payload: the screen's description for a screen reader, the
// guide's lines for its guide dialog, the font the game draws with for its own text, and the play
// area turned with the viewport.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/default_font.h"
#include "presentation/ui.h"
#include "support/json_reader.h"
#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

static_assert(IS_WEB_PLATFORM);

using Screen = OverlayTest::Screen;
using OverlayPageTest = OverlayTest;

std::string described(int heading, std::vector<int> options, int focused) {
  return write_json(screen_description_json({heading, std::move(options), focused}));
}

TEST_F(OverlayPageTest, EachScreenNamesItsHeadingOptionsAndFocusedOption) {
  const struct {
    Screen screen;
    std::string expected;
  } cases[] = {
      {Screen::MENU, described(-1, {}, -1)},
      {Screen::STUDY, described(0, {}, -1)},
      {Screen::QUESTION, described(0, {1, 2, 3, 4}, 1)},
      {Screen::FEEDBACK, described(0, {1, 2, 3, 4}, 1)},
      {Screen::LEVEL_COMPLETE, described(-1, {}, -1)},
      {Screen::LICENSE, described(-1, {}, -1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    host = FakeWebHost{};
    make();
    go_to(c.screen);
    ASSERT_FALSE(host.descriptions.empty());
    EXPECT_EQ(host.descriptions.back(), c.expected);
  }
  const std::optional<JsonNode> node = read_json(described(0, {1, 2}, 2));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->keys, (std::vector<std::string>{"heading", "options", "focused"}));
}

TEST_F(OverlayPageTest, TheFocusedOptionFollowsTheArrowsAndIsSentOncePerChange) {
  make();
  go_to(Screen::QUESTION);
  const std::size_t sent = host.descriptions.size();
  frame();
  frame();
  EXPECT_EQ(host.descriptions.size(), sent) << "a still screen costs no call";

  push_key(SDLK_DOWN);
  frame();
  ASSERT_EQ(host.descriptions.size(), sent + 1);
  EXPECT_EQ(host.descriptions.back(), described(0, {1, 2, 3, 4}, 2));

  // A failing call is remembered: not repeated until the description changes again.
  host.describe_fails = true;
  push_key(SDLK_DOWN);
  frame();
  frame();
  EXPECT_EQ(host.descriptions.size(), sent + 2);
  EXPECT_EQ(host.descriptions.back(), described(0, {1, 2, 3, 4}, 3));
  EXPECT_EQ(game->state, GameState::PLAYING);
}

TEST_F(OverlayPageTest, ThePageGetsTheGuideScreensLinesOnceAndThePayloadStaysAsItWas) {
  make();
  ASSERT_EQ(host.guides.size(), 1u);
  const std::optional<JsonNode> node = read_json(host.guides[0]);
  ASSERT_TRUE(node);
  ASSERT_EQ(node->kind, JsonNode::Kind::array);
  std::vector<std::string> lines;
  for (const JsonNode& item : node->items) {
    lines.push_back(item.text);
  }
  EXPECT_EQ(lines, split_guide_lines(game->language_manager.get_guide_text()));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다."),
            lines.end());

  press("guide");
  ASSERT_EQ(game->state, GameState::LICENSE);
  EXPECT_EQ(host.guides.size(), 1u);
  EXPECT_EQ(keys_of(payload()).size(), 17u);
  EXPECT_EQ(at(payload(), "modalLines"), JsonValue(JsonArray{}));
}

TEST_F(OverlayPageTest, ThePageGetsTheFontTheGameDrawsWithOnceAndAFailureStopsNothing) {
  const std::span<const unsigned char> drawn_with = default_font_data();
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the page's hook fails" : "the page takes the font");
    host = FakeWebHost{};
    host.font_fails = fails;
    make();
    ASSERT_EQ(host.fonts.size(), 1u);
    EXPECT_TRUE(std::equal(host.fonts[0].begin(), host.fonts[0].end(), drawn_with.begin(),
                           drawn_with.end()));
    go_to(Screen::QUESTION);
    EXPECT_EQ(game->state, GameState::PLAYING);
    EXPECT_EQ(host.fonts.size(), 1u);
  }
}

TEST_F(OverlayPageTest, ThePlayAreaTurnsWithTheViewportAndTheQuestionFollows) {
  make();
  go_to(Screen::QUESTION);
  const std::vector<Rect> landscape_options = game->option_rects;
  const Rect landscape_board = game->board_rect;
  const int question = game->level_manager->get_level_info().question;

  const struct {
    std::optional<std::pair<double, double>> viewport;
    int width, height;
  } steps[] = {
      {std::pair{390.0, 844.0}, 900, 1440},  // a phone held upright
      {std::nullopt, 900, 1440},             // no viewport: as it was
      {std::pair{844.0, 390.0}, 1440, 900},  // turned
      {std::pair{800.0, 800.0}, 1440, 900},  // square: landscape
      {std::pair{390.0, 844.0}, 900, 1440},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
    host.viewport = step.viewport;
    frame();
    EXPECT_EQ(game->metrics.SCREEN_WIDTH, step.width);
    EXPECT_EQ(game->metrics.SCREEN_HEIGHT, step.height);
    EXPECT_EQ(game->ui_renderer->metrics.SCREEN_WIDTH, step.width);
    ASSERT_NE(game->screen, nullptr);
    EXPECT_EQ(game->screen->w, step.width);
    EXPECT_EQ(game->screen->h, step.height);
    for (const Rect& option : game->option_rects) {
      EXPECT_LE(option.right(), step.width);
      EXPECT_LE(option.bottom(), step.height);
    }
    EXPECT_EQ(game->state, GameState::PLAYING);
    EXPECT_EQ(game->level_manager->get_level_info().question, question);
  }

  // Upright: the same rules on a 900 × 1440 area, the fonts from its width.
  EXPECT_EQ(game->metrics.FONT_SIZE_MEDIUM, 49);
  EXPECT_EQ(game->board_rect, (Rect{40, 130, 820, 380}));
  EXPECT_EQ(game->option_rects.front(), (Rect{40, 536, 820, 126}));
  const JsonObject portrait = payload();
  const JsonValue& blocks = at(portrait, "contentBlocks");
  const auto& option = std::get<JsonObject>(std::get<JsonArray>(blocks.value).at(1).value);
  EXPECT_EQ(at(option, "x"), JsonValue(40));
  EXPECT_EQ(at(option, "w"), JsonValue(820));

  host.viewport = std::pair{844.0, 390.0};
  frame();
  EXPECT_EQ(game->option_rects, landscape_options);
  EXPECT_EQ(game->board_rect, landscape_board);
}

// The browser stops its frames once the game waits for input, which a frame whose payload found
// no bridge does not: the frames go on until the page has the screen.
TEST_F(OverlayPageTest, TheFramesWaitForInputOnlyOnceThePageHoldsTheScreen) {
  make();
  frame();
  EXPECT_TRUE(game->waits_for_input()) << "the menu, handed over";

  host.bridge_present = false;
  push_key(SDLK_SPACE);
  frame();
  frame();
  EXPECT_EQ(game->state, GameState::PLAYING);
  EXPECT_FALSE(game->waits_for_input()) << "the study screen, with no bridge to take it";

  host.bridge_present = true;
  frame();
  EXPECT_TRUE(game->waits_for_input()) << "the study screen, handed over";
  EXPECT_NE(host.states.back().find(R"("hudVisible": true)"), std::string::npos)
      << host.states.back();
}

// The page may hand over several words between two frames (a dialog opened and shut at once,
// then the guide button); one is taken a frame, and the frames stop only once none is left, so
// the last word does not wait for some later event, nor every later one lag behind it.
TEST_F(OverlayPageTest, TheFramesStopOnlyOnceThePageHasNoActionLeft) {
  make();
  frame();
  host.actions = {std::string("records_open"), std::string("records_close"), std::string("guide")};
  int frames = 0;
  do {
    frame();
    ++frames;
  } while (!game->waits_for_input() && frames < 10);
  EXPECT_EQ(game->state, GameState::LICENSE) << "the guide, opened";
  EXPECT_TRUE(host.actions.empty());
  EXPECT_EQ(frames, 4) << "a frame a word, and one that finds none";
}

}  // namespace
}  // namespace ramondi::testing
