#include <gtest/gtest.h>

#include <ostream>

#include "support/engine_fixture.h"
#include "support/fake_content.h"

namespace ramondi::testing {
namespace {

struct LayoutCase {
  const char* name;
  int columns;
  int width, height;
  int option_count;
  int line_breaks;
  Rect board;
  Rect prompt;
  std::vector<Rect> options;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<LayoutCase> layout_cases() {
  return {
      {"one column 1440x900",
       1,
       1440,
       900,
       4,
       0,
       {160, 130, 1120, 170},
       {188, 150, 1064, 130},
       {{160, 326, 1120, 98}, {160, 448, 1120, 98}, {160, 570, 1120, 98}, {160, 692, 1120, 98}}},
      {"one column 1100x740",
       1,
       1100,
       740,
       4,
       0,
       {40, 130, 1020, 170},
       {68, 150, 964, 130},
       {{40, 326, 1020, 60}, {40, 410, 1020, 60}, {40, 494, 1020, 60}, {40, 578, 1020, 60}}},
      {"two columns 1440x900",
       2,
       1440,
       900,
       4,
       0,
       {160, 130, 1120, 358},
       {188, 150, 1064, 318},
       {{160, 514, 548, 126}, {732, 514, 548, 126}, {160, 664, 548, 126}, {732, 664, 548, 126}}},
      {"two columns 1100x740",
       2,
       1100,
       740,
       4,
       0,
       {40, 130, 1020, 204},
       {68, 150, 964, 164},
       {{40, 360, 498, 126}, {562, 360, 498, 126}, {40, 510, 498, 126}, {562, 510, 498, 126}}},
      {"tall prompt two columns",
       2,
       1440,
       900,
       4,
       4,
       {160, 130, 1120, 418},
       {188, 150, 1064, 378},
       {{160, 574, 548, 96}, {732, 574, 548, 96}, {160, 694, 548, 96}, {732, 694, 548, 96}}},
      {"tall prompt one column",
       1,
       1440,
       900,
       4,
       4,
       {160, 130, 1120, 178},
       {188, 150, 1064, 138},
       {{160, 334, 1120, 96}, {160, 454, 1120, 96}, {160, 574, 1120, 96}, {160, 694, 1120, 96}}},
      {"three line breaks are not tall",
       1,
       1440,
       900,
       4,
       3,
       {160, 130, 1120, 170},
       {188, 150, 1064, 130},
       {{160, 326, 1120, 98}, {160, 448, 1120, 98}, {160, 570, 1120, 98}, {160, 692, 1120, 98}}},
      {"tall prompt one column 1100x740",
       1,
       1100,
       740,
       4,
       6,
       {40, 130, 1020, 170},
       {68, 150, 964, 130},
       {{40, 326, 1020, 60}, {40, 410, 1020, 60}, {40, 494, 1020, 60}, {40, 578, 1020, 60}}},
      {"no options keep one row",
       1,
       1440,
       900,
       0,
       0,
       {160, 130, 1120, 380},
       {188, 150, 1064, 340},
       {}},
      {"six options run off the screen",
       1,
       1100,
       740,
       6,
       0,
       {40, 130, 1020, 170},
       {68, 150, 964, 130},
       {{40, 326, 1020, 60},
        {40, 410, 1020, 60},
        {40, 494, 1020, 60},
        {40, 578, 1020, 60},
        {40, 662, 1020, 60},
        {40, 746, 1020, 60}}},
      {"three options in two columns",
       2,
       1440,
       900,
       3,
       0,
       {160, 130, 1120, 358},
       {188, 150, 1064, 318},
       {{160, 514, 548, 126}, {732, 514, 548, 126}, {160, 664, 548, 126}}},
      {"width 1200 keeps the full board",
       1,
       1200,
       900,
       1,
       0,
       {40, 130, 1120, 380},
       {68, 150, 1064, 340},
       {{40, 536, 1120, 126}}},
      {"width 1199 narrows the board",
       1,
       1199,
       900,
       1,
       0,
       {40, 130, 1119, 380},
       {68, 150, 1063, 340},
       {{40, 536, 1119, 126}}},
  };
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesBoardPromptAndOptions) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  std::string prompt = "prompt";
  for (int i = 0; i < c.line_breaks; ++i) {
    prompt += "\nline";
  }
  auto content = std::make_unique<FakeContent>(
      std::vector<FakeLevel>{{{}, {make_trial(prompt, c.option_count)}}});
  EngineOptions options = test_options(dir.path(), c.width, c.height, std::move(content));
  std::unique_ptr<ChoiceGame> game = c.columns == 1
                                         ? std::make_unique<Game>(std::move(options))
                                         : std::make_unique<ChoiceGame>(std::move(options));
  game->start_level(0);
  EXPECT_EQ(game->board_rect, c.board);
  EXPECT_EQ(game->prompt_rect, c.prompt);
  ASSERT_EQ(game->option_rects.size(), c.options.size());
  for (std::size_t i = 0; i < c.options.size(); ++i) {
    EXPECT_EQ(game->option_rects[i], c.options[i]) << "option " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(layout_cases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) {
                               ch = '_';
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace ramondi::testing
