// The double-press guard on its own, with the screen shown and the times given by the test: a
// press is dropped only within DOUBLE_PRESS_MS of the change that brought up the screen shown,
// and only while that screen still shows.
#include "engine/press_guard.h"

#include <gtest/gtest.h>

namespace ramondi::testing {
namespace {

constexpr PressGuard::Screen STUDY{GameState::PLAYING, 0, true, 1};
constexpr PressGuard::Screen QUESTION{GameState::PLAYING, 1, false, 1};
constexpr PressGuard::Screen NEXT_TRIAL{GameState::PLAYING, 1, false, 2};

class PressGuardTest : public ::testing::Test {
 protected:
  PressGuard::Screen shown = STUDY;
  PressGuard guard{[this] { return shown; }};
};

TEST_F(PressGuardTest, APressSoonAfterTheChangeOnTheScreenItBroughtUpIsDropped) {
  const struct {
    const char* name;
    std::uint64_t later;            // ms after the press that changed the screen
    PressGuard::Screen shown_then;  // the screen shown at the second press
    bool dropped;
  } cases[] = {
      {"at once", 0, QUESTION, true},
      {"just before the end", DOUBLE_PRESS_MS - 1, QUESTION, true},
      {"at the end", DOUBLE_PRESS_MS, QUESTION, false},
      {"later", DOUBLE_PRESS_MS + 100, QUESTION, false},
      {"another screen since (a key)", 10, STUDY, false},
      {"a new trial is a new screen", 10, NEXT_TRIAL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown = STUDY;
    guard = PressGuard([this] { return shown; });
    EXPECT_FALSE(guard.too_soon(50'000)) << "nothing changed the screen yet";
    shown = QUESTION;  // the press brings up the question
    guard.took_press(50'000, STUDY);
    shown = c.shown_then;
    EXPECT_EQ(guard.too_soon(50'000 + c.later), c.dropped);
  }
}

TEST_F(PressGuardTest, APressThatLeavesTheScreenAsItWasOpensNoWindow) {
  guard.took_press(50'000, STUDY);
  EXPECT_FALSE(guard.too_soon(50'010));

  // Nor does it close one that is open.
  shown = QUESTION;
  guard.took_press(50'000, STUDY);
  guard.took_press(50'100, QUESTION);
  EXPECT_TRUE(guard.too_soon(50'200));
  EXPECT_FALSE(guard.too_soon(50'000 + DOUBLE_PRESS_MS));
}

TEST_F(PressGuardTest, TheHostPagesChangeOpensTheWindowForTheScreenShown) {
  shown = QUESTION;
  guard.note_screen_change(50'000);
  EXPECT_TRUE(guard.too_soon(50'000 + DOUBLE_PRESS_MS - 1));
  EXPECT_FALSE(guard.too_soon(50'000 + DOUBLE_PRESS_MS));
  shown = STUDY;
  EXPECT_FALSE(guard.too_soon(50'010)) << "the screen it brought up no longer shows";
}

}  // namespace
}  // namespace ramondi::testing
