// A game with the browser overlay installed on a fake host page, driven through its screens.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/fake_web_host.h"
#include "web_overlay/web_dom_overlay.h"

namespace ramondi::testing {

// Levels of one study screen (a title and three lines) and two four-option questions whose
// right answer is option 0; `total_levels` of them make a game.
inline std::unique_ptr<FakeContent> small_content(int total_levels = 2) {
  FakeLevel level;
  level.study_screens.push_back({"오늘 한 일", {"1. 세수", "2. 아침", "3. 산책"}, ""});
  level.trials = {make_trial("처음 한 일은?", 4, 0), make_trial("마지막 한 일은?", 4, 0)};
  return std::make_unique<FakeContent>(std::vector<FakeLevel>{level}, total_levels);
}

// A test game with the overlay installed, its session file in a directory of its own and a
// fake host page.
class OverlayTest : public ::testing::Test {
 public:  // for the drive steps of table-driven cases
  void make(std::unique_ptr<LevelContent> content = small_content()) {
    game = std::make_unique<Game>(test_options(dir.path(), 1440, 900, std::move(content)));
    apply_web_dom_overlay(*game, "quarlo_65");
  }
  void TearDown() override { drain_events(); }

  void frame() { run_frame(*game); }
  // Frames, drawn, until the state is `state`.
  void frames_until(GameState state, int limit = 1000) {
    for (int i = 0; i < limit && game->state != state; ++i) {
      frame();
    }
    ASSERT_EQ(game->state, state);
  }
  // The host page's button, handled in the next frame.
  void press(const std::string& action) {
    host.actions.push_back(action);
    frame();
  }
  // Answers the question on the screen, right or wrong, by keys; the feedback follows.
  void answer(bool right) {
    if (!right) {
      push_key(SDLK_DOWN);
    }
    push_key(SDLK_SPACE);
    frame();
    ASSERT_EQ(game->state, GameState::FEEDBACK);
  }
  // The screens of a game, each reached from a fresh game as a player would.
  enum class Screen { MENU, STUDY, QUESTION, FEEDBACK, LEVEL_COMPLETE, GAME_COMPLETE, LICENSE };
  void go_to(Screen screen) {
    switch (screen) {
      case Screen::MENU:
        frame();
        break;
      case Screen::STUDY:
        press("start");
        break;
      case Screen::QUESTION:
        go_to(Screen::STUDY);
        push_key(SDLK_SPACE);
        frame();
        break;
      case Screen::FEEDBACK:
        go_to(Screen::QUESTION);
        answer(true);
        break;
      case Screen::LEVEL_COMPLETE:
        go_to(Screen::STUDY);
        play_level();
        break;
      case Screen::GAME_COMPLETE:
        go_to(Screen::LEVEL_COMPLETE);
        press("next");
        play_level();
        break;
      case Screen::LICENSE:
        push_key(SDLK_i);
        frame();
        break;
    }
  }
  // From a level's study screen to its summary: one right and one wrong answer.
  void play_level() {
    push_key(SDLK_SPACE);
    frame();
    answer(true);
    frames_until(GameState::PLAYING);
    answer(false);
    frames_until(game->level_manager->is_last_level() ? GameState::GAME_COMPLETE
                                                      : GameState::LEVEL_COMPLETE);
  }

  WebDomOverlay& overlay() { return dynamic_cast<WebDomOverlay&>(*game->overlay); }
  JsonObject payload() { return _build_payload(*game, overlay().overlay_capture); }
  // The payload last handed to the host page.
  const std::string& sent() const { return host.states.back(); }

  FakeWebHost host;
  InstalledHost installed{&host};
  TempDir dir;
  std::unique_ptr<Game> game;
};

// The keys of a JSON object, in order.
inline std::vector<std::string> keys_of(const JsonObject& object) {
  std::vector<std::string> keys;
  for (const JsonMember& member : object) {
    keys.push_back(member.key);
  }
  return keys;
}

// The member's value, which must be there.
inline const JsonValue& at(const JsonObject& object, std::string_view key) {
  const JsonValue* value = json_find(object, key);
  if (!value) {
    throw std::out_of_range("no key " + std::string(key));
  }
  return *value;
}

}  // namespace ramondi::testing
