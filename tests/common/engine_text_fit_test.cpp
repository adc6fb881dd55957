#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "presentation/senior_helpers.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"

namespace ramondi::testing {
namespace {

struct StudyCase {
  int width, height, lines, step, size;
};

TEST(StudyLineMetricsTest, StepsAndSizesForFourToSevenLines) {
  const StudyCase cases[] = {
      {1440, 900, 4, 82, 49}, {1440, 900, 5, 82, 49}, {1440, 900, 6, 82, 49},
      {1440, 900, 7, 75, 50}, {1100, 740, 4, 68, 40}, {1100, 740, 5, 68, 40},
      {1100, 740, 6, 64, 42}, {1100, 740, 7, 54, 36},
  };
  for (const StudyCase& c : cases) {
    const ScreenMetrics m = make_screen_metrics(c.width, c.height);
    const int board_height = c.height - 130 - 110;
    const int room = board_height - 52 - static_cast<int>(m.FONT_SIZE_MEDIUM * 1.6);
    const StudyLineMetrics got = study_line_metrics(m, room, c.lines);
    EXPECT_EQ(got.step, c.step) << c.width << "x" << c.height << ", " << c.lines << " lines";
    EXPECT_EQ(got.size, c.size) << c.width << "x" << c.height << ", " << c.lines << " lines";
  }
}

struct FitCase {
  int width, height;
  int medium, floor;
  std::vector<int> tried;  // every size a prompt that fits none is measured at, ascending
};
void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.width << "x" << c.height;
}

class FittedPromptTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedPromptTest, LargestSizeThatFitsNeverBelowTheFloor) {
  const FitCase c = GetParam();
  TempDir dir;
  auto content = std::make_unique<FakeContent>(std::vector<FakeLevel>{{{}, {make_trial("q", 4)}}});
  Game game(test_options(dir.path(), c.width, c.height, std::move(content)));
  game._start_new_game();
  const Rect rect = game.prompt_rect;
  EXPECT_EQ(game._fitted_font_size(rect, "가장 먼저 한 일은 무엇인가요?"), c.medium);
  std::string long_text;
  for (int i = 0; i < 60; ++i) {
    long_text += "아주 긴 질문입니다 ";
  }
  game._font_cache.clear();
  EXPECT_EQ(game._fitted_font_size(rect, long_text), c.floor);
  std::vector<int> tried;
  for (const auto& [size, font] : game._font_cache) {
    tried.push_back(size);
  }
  EXPECT_EQ(tried, c.tried);
  // A text of three wrapped lines at the medium size fits only at a smaller size, which is the
  // largest size that fits.
  std::string three =
      "세 줄이 되는 질문입니다 세 줄이 되는 질문입니다 세 줄이 되는 질문입니다 "
      "세 줄이 되는 질문입니다 세 줄이 되는 질문입니다";
  const int size = game._fitted_font_size(rect, three);
  EXPECT_LE(size, c.medium);
  EXPECT_GT(size, c.floor);
  const Font& font = game._sized_font(size);
  const int lines = static_cast<int>(wrap_text(three, font, rect.width).size());
  EXPECT_LE(lines * (font.line_size() + 8) - 8, rect.height);
  if (size < c.medium) {
    const Font& larger = game._sized_font(size + 2);
    const int larger_lines = static_cast<int>(wrap_text(three, larger, rect.width).size());
    EXPECT_GT(larger_lines * (larger.line_size() + 8) - 8, rect.height);
  }
  drain_events();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FittedPromptTest,
    ::testing::Values(FitCase{1440, 900, 49, 30, {31, 33, 35, 37, 39, 41, 43, 45, 47, 49}},
                      FitCase{1100, 740, 40, 25, {26, 28, 30, 32, 34, 36, 38, 40}}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
}  // namespace ramondi::testing
