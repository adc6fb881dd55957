// What reaches the canvas in the browser build: backgrounds, panels and unlabelled buttons, and
// no standard screen at all; the texts go to content blocks instead.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "web/overlay_fixture.h"

namespace ramondi::testing {
namespace {

static_assert(IS_WEB_PLATFORM);

using Screen = OverlayTest::Screen;
using OverlayCanvasTest = OverlayTest;

constexpr std::size_t BLOCK_KEYS = 11;

TEST_F(OverlayCanvasTest, OptionButtonsCarryNoLabelAndEachOptionAddsABlock) {
  make();
  go_to(Screen::QUESTION);
  ASSERT_EQ(game->option_rects.size(), 4u);
  for (const Rect& button : game->option_rects) {
    const Rect inside = button.inflate(-60, -30);
    EXPECT_FALSE(has_ink(game->screen, inside, COLORS.WHITE)) << "ink inside a button";
    EXPECT_TRUE(has_color(game->screen, button, COLORS.PANEL_BORDER)) << "the button is drawn";
  }
  EXPECT_FALSE(has_ink(game->screen, game->prompt_rect, COLORS.WHITE)) << "the prompt is a block";

  const std::vector<ContentBlock>& blocks = game->_web_content_blocks;
  ASSERT_EQ(blocks.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    const ContentBlock& block = blocks[i + 1];
    const Rect& button = game->option_rects[i];
    EXPECT_EQ(block.text, "option " + std::to_string(i));
    EXPECT_EQ((Rect{block.x, block.y, block.w, block.h}), button);
    EXPECT_EQ(write_json(content_block_json(block)),
              "{\"x\": " + std::to_string(button.x) + ", \"y\": " + std::to_string(button.y) +
                  ", \"w\": " + std::to_string(button.width) + ", \"h\": " +
                  std::to_string(button.height) + ", \"text\": \"option " + std::to_string(i) +
                  "\", \"fontSize\": 49, \"fontWeight\": 800, \"color\": \"#30323e\", "
                  "\"paddingX\": 14, \"paddingY\": 8, \"lineHeight\": 1.15}");
  }
}

TEST_F(OverlayCanvasTest, EveryContentBlockHasElevenKeys) {
  for (const Screen screen : {Screen::STUDY, Screen::QUESTION, Screen::FEEDBACK}) {
    host = FakeWebHost{};
    make();
    go_to(screen);
    const JsonObject p = payload();
    const auto& blocks = std::get<JsonArray>(at(p, "contentBlocks").value);
    ASSERT_FALSE(blocks.empty());
    for (const JsonValue& block : blocks) {
      EXPECT_EQ(keys_of(std::get<JsonObject>(block.value)),
                (std::vector<std::string>{"x", "y", "w", "h", "text", "fontSize", "fontWeight",
                                          "color", "paddingX", "paddingY", "lineHeight"}));
      EXPECT_EQ(std::get<JsonObject>(block.value).size(), BLOCK_KEYS);
    }
  }
}

TEST_F(OverlayCanvasTest, StandardScreensLeaveOnlyTheBackground) {
  const Rect whole{0, 0, 1440, 900};
  const Rect status_bar{0, 0, 1440, 128};
  const struct {
    const char* name;
    Screen screen;
    Rect area;
  } cases[] = {
      {"menu", Screen::MENU, whole},
      {"level summary", Screen::LEVEL_COMPLETE, whole},
      {"game summary", Screen::GAME_COMPLETE, whole},
      {"guide", Screen::LICENSE, whole},
      {"status bar of the study screen", Screen::STUDY, status_bar},
      {"status bar of a question", Screen::QUESTION, status_bar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = FakeWebHost{};
    make();
    go_to(c.screen);
    EXPECT_FALSE(has_ink(game->screen, c.area, COLORS.BACKGROUND));
  }
}

TEST_F(OverlayCanvasTest, TheFeedbackLineLeavesTheQuestionScreenAsItWas) {
  make();
  go_to(Screen::QUESTION);
  const SurfacePtr question(SDL_ConvertSurface(game->screen, game->screen->format, 0));
  answer(true);
  ASSERT_GT(game->feedback_timer, 0);
  EXPECT_EQ(first_difference(game->screen, question.get()), std::nullopt);
}

// The canvas of a still screen is neither drawn nor uploaded again, while every frame still
// hands over the payload of the screen shown: the texts stay, and a bridge that was missing
// when the screen changed gets them as soon as it is back.
TEST_F(OverlayCanvasTest, AStillScreenIsNotDrawnAgainButKeepsItsTexts) {
  for (const Screen screen : {Screen::STUDY, Screen::QUESTION, Screen::FEEDBACK,
                              Screen::LEVEL_COMPLETE, Screen::LICENSE}) {
    SCOPED_TRACE(static_cast<int>(screen));
    host = FakeWebHost{};
    make();
    go_to(screen);
    const std::string shown = write_json(payload());
    SDL_Rect dot{3, 3, 1, 1};
    SDL_FillRect(game->screen, &dot, SDL_MapRGB(game->screen->format, 1, 2, 3));
    frame();
    EXPECT_EQ(pixel(game->screen, 3, 3), (Color{1, 2, 3})) << "drawn again";
    EXPECT_EQ(write_json(payload()), shown);
    EXPECT_EQ(sent(), shown);
  }

  host = FakeWebHost{};
  make();
  go_to(Screen::QUESTION);
  host.bridge_present = false;
  answer(true);
  frame();
  host.bridge_present = true;
  frame();
  const JsonObject late = payload();
  EXPECT_EQ(at(late, "toastText"), JsonValue("맞았습니다."));
  EXPECT_EQ(std::get<JsonArray>(at(late, "contentBlocks").value).size(), 5u);
  EXPECT_EQ(sent(), write_json(late)) << "the feedback reaches the page late";
}

TEST(OverlayCssColorTest, RgbSequencesBecomeHexAndOtherValuesStay) {
  const struct {
    const char* name;
    StyleValue value;
    StyleValue css;
  } cases[] = {
      {"the game's text colour", std::vector<int>{48, 50, 62}, std::string("#30323e")},
      {"a fourth element is ignored", std::vector<int>{255, 0, 7, 128}, std::string("#ff0007")},
      {"a text", std::string("#123456"), std::string("#123456")},
      {"two integers", std::vector<int>{1, 2}, std::vector<int>{1, 2}},
      {"an integer", std::int64_t{7}, std::int64_t{7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChoiceGame::_css_color(c.value), c.css);
  }
}

}  // namespace
}  // namespace ramondi::testing
