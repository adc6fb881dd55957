// What read-aloud says on each screen, in each build's own words: the desktop names its keys
// and presses, the browser the page's buttons; numbers are read as words, not as "3 / 4".
#include <gtest/gtest.h>

#include <functional>

#include "engine/read_aloud.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

using Lines = std::vector<std::string>;

std::unique_ptr<FakeContent> one_level() {
  FakeLevel level{{{"차례", {"1. 세수를 했습니다"}, ""}}, {make_trial("first question", 2, 1)}};
  return std::make_unique<FakeContent>(std::vector<FakeLevel>{level}, 20);
}

TEST(ScreenWords, EachScreenIsReadInReadingOrderInTheBuildsOwnWords) {
  const struct {
    const char* screen;
    std::function<void(Game&)> show;
    Lines desktop, web;
  } cases[] = {
      {"menu",
       [](Game&) {},
       {"라몬디", "화면을 눌러 시작하세요"},
       {"라몬디", "시작하기 버튼을 누르면 1단계부터 시작합니다."}},
      {"menu with a level to continue from",
       [](Game& g) { g.continuing.keep(4); },
       {"라몬디", "화면을 누르면 4단계부터 이어서 합니다"},
       {"라몬디", "이어서 하기 버튼을 누르면 4단계부터 이어서 합니다."}},
      {"game summary",
       [](Game& g) {
         g.total_score = 61;
         g.total_trials = 80;
         g.state = GameState::GAME_COMPLETE;
       },
       {"모든 단계를 마쳤습니다.", "전체 점수 80점 가운데 61점",
        "화면을 누르면 처음 화면으로 돌아갑니다."},
       {"모든 단계를 마쳤습니다", "전체 점수 80점 가운데 61점",
        "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."}},
      {"guide",
       [](Game& g) { g.state = GameState::LICENSE; },
       {"게임 안내", "라몬디 안내", "연구 힌트",
        "'무슨 일이 있었나'와 '언제 있었나'는 서로 다른 기억입니다.",
        "일의 차례를 떠올리는 힘은 내용을 떠올리는 힘과 따로 떨어질 수 있습니다.",
        "오답도 모두 방금 본 일들이라, 차례까지 떠올려야 풀립니다."},
       {}},
      {"records",
       [](Game& g) { g._open_records(); },
       {"기록", "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다."},
       {}},
      {"settings",
       [](Game& g) { g.settings_panel.open(); },
       {"설정", "1 고대비 화면, 꺼짐", "2 소리, 꺼짐", "3 읽어 주기, 꺼짐",
        "4 정답 보여 주기, 꺼짐"},
       // the browser's switches have no number keys to name
       {"설정", "고대비 화면, 꺼짐", "소리, 꺼짐", "읽어 주기, 꺼짐", "정답 보여 주기, 꺼짐"}},
      {"the browser's settings dialog over the menu",
       [](Game& g) { g.page_dialog = GameState::SETTINGS; },
       // the desktop has no such dialog: its menu is read
       {"라몬디", "화면을 눌러 시작하세요"},
       {"설정", "고대비 화면, 꺼짐", "소리, 꺼짐", "읽어 주기, 꺼짐", "정답 보여 주기, 꺼짐"}},
  };
  for (const auto& c : cases) {
    const TempDir dir;  // a level kept by one case is no other's
    Game game(test_options(dir.path(), 1440, 900, one_level()));
    c.show(game);
    const Lines& expected = IS_WEB_PLATFORM && !c.web.empty() ? c.web : c.desktop;
    EXPECT_EQ(screen_words(game).lines, expected) << c.screen;
  }
}

TEST(ScreenWords, AnOptionIsReadWithItsNumberAndTheRingSaysItAlone) {
  TempDir dir;
  Game game(test_options(dir.path(), 1440, 900, one_level()));
  game._start_new_game();
  game._advance_study();
  game.keyboard_focus_index = 1;
  const ScreenWords words = screen_words(game);
  EXPECT_EQ(words.lines, (Lines{"first question", "보기 1: option 0", "보기 2: option 1"}));
  EXPECT_EQ(words.focused, "보기 2: option 1");
}

}  // namespace
}  // namespace ramondi::testing
